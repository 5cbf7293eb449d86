/*
 * Runs the generator's main window: its menu, the choice of output file, and the single parameters
 * window where a run is set up. New and Open both pass through AskOutput(), which stores the
 * output path and layout, and then ShowParameters(), which hands them to the parameters window;
 * Open first reads a description and fills the window from it. The translator, the error state and
 * the dialog folders belong to this window and are lent to the parameters window by reference, so
 * they persist from run to run.
 */
#include "zel/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

#include "widgets/manual.h"
#include "zel/core/installed_data.h"
#include "zel/description/formula_description.h"
#include "zel/ui/about_dialog.h"
#include "zel/ui/program_icon.h"

namespace zel {

// The folder is copied, not moved, into the delegated constructor, because the other argument
// reads it too and the order in which arguments are evaluated is not fixed.
ZelMain::ZelMain(std::string folder, ZelDialogs& dialogs, QWidget* parent)
    : ZelMain(folder,
              DialogFolders(folder, FolderMayBeWritten(folder), QDir::currentPath().toStdString()),
              dialogs, parent) {}

// The initialisers follow the order of declaration in the class: folder_ has to stand before
// translator_, which is built from it. The parameter itself has been moved from by then, so the
// member is used.
ZelMain::ZelMain(std::string folder, DialogFolders folders, ZelDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      folder_(std::move(folder)),
      folders_(std::move(folders)),
      dialogs_(dialogs),
      translator_(folder_, InstalledDataFolder(folder_)) {
  setObjectName(QStringLiteral("ZelMain"));
  setWindowTitle(QStringLiteral("Генератор"));
  QIcon icon;
  // Several sizes are given so that the title bar, task bar and window switcher can each take a
  // near one instead of scaling a single picture.
  for (const int size : {16, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(GeneratorIcon(size)));
  setWindowIcon(icon);

  auto* explanation = new QLabel(
      QStringLiteral(
          "Чтобы создать файл (двоичный или текстовый), содержащий значения функции, которая "
          "будет задана позже, нужно выбрать пункт меню File ---> New. В появившемся диалоге "
          "нужно обязательно задать имя выходного файла.      Если уже имеется файл с описанием "
          "входной функции (*.zel), нужно выбрать File--->Open.  Затем будет предложено задать "
          "имя выходного файла."),
      this);
  explanation->setObjectName(QStringLiteral("lblExplanation"));
  explanation->setWordWrap(true);
  explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  explanation->setMargin(12);
  setCentralWidget(explanation);

  QMenuBar* bar = menuBar();
  auto action = [](QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  QMenu* file = bar->addMenu(QStringLiteral("File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  QAction* cmdNew = action(file, "cmdNew", "New");
  cmdNew->setShortcut(QKeySequence::New);
  connect(cmdNew, &QAction::triggered, this, &ZelMain::cmdNew_Click);
  QAction* cmdOpen = action(file, "cmdOpen", "Open");
  cmdOpen->setShortcut(QKeySequence::Open);
  connect(cmdOpen, &QAction::triggered, this, &ZelMain::cmdOpen_Click);
  file->addSeparator();
  connect(action(file, "cmdExit", "Exit"), &QAction::triggered, this, &ZelMain::cmdExit_Click);
  QAction* options = bar->addAction(QStringLiteral("Options"));
  options->setObjectName(QStringLiteral("cmdOptions"));
  connect(options, &QAction::triggered, this, &ZelMain::cmdOptions_Click);
  QMenu* help = bar->addMenu(QStringLiteral("Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  QAction* cmdContents = action(help, "cmdContents", "Contents");
  cmdContents->setShortcut(QKeySequence::HelpContents);
  connect(cmdContents, &QAction::triggered, this, &ZelMain::cmdContents_Click);
  help->addSeparator();
  connect(action(help, "cmdAbout", "About"), &QAction::triggered, this, &ZelMain::cmdAbout_Click);

  resize(480, 200);
  // Comes after resize(), since the centring reads the window's size.
  Form_Load();
}

ZelMain::~ZelMain() = default;

void ZelMain::Form_Load() {
  // Without a screen the window stays where the window system puts it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

bool ZelMain::AskOutput(const std::string& folder, const std::string& fileName) {
  FileRequest request;
  request.title = kOutputTitle;
  request.filter = kOutputFilter;
  request.folder = folder;
  request.fileName = fileName;
  const std::optional<std::string> path = dialogs_.SaveFile(request);
  // Cancelling leaves the earlier output name, layout and start folder untouched.
  if (!path) {
    dialogs_.ShowMessage(kNeedOutputName);
    return false;
  }
  folders_.Chose(*path);
  outFileName_ = *path;
  // The layout is whatever this second dialog answers; the extension of the chosen path is not
  // looked at.
  isBinary_ = dialogs_.ChooseFileType();
  return true;
}

void ZelMain::ShowParameters(const FormulaDescription* description) {
  if (parameters_ == nullptr) {
    // Created on first use and then kept; the main window is its parent and deletes it.
    parameters_ = new Parameters(translator_, errorState_, dialogs_, folders_, this);
  } else if (!parameters_->IsLoaded()) {
    // Cancel marked the window as not loaded, so its boxes go back to the defaults. A window
    // merely closed is still loaded and comes back with the texts it had.
    parameters_->Form_Load();
  }
  parameters_->SetOutput(outFileName_, isBinary_);
  // Filling follows any reset, so the description's texts win over the defaults. New passes null
  // and keeps what the boxes hold.
  if (description != nullptr) parameters_->Fill(*description);
  parameters_->show();
  parameters_->raise();
  parameters_->activateWindow();
}

void ZelMain::cmdNew_Click() {
  if (!AskOutput(folders_.Start(), kOutputName)) return;
  ShowParameters(nullptr);
}

void ZelMain::cmdOpen_Click() {
  FileRequest request;
  request.title = kInputTitle;
  request.filter = kInputFilter;
  request.folder = folders_.Start();
  request.defaultSuffix = "zel";
  const std::optional<std::string> path = dialogs_.OpenFile(request);
  if (!path) return;
  folders_.Chose(*path);
  OpenDescriptionFile(*path);
}

void ZelMain::OpenDescriptionFile(const std::string& path) {
  const DescriptionRead read = ReadFormulaDescription(path);
  if (!read.ok) {
    dialogs_.ShowMessage(read.message);
    return;
  }
  // Set as soon as the description has been read, even if the output question that follows is
  // cancelled.
  inFileName_ = path;
  // The output beside the description, named after it, in the layout chosen last.
  DialogFolders beside = folders_;
  // Works on a copy, so the shared start folder moves only when an output file is really chosen.
  // The path is made absolute because a bare "a.zel" names no folder: in /home/u it yields the
  // folder "/home/u" and the proposal "a.dbn".
  beside.Chose(QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString());
  if (!AskOutput(beside.Start(), OutputNameFor(path, isBinary_))) return;
  ShowParameters(&read.description);
}

void ZelMain::cmdAbout_Click() {
  frmAbout about(this);
  about.exec();
}

void ZelMain::cmdContents_Click() {
  // An empty text means the manual was opened; otherwise it is the reason to show.
  const std::string refusal = widgets::OpenManual(folder_);
  if (!refusal.empty()) dialogs_.ShowMessage(refusal);
}

void ZelMain::cmdExit_Click() {
  // close() goes through closeEvent(), which hides the parameters window before the application is
  // told to quit.
  close();
  QApplication::quit();
}

void ZelMain::closeEvent(QCloseEvent* event) {
  // Closing the main window ends the generator: the parameters window goes with it.
  if (parameters_ != nullptr) parameters_->hide();
  event->accept();
}

}  // namespace zel
