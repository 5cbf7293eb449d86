// The generator's scenes, with the real windows, frmFileType, frmMistHandle and message boxes.

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include "tools/manual_pictures/picture_book.h"
#include "tools/manual_pictures/scenes.h"
#include "zel/ui/main_window.h"
#include "zel/ui/parameters_window.h"
#include "zel/ui/qt_zel_dialogs.h"

namespace manualpictures {

namespace {

/// The real dialog when `shown` (the next one only), else the first answer without a dialog
/// ("Двоичный", "Закончить"); the file dialogs answer with `output` and `input`; nothing is handed
/// to the oscilloscope.
class SceneDialogs : public zel::QtZelDialogs, public ShownOnce {
 public:
  bool quiet = false;  ///< the boxes answered are expected ones
  std::string output;

  void ShowMessage(const std::string& text) override {
    if (TakeShown()) return QtZelDialogs::ShowMessage(text);
    if (!quiet) Untold(QString::fromUtf8(zel::kMessageCaption), QString::fromStdString(text));
  }
  std::optional<std::string> SaveFile(const zel::FileRequest&) override { return output; }
  std::optional<std::string> OpenFile(const zel::FileRequest&) override { return std::nullopt; }
  bool ChooseFileType() override { return TakeShown() ? QtZelDialogs::ChooseFileType() : true; }
  zel::ErrorChoice AskFailedPoint(const std::string& message) override {
    return TakeShown() ? QtZelDialogs::AskFailedPoint(message) : zel::ErrorChoice::Finish;
  }
  void ShowInOscilloscope(const std::string&) override {}
};

}  // namespace

void GeneratorScenes(PictureBook& book, const Stage& stage) {
  SceneDialogs dialogs;
  auto shown = [&dialogs](std::function<void()> step) { return Shown(dialogs, std::move(step)); };
  const QDir labs(stage.labs);
  zel::ZelMain zelMain(stage.programs.toStdString(), dialogs);
  zelMain.show();
  book.Save(zelMain, QStringLiteral("zel-main"));

  dialogs.output = labs.filePath(QStringLiteral("wave.dbn")).toStdString();
  book.SaveModal(QStringLiteral("zel-file-type"), shown([&] { zelMain.cmdNew_Click(); }),
                 QStringLiteral("cmdOk"));
  zel::Parameters& parameters = *zelMain.ParametersWindow();
  book.Save(parameters, QStringLiteral("zel-parameters"));
  book.SaveModal(QStringLiteral("zel-done"), shown([&] { parameters.cmdGenerate_Click(); }));

  auto* funcX = parameters.findChild<QLineEdit*>(QStringLiteral("FuncX"));
  funcX->setText(QStringLiteral("Sin(t"));
  book.SaveModal(QStringLiteral("zel-syntax-error"),
                 shown([&] { parameters.cmdGenerate_Click(); }));
  funcX->setText(QStringLiteral("2/t"));
  book.SaveModal(QStringLiteral("zel-failed-point"), shown([&] { parameters.cmdGenerate_Click(); }),
                 QStringLiteral("cmdFinish"));

  dialogs.output = labs.filePath(QStringLiteral("lissajous/lissajous.dbn")).toStdString();
  zelMain.OpenDescriptionFile(
      labs.filePath(QStringLiteral("lissajous/lissajous.zel")).toStdString());
  book.Save(parameters, QStringLiteral("zel-parameters-two"));
  // The exact solution of the harmonic lab, for the oscilloscope's difference: cos t at the
  // lab's display step.
  dialogs.output = labs.filePath(QStringLiteral("harmonic/cos.dbn")).toStdString();
  zelMain.cmdNew_Click();
  parameters.findChild<QRadioButton*>(QStringLiteral("optOne"))->click();
  parameters.findChild<QLineEdit*>(QStringLiteral("FuncX"))->setText(QStringLiteral("Cos(t)"));
  parameters.findChild<QLineEdit*>(QStringLiteral("Remark"))->setText(QStringLiteral("cos t"));
  parameters.findChild<QComboBox*>(QStringLiteral("Frequency"))->setEditText(QStringLiteral("10"));
  parameters.findChild<QLineEdit*>(QStringLiteral("finishtime"))->setText(QStringLiteral("10"));
  dialogs.quiet = true;  // its "Done"
  parameters.cmdGenerate_Click();
  dialogs.quiet = false;
  parameters.close();
  zelMain.close();
}

}  // namespace manualpictures
