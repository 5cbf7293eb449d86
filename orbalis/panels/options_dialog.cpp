// `frmOptions`, the settings dialog "Orbalis - Настройка".
#include "orbalis/panels/options_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <system_error>

#include "orbalis/core/operation_result.h"
#include "orbalis/panels/panel_layout.h"
#include "orbalis/panels/wrapping_check_box.h"
#include "signal/platform_file.h"
#include "widgets/file_system_paths.h"

namespace orbalis {
namespace {

// Qt's parent ownership deletes the frame with the dialog. Controls placed inside take the frame
// as their parent, so their twips count from the frame's corner, not from the dialog's.
QGroupBox* AddFrame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                    int width, int height) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(QString::fromLatin1(name));
  PlaceTwips(frame, left, top, width, height);
  return frame;
}

// The left margin of 240 twips is 16 pixels, and the default height of 255 twips is 17 pixels,
// enough for one line. A caption that needs more room passes its own height.
QCheckBox* AddCheck(QWidget* frame, const char* name, const QString& caption, int top, int width,
                    int height = 255) {
  QCheckBox* box = new WrappingCheckBox(caption, frame);
  box->setObjectName(QString::fromLatin1(name));
  PlaceTwips(box, 240, top, width, height);
  return box;
}

// Qt makes radio buttons with the same parent exclude each other, so options that form one choice
// must be added to the same frame.
QRadioButton* AddOption(QWidget* frame, const char* name, const QString& caption, int top,
                        int width) {
  auto* option = new QRadioButton(caption, frame);
  option->setObjectName(QString::fromLatin1(name));
  PlaceTwips(option, 240, top, width, 255);
  return option;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, int left, int top,
                       int width, int height) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  PlaceTwips(button, left, top, width, height);
  return button;
}

// The field is read-only, so a path gets here only from ShowOptions or from the file dialog of
// ChooseProgram, not by typing.
QLineEdit* AddPathField(QWidget* frame, const char* name, int width) {
  auto* field = new QLineEdit(frame);
  field->setObjectName(QString::fromLatin1(name));
  field->setReadOnly(true);
  PlaceTwips(field, 120, 240, width, kTextFieldHeight);
  return field;
}

// Joins the shown text and the pattern with "|". The description "Tool" and the executable "a.exe"
// give "Tool (a.exe)|a.exe", so the pattern matches that one name instead of a wildcard.
std::string ProgramFilter(const std::string& description, const char* executable) {
  return description + " (" + executable + ")|" + executable;
}

}  // namespace

std::string ZelProgramFilter() {
  return ProgramFilter("Запускной файл \"Генератора\"", kZelExecutable);
}

std::string VizorProgramFilter() {
  return ProgramFilter("Запускной файл \"Осциллографа\"", kVizorExecutable);
}

