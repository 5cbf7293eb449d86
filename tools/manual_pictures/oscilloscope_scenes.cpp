// The oscilloscope's scenes, with the real window, TForm3, TForm4, TForm5 and the slot menu.

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <memory>

#include "tools/manual_pictures/picture_book.h"
#include "tools/manual_pictures/scenes.h"
#include "vizor/store/tfield.h"
#include "vizor/ui/main_window.h"
#include "vizor/ui/qt_window_dialogs.h"

namespace manualpictures {

namespace {

/// The real dialog when `shown` (the next one only), else "&Нет" to the rescale question without a
/// dialog; no file dialog (the scenes open their files by name), nothing started or printed.
class SceneDialogs : public vizor::QtWindowDialogs, public ShownOnce {
 public:
  void ShowError(const std::string& message) override {
    if (TakeShown()) return QtWindowDialogs::ShowError(message);
    Untold(QStringLiteral("Ошибка!!!"), QString::fromStdString(message));
  }
  std::optional<std::string> ChooseSignalFile() override { return std::nullopt; }
  bool AskRescale() override { return TakeShown() && QtWindowDialogs::AskRescale(); }
  void ShowSignalInfo(const vizor::SignalInfoTexts& info) override {
    if (TakeShown()) QtWindowDialogs::ShowSignalInfo(info);
  }
  void PopUpMenu(QMenu& menu, const QPoint& at) override {
    if (TakeShown()) QtWindowDialogs::PopUpMenu(menu, at);
  }
  std::optional<std::string> ChoosePictureFile() override { return std::nullopt; }
  bool StartProgram(const std::string&, const std::string&) override { return true; }
  void PrintPicture(const std::function<void(QPrinter&)>& paint) override {
    if (TakeShown()) QtWindowDialogs::PrintPicture(paint);
  }
  std::vector<std::string> ChooseSignalFiles() override { return {}; }
  std::optional<vizor::SlotPair> ChooseSlotPair(const vizor::SlotPairQuestion& question) override {
    if (TakeShown()) return QtWindowDialogs::ChooseSlotPair(question);
    return vizor::SlotPair{question.DefaultA, question.DefaultB};
  }
  std::optional<std::string> ChooseSignalSaveFile(const std::string&) override {
    return std::nullopt;
  }
  void ShowNotice(const std::string& message) override {
    if (TakeShown()) return QtWindowDialogs::ShowNotice(message);
    Untold(QStringLiteral("Осцилограф"), QString::fromStdString(message));
  }
  void ShowAbout() override {
    if (TakeShown()) QtWindowDialogs::ShowAbout();
  }
};

/// One oscilloscope: the signal store and its window, writing numbers with a Russian system's
/// decimal comma.
struct Oscilloscope {
  explicit Oscilloscope(SceneDialogs& dialogs) : field(dialogs), form1(field, dialogs) {
    form1.SetDecimalSeparator(',');
    form1.show();
  }
  void Press(const char* button) {
    form1.findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
  }
  /// "в Окно..." of slot `slot`'s menu.
  void Fit(int slot) {
    form1.SlotButtonClick(slot);  // the menu is not shown; the slot is the current one
    form1.N20Click();
  }
  vizor::TField field;
  vizor::TForm1 form1;
};

/// The signal files of a lab: the watch files its run left (NAME-1.dbn, ...), else its own.
std::vector<std::string> LabFiles(const QDir& lab) {
  QStringList names =
      lab.entryList({lab.dirName() + QStringLiteral("-*.dbn")}, QDir::Files, QDir::Name);
  if (names.isEmpty()) names = lab.entryList({QStringLiteral("*.dbn")}, QDir::Files, QDir::Name);
  std::vector<std::string> files;
  for (const QString& name : names) files.push_back(lab.filePath(name).toStdString());
  return files;
}

}  // namespace

void OscilloscopeScenes(PictureBook& book, const Stage& stage) {
  SceneDialogs dialogs;
  auto shown = [&dialogs](std::function<void()> step) { return Shown(dialogs, std::move(step)); };
  const QDir labs(stage.labs);
  {
    Oscilloscope vizor(dialogs);
    book.Save(vizor.form1, QStringLiteral("vizor-start"));
    const std::vector<std::string> harmonic = LabFiles(QDir(labs.filePath("harmonic")));
    book.SaveModal(QStringLiteral("vizor-rescale"), shown([&] { vizor.form1.OpenFiles(harmonic); }),
                   QStringLiteral("Button1"));
    book.Save(vizor.form1, QStringLiteral("vizor-harmonic"));
    book.SaveModal(QStringLiteral("vizor-print"), shown([&] { vizor.form1.N34Click(); }));
    book.SaveModal(QStringLiteral("vizor-slot-menu"),
                   shown([&] { vizor.form1.SlotButtonClick(1); }));
    book.SaveModal(QStringLiteral("vizor-info"), shown([&] { vizor.form1.N22Click(); }),
                   QStringLiteral("BitBtn1"));

    QAction* cursors = vizor.form1.findChild<QAction*>(QStringLiteral("N31"));
    cursors->setChecked(true);
    book.Save(vizor.form1, QStringLiteral("vizor-cursors"));
    cursors->setChecked(false);

    vizor.Press("SpeedButton4");
    vizor.form1.Image1MouseDown(120, 90);
    vizor.form1.Image1MouseMove(300, 250);
    book.Save(vizor.form1, QStringLiteral("vizor-zoom-rect"));
    vizor.Press("SpeedButton5");

    book.SaveModal(QStringLiteral("vizor-pair-dialog"), shown([&] { vizor.form1.N32Click(); }),
                   QStringLiteral("ButtonOK"));
    vizor.Fit(3);
    book.Save(vizor.form1, QStringLiteral("vizor-phase"));
    book.SaveModal(QStringLiteral("vizor-about"), shown([&] { vizor.form1.N15Click(); }));

    const std::string missing =
        labs.filePath(QStringLiteral("harmonic/harmonic-9.dbn")).toStdString();
    book.SaveModal(QStringLiteral("vizor-error"), shown([&] { vizor.form1.OpenFiles({missing}); }),
                   QStringLiteral("Button1"));
    vizor.form1.close();
  }
  {
    // The lab's x against the exact solution the generator wrote (GeneratorScenes): their
    // difference is the method's error.
    Oscilloscope vizor(dialogs);
    const QDir harmonic(labs.filePath(QStringLiteral("harmonic")));
    vizor.form1.OpenFiles({harmonic.filePath(QStringLiteral("harmonic-1.dbn")).toStdString(),
                           harmonic.filePath(QStringLiteral("cos.dbn")).toStdString()});
    vizor.form1.N10Click();
    vizor.Fit(3);
    book.Save(vizor.form1, QStringLiteral("vizor-difference"));
    vizor.form1.close();
  }
  // Every lab's traces in the view its README gives (left, top, right, bottom).
  struct LabView {
    const char* lab;
    double left, top, right, bottom;
  };
  const LabView views[] = {
      {"harmonic", 0, 1.25, 10, -1.25}, {"damped", 0, 1.25, 20, -1.25},
      {"exponent", 0, 8, 4, -0.5},      {"limiter", 0, 1.25, 2, -1.25},
      {"replay", 0, 1.25, 1, -1.25},    {"lissajous", -1.25, 1.25, 1.25, -1.25},
  };
  for (const LabView& view : views) {
    Oscilloscope vizor(dialogs);
    vizor.form1.OpenFiles(LabFiles(QDir(labs.filePath(QLatin1String(view.lab)))));
    vizor.field.Position.SetWindow(view.left, view.top, view.right, view.bottom);
    vizor.form1.ReScale();
    book.Save(vizor.form1, QStringLiteral("lab-%1-vizor").arg(QLatin1String(view.lab)));
    vizor.form1.close();
  }
}

}  // namespace manualpictures
