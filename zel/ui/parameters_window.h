#pragma once
// Parameters, the parameters window "Подготовка к моделированию": the formulas, remark, frequency
// and time span of a run; "Сгенерировать..." runs the generation into the main window's output file
// with progress and the writing notice. Modeless; one instance, kept by the main window.

#include <QDialog>
#include <string>

#include "signal/signal_header.h"
#include "zel/core/generation_run.h"
#include "zel/core/translator.h"
#include "zel/description/formula_description.h"
#include "zel/ui/dialog_folders.h"
#include "zel/ui/zel_dialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zel {

/// The frequency box's message for a value that is not positive (with the field's name).
inline constexpr const char* kNeedPositive = "Требуется положительное значение";

class Parameters : public QDialog, private GenerationObserver {
  Q_OBJECT

 public:
  /// `translator`, `errorState`, `dialogs` and `folders` must outlive the window; `folders` says
  /// where the description file dialog starts, and learns the folder chosen there.
  Parameters(Translator& translator, ErrorHandlingState& errorState, ZelDialogs& dialogs,
             DialogFolders& folders, QWidget* parent = nullptr);

  /// The output file and layout of the next run (set by the main window).
  void SetOutput(const std::string& outFileName, bool isBinary);
  const std::string& OutFileName() const { return outFileName_; }
  bool IsBinary() const { return isBinary_; }

  /// False after "Отмена" until the next Form_Load.
  bool IsLoaded() const { return loaded_; }

  /// The boxes' texts, and filling them from a description.
  FormulaDescription Description() const;
  void Fill(const FormulaDescription& description);

  /// The run's parameters as the boxes hold them.
  GenerationParameters RunParameters() const;

  // Handlers.
  void Form_Load();
  void optOne_Click();
  void optTwo_Click();
  void Frequency_LostFocus();
  void cmdGenerate_Click();
  void cmdCancel_Click();
  void cmdSaveDescription_Click();

 public slots:
  /// The close box: the window is hidden and keeps what was typed; only "Отмена" unloads it.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  /// Esc has no role here: it neither closes nor unloads the window.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // GenerationObserver
  void ShowMessage(const std::string& text) override;
  void SetProgressRange(int minimum, int maximum) override;
  void SetProgressValue(int value) override;
  void SetProgressVisible(bool visible) override;
  void SetWritingNotice(bool visible) override;
  ErrorChoice AskFailedPoint(const std::string& message) override;

  void ShowY(bool show);

  Translator& translator_;
  ErrorHandlingState& errorState_;
  ZelDialogs& dialogs_;
  DialogFolders& folders_;
  std::string outFileName_;
  bool isBinary_ = true;
  bool loaded_ = false;
  bool frequencyCheckPending_ = false;

  QRadioButton* optOne_ = nullptr;
  QRadioButton* optTwo_ = nullptr;
  QLabel* lblY_ = nullptr;
  QLineEdit* funcX_ = nullptr;
  QLineEdit* funcY_ = nullptr;
  QLineEdit* remark_ = nullptr;
  QComboBox* frequency_ = nullptr;
  QLineEdit* starttime_ = nullptr;
  QLineEdit* finishtime_ = nullptr;
  QCheckBox* chkImage_ = nullptr;
  QProgressBar* pBar_ = nullptr;
  qint64 paintedLook_ = -1;  ///< filled width and percentage of the bar as last painted
  QLabel* diskWrite_ = nullptr;
  QPushButton* cmdGenerate_ = nullptr;
};

}  // namespace zel