// Keeps a reference to `options`, which must therefore outlive the dialog. `context` is copied,
// but its scheme and dialogs pointers stay the caller's; both must be set, because ApplyOptions
// and ChooseProgram call through them.
frmOptions::frmOptions(Options& options, const PanelContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      options_(options),
      context_(context) {
  setObjectName(QStringLiteral("frmOptions"));
  setWindowTitle(QStringLiteral("Orbalis - Настройка"));
  setModal(true);
  // Child widgets inherit the dialog's font, so this one call also covers the controls created
  // below.
  UseControlFont(this);
  // This comes to 526 by 320 pixels. The controls stand at absolute places with no layout to move
  // them, so the size is fixed.
  setFixedSize(Twips(7890), Twips(4800));

  QGroupBox* fraDelete =
      AddFrame(this, "fraDelete", QStringLiteral("Запрашивать разрешение на удаление : "), 120, 120,
               3975, 1575);
  chkDeleteBlock_ =
      AddCheck(fraDelete, "chkDeleteBlock", QStringLiteral("при удалении блоков"), 360, 3600);
  chkDeleteLine_ =
      AddCheck(fraDelete, "chkDeleteLine", QStringLiteral("при удалении соединений"), 720, 3600);
  chkDeleteWatch_ =
      AddCheck(fraDelete, "chkDeleteWatch", QStringLiteral("при удалении меток"), 1080, 3600);

  QGroupBox* fraShowK =
      AddFrame(this, "fraShowK", QStringLiteral("Показывать коэффициент К рядом с блоком : "), 120,
               1800, 3975, 1215);
  optShowAlways_ = AddOption(fraShowK, "optShowAlways", QStringLiteral("всегда"), 360, 3600);
  optShowNot1_ =
      AddOption(fraShowK, "optShowNot1", QStringLiteral("только если не равен 1"), 720, 3600);

  QGroupBox* fraLines =
      AddFrame(this, "fraLines", QStringLiteral("Соединения : "), 4200, 120, 3615, 855);
  chkSortLines_ = AddCheck(fraLines, "chkSortLines",
                           QStringLiteral("проводить сортировку для наглядности"), 360, 3255);
  QGroupBox* fraBlocks =
      AddFrame(this, "fraBlocks", QStringLiteral("Блоки : "), 4200, 1080, 3615, 855);
  chkBlocksFill_ =
      AddCheck(fraBlocks, "chkBlocksFill", QStringLiteral("закрашивать в белый цвет"), 360, 3255);
  QGroupBox* fraOpenSave =
      AddFrame(this, "fraOpenSave", QStringLiteral("Загрузка и сохранение файлов : "), 4200, 2040,
               3615, 975);
  // The height of 555 twips, 37 pixels instead of the usual 17, leaves this longer caption room to
  // wrap.
  chkOpenSave_ =
      AddCheck(fraOpenSave, "chkOpenSave",
               QStringLiteral("выдавать сообщение об успешной операции "), 300, 3255, 555);

  QGroupBox* fraVizor = AddFrame(
      this, "fraVizor", QStringLiteral("Путь к программе \"Осцилограф\" : "), 120, 3120, 3735, 975);
  txtVizor_ = AddPathField(fraVizor, "txtVizor", 3495);
  cmdVizor_ = AddButton(fraVizor, "cmdVizor", QStringLiteral("&Изменить"), 2400, 600, 1215, 285);
  QGroupBox* fraZel = AddFrame(this, "fraZel", QStringLiteral("Путь к программе \"Генератор\" : "),
                               3960, 3120, 3855, 975);
  txtZel_ = AddPathField(fraZel, "txtZel", 3615);
  cmdZel_ = AddButton(fraZel, "cmdZel", QStringLiteral("&Изменить"), 2520, 600, 1215, 285);

  cmdOK_ = AddButton(this, "cmdOK", QStringLiteral("O&K"), 4320, 4320, 1095, 375);
  cmdOK_->setToolTip(QStringLiteral("Подтвердить изменения"));
  cmdCancel_ = AddButton(this, "cmdCancel", QStringLiteral("&Отмена"), 5520, 4320, 1095, 375);
  cmdCancel_->setToolTip(QStringLiteral("Отменить изменения"));
  cmdApply_ = AddButton(this, "cmdApply", QStringLiteral("&Применить"), 6720, 4320, 1095, 375);
  cmdApply_->setToolTip(QStringLiteral("Применить изменения"));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
  // one of them. With the flag off, Enter in a path field neither opens a file dialog nor applies
  // anything.
  for (QPushButton* button : {cmdVizor_, cmdZel_, cmdOK_, cmdCancel_, cmdApply_}) {
    button->setAutoDefault(false);
  }

  // Esc closes the dialog through reject, as "&Отмена" does.
  connect(cmdOK_, &QPushButton::clicked, this, [this] {
    // Applying comes before closing, so optionsApplied is emitted while the dialog is still open.
    // ApplyOptions returns no result, so the dialog closes even when the settings file could not
    // be written.
    ApplyOptions();
    accept();
  });
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdApply_, &QPushButton::clicked, this, &frmOptions::ApplyOptions);
  connect(cmdZel_, &QPushButton::clicked, this,
          [this] { ChooseProgram(txtZel_, ZelProgramFilter()); });
  connect(cmdVizor_, &QPushButton::clicked, this,
          [this] { ChooseProgram(txtVizor_, VizorProgramFilter()); });

  // Filling in the values has to wait until here, since the control pointers are not set before
  // the code above has run.
  ShowOptions();
}

