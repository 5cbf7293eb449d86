#include "zel/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

#include "zel/core/installed_data.h"
#include "zel/description/formula_description.h"
#include "zel/ui/program_icon.h"

namespace zel {

ZelMain::ZelMain(std::string folder, ZelDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      folder_(std::move(folder)),
      dialogs_(dialogs),
      translator_(folder_, InstalledDataFolder(folder_)) {
  setObjectName(QStringLiteral("ZelMain"));
  setWindowTitle(QStringLiteral("Генератор"));
  QIcon icon;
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
  connect(action(file, "cmdNew", "New"), &QAction::triggered, this, &ZelMain::cmdNew_Click);
  connect(action(file, "cmdOpen", "Open"), &QAction::triggered, this, &ZelMain::cmdOpen_Click);
  file->addSeparator();
  connect(action(file, "cmdExit", "Exit"), &QAction::triggered, this, &ZelMain::cmdExit_Click);
  QAction* options = bar->addAction(QStringLiteral("Options"));
  options->setObjectName(QStringLiteral("cmdOptions"));
  connect(options, &QAction::triggered, this, &ZelMain::cmdOptions_Click);
  QMenu* help = bar->addMenu(QStringLiteral("Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  action(help, "cmdContents", "Contents");
  help->addSeparator();
  action(help, "cmdAbout", "About");

  resize(480, 200);
  Form_Load();
}

ZelMain::~ZelMain() = default;

void ZelMain::Form_Load() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

bool ZelMain::AskOutput() {
  FileRequest request;
  request.title = kOutputTitle;
  request.filter = kOutputFilter;
  request.folder = folder_;
  request.fileName = kOutputName;
  const std::optional<std::string> path = dialogs_.SaveFile(request);
  if (!path) {
    dialogs_.ShowMessage(kNeedOutputName);
    return false;
  }
  outFileName_ = *path;
  isBinary_ = dialogs_.ChooseFileType();
  return true;
}

void ZelMain::ShowParameters(const FormulaDescription* description) {
  if (parameters_ == nullptr) {
    parameters_ = new Parameters(translator_, errorState_, dialogs_, folder_, this);
  } else if (!parameters_->IsLoaded()) {
    parameters_->Form_Load();
  }
  parameters_->SetOutput(outFileName_, isBinary_);
  if (description != nullptr) parameters_->Fill(*description);
  parameters_->show();
  parameters_->raise();
  parameters_->activateWindow();
}

void ZelMain::cmdNew_Click() {
  if (!AskOutput()) return;
  ShowParameters(nullptr);
}

void ZelMain::cmdOpen_Click() {
  FileRequest request;
  request.title = kInputTitle;
  request.filter = kInputFilter;
  request.folder = folder_;
  request.defaultSuffix = "zel";
  const std::optional<std::string> path = dialogs_.OpenFile(request);
  if (!path) return;
  OpenDescriptionFile(*path);
}

void ZelMain::OpenDescriptionFile(const std::string& path) {
  const DescriptionRead read = ReadFormulaDescription(path);
  if (!read.ok) {
    dialogs_.ShowMessage(read.message);
    return;
  }
  inFileName_ = path;
  if (!AskOutput()) return;
  ShowParameters(&read.description);
}

void ZelMain::cmdExit_Click() {
  close();
  QApplication::quit();
}

void ZelMain::closeEvent(QCloseEvent* event) {
  // Closing the main window ends the generator: the parameters window goes with it.
  if (parameters_ != nullptr) parameters_->hide();
  event->accept();
}

}  // namespace zel
