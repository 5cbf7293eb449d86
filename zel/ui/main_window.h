#pragma once
// ZelMain, the generator's main window "Генератор": File → New (Ctrl+N) asks for the output file
// and its layout and brings up the one parameters window; File → Open (Ctrl+O) reads a formula
// description file, asks for the output file the same way (proposing NAME.dbn beside NAME.zel)
// and fills the parameters window from it; Help → Contents (F1) opens the user manual in the
// browser; Help → About shows the About box.

#include <QMainWindow>
#include <memory>
#include <string>

#include "zel/core/generation_run.h"
#include "zel/core/translator.h"
#include "zel/ui/dialog_folders.h"
#include "zel/ui/parameters_window.h"
#include "zel/ui/zel_dialogs.h"

namespace zel {

inline constexpr const char* kNeedOutputName = "Нужно обязательно задать имя выходного файла";
inline constexpr const char* kOutputTitle = "Имя и тип выходного файла";
inline constexpr const char* kOutputName = " Untitled.dbn";
inline constexpr const char* kOutputFilter = "Двоичный  (*.dbn)|*.dbn|Текстовый (*.dxt)|*.dxt";
inline constexpr const char* kInputTitle = "Имя входного файла";
inline constexpr const char* kInputFilter = "*.zel|*.zel";

class ZelMain : public QMainWindow {
  Q_OBJECT

 public:
  /// `folder`: the generator's own folder, holding its tables; the file dialogs start there where
  /// it may be written, else in the work folder (the current one).
  ZelMain(std::string folder, ZelDialogs& dialogs, QWidget* parent = nullptr);
  /// The same with the dialogs' folders given.
  ZelMain(std::string folder, DialogFolders folders, ZelDialogs& dialogs,
          QWidget* parent = nullptr);
  ~ZelMain() override;

  const std::string& OutFileName() const { return outFileName_; }
  bool IsBinary() const { return isBinary_; }
  const std::string& InFileName() const { return inFileName_; }
  /// The parameters window; null until the first New or Open.
  Parameters* ParametersWindow() const { return parameters_; }

  void Form_Load();
  void cmdNew_Click();
  void cmdOpen_Click();
  /// File -> Open with the description file at `path` in place of its file dialog.
  void OpenDescriptionFile(const std::string& path);
  void cmdOptions_Click() {}
  void cmdAbout_Click();
  /// Help -> Contents (F1): the user manual in the browser, found from the generator's folder.
  void cmdContents_Click();
  void cmdExit_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  /// The output file dialog, proposing `fileName`, and the file-type dialog; false when
  /// cancelled (message shown).
  bool AskOutput(const std::string& folder, const std::string& fileName);
  /// Brings the one parameters window forward, loading it first when it is not loaded.
  void ShowParameters(const FormulaDescription* description);

  std::string folder_;
  DialogFolders folders_;  ///< where every file dialog of the generator starts
  ZelDialogs& dialogs_;
  Translator translator_;
  ErrorHandlingState errorState_;  ///< lives as long as the generator, across runs
  std::string outFileName_;
  bool isBinary_ = true;
  std::string inFileName_;
  Parameters* parameters_ = nullptr;
};

}  // namespace zel
