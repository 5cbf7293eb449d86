// The workbench's scenes, with the real window, panels and message boxes.

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QMenu>

#include "orbalis/editor/commands.h"
#include "orbalis/panels/notice_dialog.h"
#include "orbalis/panels/tools.h"
#include "orbalis/ui/main_window.h"
#include "orbalis/ui/qt_dialogs.h"
#include "tools/manual_pictures/picture_book.h"
#include "tools/manual_pictures/scenes.h"

namespace manualpictures {

namespace {

/// The real box when `shown` (the next one only), the affirmative answer without a box otherwise;
/// no file dialog (the scenes load their schemes by name).
class SceneDialogs : public orbalis::QtDialogs, public ShownOnce {
 public:
  // Stops only the printing of answered boxes; the answers stay the same.
  bool quiet = false;  ///< the boxes answered are expected ones

  orbalis::MessageAnswer ShowMessage(const std::string& caption, const std::string& text,
                                     orbalis::MessageIcon icon,
                                     orbalis::MessageButtons buttons) override {
    // The first box takes the flag, so a second box raised by the same step is answered below
    // without being shown.
    if (TakeShown()) return QtDialogs::ShowMessage(caption, text, icon, buttons);
    if (!quiet) Untold(QString::fromStdString(caption), QString::fromStdString(text));
    return buttons == orbalis::MessageButtons::YesNo ? orbalis::MessageAnswer::Yes
                                                     : orbalis::MessageAnswer::Ok;
  }
  std::string OpenFile(const orbalis::FileDialogRequest&) override { return {}; }
  std::string SaveFile(const orbalis::FileDialogRequest&) override { return {}; }
};

/// Starts nothing; the generator and the oscilloscope are found beside the built workbench.
class SceneLauncher : public orbalis::ToolLauncher {
 public:
  explicit SceneLauncher(std::string folder) : folder_(std::move(folder)) {}
  // Reports success although nothing is started.
  bool StartDetached(const std::string&, const std::string&) override { return true; }
  std::string ProgramFolder() const override { return folder_; }

 private:
  std::string folder_;
};

// Finds the button by object name at any depth under `window`; without such a button nothing
// happens. A disabled button ignores the click.
void Click(QWidget& window, const char* name) {
  if (auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name))) button->click();
}

}  // namespace

// One window goes through all the scenes and each starts from the state the last one left, so
// steps cannot be moved or dropped on their own.
void WorkbenchScenes(PictureBook& book, const Stage& stage) {
  SceneDialogs dialogs;
  SceneLauncher launcher(stage.programs.toStdString());
  // A Russian system's decimal comma, as the manual's readers see the fields.
  orbalis::MainWindow window(dialogs, launcher, stage.labs.toStdString(), ',');
  // The window takes the dialogs in its constructor, so they exist first and learn of their window
  // only here. Being declared before it, they also outlive it.
  dialogs.SetWindow(&window);
  auto shown = [&dialogs](std::function<void()> step) { return Shown(dialogs, std::move(step)); };
  auto scheme = [&stage](const char* lab) {
    // Both places take the lab's name: "damped" gives damped/damped.skm under the labs folder.
    return QDir(stage.labs).filePath(QStringLiteral("%1/%1.skm").arg(QLatin1String(lab)));
  };
  // The lab pictures further down save this child alone, without the window around it.
  QWidget& canvas = *window.findChild<QWidget*>(QStringLiteral("pbScheme"));

  book.SaveModal(
      QStringLiteral("orbalis-notice"), [&] { orbalis::ShowStartupNotice(&window); },
      QStringLiteral("Command1"));
  window.show();
  book.Save(window, QStringLiteral("orbalis-start"));

  window.LoadSchemeFile(scheme("harmonic").toStdString());
  book.Save(window, QStringLiteral("orbalis-harmonic"));
  window.BlockPressed(1, Qt::LeftButton);
  book.Save(window, QStringLiteral("orbalis-block-panel"));
  window.BlockPressed(1, Qt::LeftButton);
  window.DoCommand(orbalis::CmdAddLine);
  window.BlockPressed(3, Qt::LeftButton);
  book.Save(window, QStringLiteral("orbalis-add-line"));
  window.DoCommand(orbalis::CmdAddLine);

  book.SaveModal(QStringLiteral("orbalis-calculate-menu"), [&] {
    auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuCalculateMenu"));
    // exec() takes a global position and returns only once the menu is closed, which SaveModal
    // does after saving it.
    menu->exec(window.mapToGlobal(QPoint(120, 20)));
  });
  window.ModeButton(orbalis::CmdCalculate)->trigger();
  book.Save(window, QStringLiteral("orbalis-calculate"));
  // The click returns only after the box that tells of the run's end is closed, so the next
  // picture shows the window without it.
  book.SaveModal(QStringLiteral("orbalis-finished"), shown([&] { Click(window, "cmdStart"); }));
  book.Save(window, QStringLiteral("orbalis-calculated"));
  Click(window, "cmdStop");

  book.SaveModal(QStringLiteral("orbalis-print"), [&] { window.CarryOut(orbalis::CmdPrint); });
  window.BlockPressed(2, Qt::LeftButton);
  // The new name changes the scheme, which gives the new-scheme command below something to ask
  // about.
  window.findChild<QLineEdit*>(QStringLiteral("txtBlockName"))->setText(QStringLiteral("v"));
  window.BlockPressed(2, Qt::LeftButton);
  book.SaveModal(QStringLiteral("orbalis-unsaved"),
                 shown([&] { window.DoCommand(orbalis::CmdNewScheme); }));
  window.DoCommand(orbalis::CmdUndo);

  // Left by its cancel button, named here so that SaveModal does not fall back on its own choice
  // of how to close it.
  book.SaveModal(
      QStringLiteral("orbalis-options"), [&] { window.CarryOut(orbalis::CmdOptions); },
      QStringLiteral("cmdCancel"));
  book.SaveModal(
      QStringLiteral("orbalis-about"), [&] { window.CarryOut(orbalis::CmdAbout); },
      QStringLiteral("cmdOK"));
  // Both commands run under one arming, and the first box of either uses it up. The picture is
  // that of the save only as long as the new-scheme command asks nothing.
  book.SaveModal(QStringLiteral("orbalis-save-empty"), shown([&] {
                   window.DoCommand(orbalis::CmdNewScheme);
                   window.DoCommand(orbalis::CmdSaveScheme);
                 }));

  // Every lab with a scheme: its picture, and a run that leaves its watch files beside it (its
  // end is told in a box).
  dialogs.quiet = true;
  for (const char* lab : {"harmonic", "damped", "exponent", "limiter", "replay"}) {
    window.LoadSchemeFile(scheme(lab).toStdString());
    // Saved before the run, so the picture shows the scheme as loaded.
    book.Save(canvas, QStringLiteral("lab-%1").arg(QLatin1String(lab)));
    window.ModeButton(orbalis::CmdCalculate)->trigger();
    // Not armed by `shown`: the box at the run's end is answered at once, and the loop goes on
    // unattended.
    Click(window, "cmdStart");
    Click(window, "cmdStop");
  }
  // From here on a box nobody expected is printed again.
  dialogs.quiet = false;
  // Loaded afresh although it was the loop's last lab, so the panel is pictured on the scheme as
  // read from its file, not as the run left it.
  window.LoadSchemeFile(scheme("replay").toStdString());
  window.BlockPressed(1, Qt::LeftButton);
  book.Save(window, QStringLiteral("orbalis-input-panel"));
  window.BlockPressed(1, Qt::LeftButton);
  window.close();
}

}  // namespace manualpictures