// The reverse of ApplyOptions: a setting added to one must be added to the other. It runs only
// from the constructor, so later changes made to the settings elsewhere do not reach the controls.
void frmOptions::ShowOptions() {
  chkDeleteBlock_->setChecked(options_.CfmDeleteBlock);
  chkDeleteLine_->setChecked(options_.CfmDeleteLine);
  chkDeleteWatch_->setChecked(options_.CfmDeleteWatch);
  chkBlocksFill_->setChecked(options_.MakeBlocksFill);
  chkSortLines_->setChecked(options_.MakeSortLines);
  // The chosen button is checked explicitly, because unchecking one button of an exclusive pair
  // does not select the other.
  if (options_.KShowAlways) {
    optShowAlways_->setChecked(true);
  } else {
    optShowNot1_->setChecked(true);
  }
  chkOpenSave_->setChecked(options_.MsgOpenSave);
  txtZel_->setText(widgets::PathToQt(options_.ZelPath));
  txtVizor_->setText(widgets::PathToQt(options_.VizorPath));
}

// The settings in memory change first and the file is written after them, so a failed write leaves
// the new values in force for the running program.
void frmOptions::ApplyOptions() {
  options_.CfmDeleteBlock = chkDeleteBlock_->isChecked();
  options_.CfmDeleteLine = chkDeleteLine_->isChecked();
  options_.CfmDeleteWatch = chkDeleteWatch_->isChecked();
  options_.MakeBlocksFill = chkBlocksFill_->isChecked();
  // With the switch on, the scheme is sorted at each apply, even if the setting was on already.
  // With it off, SortLines(false) is called only on the change from on to off; off to off leaves
  // the scheme alone.
  if (chkSortLines_->isChecked()) {
    options_.MakeSortLines = true;
    context_.scheme->SortLines(true);
  } else {
    // This reads the old setting, so it must stay ahead of the assignment below; in the other
    // order the condition could not be true.
    if (options_.MakeSortLines) context_.scheme->SortLines(false);
    options_.MakeSortLines = false;
  }
  options_.KShowAlways = optShowAlways_->isChecked();
  options_.MsgOpenSave = chkOpenSave_->isChecked();
  options_.ZelPath = widgets::PathFromQt(txtZel_->text());
  options_.VizorPath = widgets::PathFromQt(txtVizor_->text());
  // An empty string means the file was written; otherwise the string is the message to show.
  const std::string failure = SaveOptions(context_.workDir, options_);
  if (!failure.empty()) {
    context_.dialogs->ShowMessage(kErrorCaption, failure, MessageIcon::Error, MessageButtons::Ok);
  }
  // Emitted after a failed write too, since the settings in memory have changed and the listener
  // has to follow them.
  emit optionsApplied();
}

// Changes only the text of `field`; the settings receive the path when ApplyOptions runs, so
// Cancel still discards the choice.
void frmOptions::ChooseProgram(QLineEdit* field, const std::string& filter) {
  FileDialogRequest request;
  request.title = kChooseProgramTitle;
  request.filter = filter;
  request.folder = context_.workDir;
  request.fileName = widgets::PathFromQt(field->text());
  request.mustExist = true;
  const std::string path = context_.dialogs->OpenFile(request);
  // An empty result means no file was chosen, and the old path stays in the field.
  if (!path.empty()) field->setText(widgets::PathToQt(path));
  // A file dialog can change the process's current folder, so it is set back to the work folder
  // whether or not a file was chosen. The error_code overload reports failure without throwing,
  // and the result is ignored.
  if (!context_.workDir.empty()) {
    std::error_code error;
    std::filesystem::current_path(signalfile::platform::FileSystemPath(context_.workDir), error);
  }
}

}  // namespace orbalis
