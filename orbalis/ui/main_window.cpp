#include "orbalis/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <cmath>

#include "orbalis/panels/block_panel.h"
#include "orbalis/panels/calculate_panel.h"
#include "orbalis/panels/about_dialog.h"
#include "orbalis/panels/options_dialog.h"
#include "orbalis/panels/input_panel.h"
#include "orbalis/ui/mode_pictures.h"
#include "orbalis/panels/number_line_edit.h"
#include "orbalis/panels/pictures.h"
#include "orbalis/ui/pixmap_surface.h"
#include "orbalis/ui/qt_dialogs.h"
#include "orbalis/canvas/scheme_canvas.h"
#include "orbalis/ui/scheme_view.h"

namespace orbalis {
namespace {

struct CommandInfo {
  int number;
  const char* menuName;
  const char* menuCaption;
  const char* tooltip;
  bool check;
  int picture;
  const char* modeText;  ///< status panel 1 in the command's mode; null: no mode
  const char* prompt;    ///< status panel 2 in the command's mode
};

constexpr const char* kPlacePrompt = "Выберите место для нового блока";

constexpr CommandInfo kCommands[] = {
    {CmdNewScheme, "mnuNewScheme", "С&оздать новую схему", "Создать новую схему", false, 1, nullptr,
     ""},
    {CmdLoadScheme, "mnuLoadScheme", "&Загрузить схему из файла", "Восстановить схему из файла",
     false, 2, nullptr, ""},
    {CmdSaveScheme, "mnuSaveScheme", "&Сохранить схему в файле", "Сохранить схему в файле", false,
     3, nullptr, ""},
    {CmdAddIntegrator, "mnuAddIntegrator", "Добавить &интегратор", "Добавить интегратор", true, 4,
     "Добавить интегратор", kPlacePrompt},
    {CmdAddInvertor, "mnuAddInvertor", "Добавить и&нвертор", "Добавить инвертор", true, 5,
     "Добавить инвертор", kPlacePrompt},
    {CmdAddDeterminator, "mnuAddDeterminator", "Добавить &детерминатор", "Добавить детерминатор",
     true, 6, "Добавить детерминатор", kPlacePrompt},
    {CmdAddLimitator, "mnuAddLimitator", "Добавить &ограничитель", "Добавить ограничитель", true, 7,
     "Добавить ограничитель", kPlacePrompt},
    {CmdAddInput, "mnuAddInput", "Добавить внешний &вход", "Добавить внешний вход", true, 8,
     "Добавить внешний вход", kPlacePrompt},
    {CmdDeleteBlock, "mnuDeleteBlock", "&Удалить блок", "Удалить блок", true, 9, "Удалить блок",
     "Выберите блок для удаления"},
    {CmdAddLine, "mnuAddLine", "&Добавить соединение", "Добавить соединение", true, 10,
     "Добавить соединение", "Выберите блок, из которого будет выходить соединение"},
    {CmdDeleteLine, "mnuDeleteLine", "&Удалить соединение", "Удалить соединение", true, 11,
     "Удалить соединение", "Выберите блок, из которого выходит соединение"},
    {CmdAddWatch, "mnuAddWatch", "У&становить метку", "Установить метку", true, 12,
     "Добавить метку", "Выберите блок, для которого вы хотите установить метку"},
    {CmdDeleteWatch, "mnuDeleteWatch", "&Удалить метку", "Удалить метку", true, 13, "Удалить метку",
     "Выберите блок, для которого вы хотите удалить метку"},
    {CmdCalculate, "mnuCalculate", "&Вычислить", "Вычислить", true, 14, "Вычисление", ""},
    {CmdOptions, "mnuOptions", "&Настройка", "Настройка", false, 15, nullptr, ""},
};

const CommandInfo* FindCommand(int number) {
  for (const CommandInfo& info : kCommands) {
    if (info.number == number) return &info;
  }
  return nullptr;
}

constexpr const char* kEditingText = "Редактирование";

bool IsPlacement(int mode) { return mode >= CmdAddIntegrator && mode <= CmdAddInput; }
/// The mode buttons that step 3 of DoCommand presses and releases: 5..16 less 11 and 14.
bool IsModeButton(int c) { return c >= 5 && c <= 16 && c != 11 && c != 14; }

// The window's outer size in twips is its client area plus the frame, caption and menu bar
// (750 twips) and the status bar (255 twips), as the layout in twips counts it.
constexpr int kFrameWidth = 120;
constexpr int kFrameHeight = 1005;
constexpr int kDesignWidth = 9495;
constexpr int kDesignHeight = 6060;

int Px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
int Tw(int pixels) { return static_cast<int>(pixels * kTwipsPerPixel); }

void Place(QWidget* widget, double left, double top, double width, double height) {
  widget->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

Rgb FromQColor(const QColor& c) {
  return Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
             static_cast<std::uint8_t>(c.blue())};
}

}  // namespace

MainWindow::MainWindow(Dialogs& dialogs, ToolLauncher& launcher, std::string workDir,
                       char decimalSeparator, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      launcher_(launcher),
      workDir_(std::move(workDir)),
      separator_(decimalSeparator),
      inputFiles_(dialogs_, options_, workDir_, decimalSeparator),
      schemeFiles_(dialogs_, options_, inputFiles_) {
  setObjectName(QStringLiteral("frmMain"));
  QIcon icon;
  for (const int size : {16, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(WorkbenchIcon(size)));
  setWindowIcon(icon);
  RunObserver& observer = *this;
  run_ = std::make_unique<SimulationRun>(scheme_, dialogs_, observer, separator_);

  // Start-up: the settings, an empty scheme, the window and its commands.
  if (!LoadOptions(workDir_, options_)) SetDefaultOptions(options_);
  scheme_.NewScheme();
  CreateActions();
  CreateMenus();
  CreateStatusBar();
  CreateClientArea();
  CreateToolbars();
  selectedBlock_ = 0;
  fraBlock_->hide();
  fraInput_->hide();
  fraCalculate_->hide();
  ShowTargets(0);
  workMode_ = 0;
  UpdateBlockCommands();
  UpdateLineCommands();
  UpdateWatchCommands();
  ShowModeText();
  CheckTbrCall();
  UpdateScrollRange(0);
  fraCalculate_->ShowRunParameters();
  schemeFiles_.OnSchemeChanged([this](SchemeChange change) { ShowChangedScheme(change); });

  const int menuHeight = menuBar()->sizeHint().height();
  const int statusHeight = statusBar()->sizeHint().height();
  resize(Px(kDesignWidth - kFrameWidth),
         Px(kDesignHeight - kFrameHeight) + menuHeight + statusHeight);
  CentreOnScreen();
  SetTitle();
}

MainWindow::~MainWindow() {
  // The panels refer to the scheme and the run: they go before the members they use.
  delete client_;
}

// ---- construction -------------------------------------------------------------------------

void MainWindow::CreateActions() {
  for (const CommandInfo& info : kCommands) {
    auto* button = new QAction(ModePicture(info.picture), QString(), this);
    button->setObjectName(QStringLiteral("tbrMode%1").arg(info.number));
    button->setToolTip(QString::fromUtf8(info.tooltip));
    button->setCheckable(info.check);
    const int number = info.number;
    connect(button, &QAction::triggered, this, [this, number] { DoCommand(number); });
    modeButtons_[static_cast<std::size_t>(number)] = button;
  }

  auto menuItem = [this](const CommandInfo& info) {
    auto* item = new QAction(QString::fromUtf8(info.menuCaption), this);
    item->setObjectName(QString::fromLatin1(info.menuName));
    const int number = info.number;
    connect(item, &QAction::triggered, this, [this, number] {
      DoCommand(number);
      if (number == CmdCalculate) ModeButton(CmdCalculate)->setChecked(true);
    });
    return item;
  };
  mnuNewScheme_ = menuItem(*FindCommand(CmdNewScheme));
  mnuLoadScheme_ = menuItem(*FindCommand(CmdLoadScheme));
  mnuSaveScheme_ = menuItem(*FindCommand(CmdSaveScheme));
  mnuOptions_ = menuItem(*FindCommand(CmdOptions));
  for (int i = 0; i < 5; ++i) mnuAddBlock_[i] = menuItem(*FindCommand(CmdAddIntegrator + i));
  mnuDeleteBlock_ = menuItem(*FindCommand(CmdDeleteBlock));
  mnuAddLine_ = menuItem(*FindCommand(CmdAddLine));
  mnuDeleteLine_ = menuItem(*FindCommand(CmdDeleteLine));
  mnuAddWatch_ = menuItem(*FindCommand(CmdAddWatch));
  mnuDeleteWatch_ = menuItem(*FindCommand(CmdDeleteWatch));
  mnuCalculate_ = menuItem(*FindCommand(CmdCalculate));

  mnuExit_ = new QAction(QStringLiteral("&Выход"), this);
  mnuExit_->setObjectName(QStringLiteral("mnuExit"));
  connect(mnuExit_, &QAction::triggered, this, [this] {
    close();
    QCoreApplication::quit();
  });
  mnuRunZel_ = new QAction(QStringLiteral("Вызвать \"&Генератор\""), this);
  mnuRunZel_->setObjectName(QStringLiteral("mnuRunZel"));
  connect(mnuRunZel_, &QAction::triggered, this, [this] { StartTool(1); });
  mnuRunVizor_ = new QAction(QStringLiteral("Вызвать \"&Осциллограф\""), this);
  mnuRunVizor_->setObjectName(QStringLiteral("mnuRunVizor"));
  connect(mnuRunVizor_, &QAction::triggered, this, [this] { StartTool(3); });
  mnuAbout_ = new QAction(QStringLiteral("&О программе"), this);
  mnuAbout_->setObjectName(QStringLiteral("mnuAbout"));
  connect(mnuAbout_, &QAction::triggered, this, &MainWindow::ShowAbout);

  callZel_ = new QAction(ModePicture(16), QString(), this);
  callZel_->setObjectName(QStringLiteral("tbrCall1"));
  callZel_->setToolTip(QStringLiteral("Вызвать \"Генератор\""));
  connect(callZel_, &QAction::triggered, this, [this] { StartTool(1); });
  callVizor_ = new QAction(ModePicture(17), QString(), this);
  callVizor_->setObjectName(QStringLiteral("tbrCall3"));
  callVizor_->setToolTip(QStringLiteral("Вызвать \"Осциллограф\""));
  connect(callVizor_, &QAction::triggered, this, [this] { StartTool(3); });
}

void MainWindow::CreateMenus() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(QStringLiteral("&Файл"));
  file->setObjectName(QStringLiteral("mnuFile"));
  file->addAction(mnuNewScheme_);
  file->addAction(mnuLoadScheme_);
  file->addAction(mnuSaveScheme_);
  file->addSeparator();
  file->addAction(mnuOptions_);
  file->addSeparator();
  file->addAction(mnuExit_);

  mnuEditor_ = bar->addMenu(QStringLiteral("&Редактор"));
  mnuEditor_->setObjectName(QStringLiteral("mnuEditor"));
  mnuEditor_->menuAction()->setObjectName(QStringLiteral("mnuEditorItem"));
  QMenu* blocks = mnuEditor_->addMenu(QStringLiteral("&Блоки"));
  blocks->setObjectName(QStringLiteral("mnuBlocks"));
  for (QAction* item : mnuAddBlock_) blocks->addAction(item);
  blocks->addAction(mnuDeleteBlock_);
  QMenu* lines = mnuEditor_->addMenu(QStringLiteral("&Соединения"));
  lines->setObjectName(QStringLiteral("mnuLines"));
  lines->addAction(mnuAddLine_);
  lines->addAction(mnuDeleteLine_);
  QMenu* watches = mnuEditor_->addMenu(QStringLiteral("&Метки"));
  watches->setObjectName(QStringLiteral("mnuWatch"));
  watches->addAction(mnuAddWatch_);
  watches->addAction(mnuDeleteWatch_);

  bar->addAction(mnuCalculate_);

  QMenu* run = bar->addMenu(QStringLiteral("&Запустить"));
  run->setObjectName(QStringLiteral("mnuRun"));
  run->addAction(mnuRunZel_);
  run->addAction(mnuRunVizor_);

  QMenu* help = bar->addMenu(QStringLiteral("&Справка"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  help->addAction(mnuAbout_);
}

void MainWindow::CreateToolbars() {
  tbrMode_ = new QToolBar(client_);
  tbrMode_->setObjectName(QStringLiteral("tbrMode"));
  tbrMode_->setIconSize(QSize(18, 18));
  tbrMode_->setStyleSheet(QStringLiteral("QToolButton { padding: 1px; }"));
  tbrMode_->setMovable(false);
  for (int index = 1; index <= 20; ++index) {
    if (QAction* button = ModeButton(index)) {
      tbrMode_->addAction(button);
    } else {
      QAction* separator = tbrMode_->addSeparator();
      separator->setObjectName(QStringLiteral("tbrMode%1").arg(index));
    }
  }
  Place(tbrMode_, 120, 0, 7575, 510);

  tbrCall_ = new QToolBar(client_);
  tbrCall_->setObjectName(QStringLiteral("tbrCall"));
  tbrCall_->setIconSize(QSize(18, 18));
  tbrCall_->setStyleSheet(QStringLiteral("QToolButton { padding: 1px; }"));
  tbrCall_->setMovable(false);
  tbrCall_->addAction(callZel_);
  tbrCall_->addSeparator()->setObjectName(QStringLiteral("tbrCall2"));
  tbrCall_->addAction(callVizor_);
  Place(tbrCall_, 8310, 0, 1125, 510);
}

void MainWindow::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("sbrMode"));
  bar->setSizeGripEnabled(true);
  statusMode_ = new QLabel(bar);
  statusMode_->setObjectName(QStringLiteral("sbrModePanel1"));
  statusMode_->setToolTip(QStringLiteral("Текущий режим работы"));
  statusMode_->setFixedWidth(Px(3200));
  statusMode_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  statusPrompt_ = new QLabel(bar);
  statusPrompt_->setObjectName(QStringLiteral("sbrModePanel2"));
  statusPrompt_->setToolTip(QStringLiteral("Подсказка"));
  statusPrompt_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bar->addWidget(statusMode_);
  bar->addWidget(statusPrompt_, 1);
}

void MainWindow::CreateClientArea() {
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("frmMainClient"));
  setCentralWidget(client_);
  client_->installEventFilter(this);

  pbScheme_ = new SchemeView(client_);
  Place(pbScheme_, 0, 540, 9495, 4005);
  connect(pbScheme_, &SchemeView::BlockPressed, this, &MainWindow::BlockPressed);
  connect(pbScheme_, &SchemeView::Resized, this, [this] {
    RefreshScreen();
    RestoreHighlights();
  });

  hsbMain_ = new QScrollBar(Qt::Horizontal, client_);
  hsbMain_->setObjectName(QStringLiteral("hsbMain"));
  hsbMain_->setFocusPolicy(Qt::NoFocus);
  hsbMain_->setRange(0, 120);
  hsbMain_->setSingleStep(120);
  hsbMain_->setPageStep(600);
  Place(hsbMain_, 30, 4260, 9435, 255);
  connect(hsbMain_, &QScrollBar::valueChanged, this, &MainWindow::ScrollChanged);

  PanelContext context;
  context.scheme = &scheme_;
  context.dialogs = &dialogs_;
  context.decimalSeparator = separator_;
  context.workDir = workDir_;

  auto* banner = new InfoBanner(client_);
  imgInfo_ = banner;
  imgInfo_->move(Px(2280), Px(4650));

  fraInput_ = new InputPanel(context, inputFiles_, client_);
  fraBlock_ = new BlockPanel(context, client_);
  fraCalculate_ = new CalculatePanel(context, *run_, client_);
  for (QWidget* panel : {static_cast<QWidget*>(fraInput_), static_cast<QWidget*>(fraBlock_),
                         static_cast<QWidget*>(fraCalculate_)}) {
    panel->setAutoFillBackground(true);
    Place(panel, 120, 4560, 9255, 1215);
  }
  // Stacked with the calculation panel in front and the input panel at the back.
  fraInput_->raise();
  fraBlock_->raise();
  fraCalculate_->raise();
  hsbMain_->raise();

  connect(fraBlock_, &BlockPanel::blockChanged, this, &MainWindow::PanelChangedBlock);
  connect(fraInput_, &InputPanel::blockChanged, this, &MainWindow::PanelChangedBlock);
  connect(fraInput_, &InputPanel::inputFileChanged, this,
          [this](int) { fraCalculate_->ShowRunParameters(); });
  connect(fraCalculate_, &CalculatePanel::cancelRequested, this, &MainWindow::LeaveCalculationMode);
}

void MainWindow::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize outer = frameGeometry().size();
  const int left = area.left() + (area.width() - outer.width()) / 2;
  const int top =
      Tw(area.height()) >= 9000 ? area.top() + (area.height() - outer.height()) / 2 : area.top();
  move(left, top);
}

// ---- layout and scrolling -----------------------------------------------------------------

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) LayOut();
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::LayOut() {
  if (isMinimized() || !tbrCall_) return;
  const int width = Tw(client_->width()) + kFrameWidth;
  const int height = Tw(client_->height()) + kFrameHeight;
  QRect canvas = pbScheme_->geometry();
  if (width >= 120) canvas.setWidth(Px(width - 120));
  if (height >= 2745) canvas.setHeight(Px(height - 2745));
  pbScheme_->setGeometry(canvas);
  for (QWidget* panel : {static_cast<QWidget*>(fraInput_), static_cast<QWidget*>(fraBlock_),
                         static_cast<QWidget*>(fraCalculate_)}) {
    panel->move(panel->x(), Px(height - 2190));
  }
  imgInfo_->move((client_->width() - imgInfo_->width()) / 2, Px(height - 2100));
  if (width >= 1305) tbrCall_->move(Px(width - 1305), tbrCall_->y());
  const int canvasWidth = Tw(canvas.width());
  QRect scroll = hsbMain_->geometry();
  if (canvasWidth >= 60) scroll.setWidth(Px(canvasWidth - 60));
  scroll.moveTop(canvas.top() + canvas.height() - Px(285));
  hsbMain_->setGeometry(scroll);
  UpdateScrollRange(IsPlacement(workMode_) ? 1 : 0);
  RefreshScreen();
  RestoreHighlights();
}

void MainWindow::UpdateScrollRange(int extra) {
  const int extent = ScrollExtent(scheme_.BlockCount, extra);
  const int canvasWidth = pbScheme_->WidthTwips();
  if (canvasWidth >= extent) {
    hsbMain_->hide();
    {
      const QSignalBlocker quiet(hsbMain_);
      hsbMain_->setValue(0);
    }
    const bool moved = visibleLeft_ != 0;
    visibleLeft_ = 0;
    PlaceClickTargets();
    // The picture was drawn for the old origin; the caller adds the mode's frames.
    if (moved) RefreshScreen();
  } else {
    hsbMain_->show();
    hsbMain_->setMaximum(extent - canvasWidth);
  }
}

void MainWindow::ScrollChanged(int value) {
  visibleLeft_ = value;
  PlaceClickTargets();
  RefreshScreen();
  RestoreHighlights();
}

void MainWindow::PlaceClickTargets() { pbScheme_->PlaceTargets(visibleLeft_); }

void MainWindow::ShowTargets(int count) {
  for (int n = 1; n <= MaxBlocks; ++n) pbScheme_->Target(n)->setVisible(n <= count);
}

// ---- drawing ------------------------------------------------------------------------------

void MainWindow::RefreshScreen() {
  CanvasView view;
  view.WorkMode = workMode_;
  view.CurrentTime = run_->CurrentTime();
  view.VisibleLeft = visibleLeft_;
  view.MakeBlocksFill = options_.MakeBlocksFill;
  view.KShowAlways = options_.KShowAlways;
  view.DecimalSeparator = separator_;
  // The picture outlives the redraw: while a modal box has the window disabled, the palette's
  // current group is the disabled one, whose greys would stay on the canvas.
  view.Foreground = FromQColor(palette().color(QPalette::Active, QPalette::WindowText));
  view.Background = FromQColor(palette().color(QPalette::Active, QPalette::Button));
  PixmapSurface& surface = pbScheme_->Surface();
  surface.SetVisibleLeft(visibleLeft_);
  orbalis::RefreshScreen(surface, scheme_, view);
  pbScheme_->update();
}

void MainWindow::HighlightBlock(int n, Rgb color) {
  if (selectedBlock_ != 0) RefreshScreen();
  DrawBlockFrame(pbScheme_->Surface(), n, color);
  pbScheme_->update();
  selectedBlock_ = n;
}

void MainWindow::HighlightCells(Rgb color) {
  const int cells = scheme_.BlockCount + (IsPlacement(workMode_) ? 1 : 0);
  DrawCellFrames(pbScheme_->Surface(), cells, color);
  pbScheme_->update();
}

void MainWindow::DeselectBlock() {
  if (selectedBlock_ != 0 && selectedBlock_ <= scheme_.BlockCount &&
      scheme_.BlockAt(selectedBlock_).GetBlockType() == BlockType::Limitator) {
    CheckLimiterBounds(scheme_, selectedBlock_, dialogs_, separator_);
  }
  selectedBlock_ = 0;
  RefreshScreen();
}

void MainWindow::RestoreHighlights() {
  if (workMode_ >= 5 && workMode_ <= 10) {
    HighlightCells(kRed);
  } else if (workMode_ == CmdAddLine || workMode_ == CmdDeleteLine) {
    HighlightCells(kMagenta);
    if (lineFrom_ != 0) {
      HighlightBlock(lineFrom_, kGreen);
      selectedBlock_ = 0;
    }
  } else if (workMode_ == CmdAddWatch || workMode_ == CmdDeleteWatch) {
    HighlightCells(kYellow);
  } else if (selectedBlock_ != 0) {
    HighlightBlock(selectedBlock_, kRed);
  }
}

void MainWindow::PanelChangedBlock(int number) {
  if (number == 0 || number != selectedBlock_) return;
  HighlightBlock(number, kRed);
}

// ---- status and commands' enabling --------------------------------------------------------

void MainWindow::ShowModeText() {
  if (workMode_ == 0) {
    statusMode_->setText(QString::fromUtf8(kEditingText));
    return;
  }
  const CommandInfo* info = FindCommand(workMode_);
  if (info && info->modeText) statusMode_->setText(QString::fromUtf8(info->modeText));
}

void MainWindow::SetPrompt(const std::string& text) {
  statusPrompt_->setText(QString::fromStdString(text));
}

void MainWindow::ShowChangedScheme(SchemeChange change) {
  if (change == SchemeChange::Replaced) {
    selectedBlock_ = 0;
    fraBlock_->hide();
    fraInput_->hide();
    imgInfo_->show();
    workMode_ = 0;
    ShowTargets(scheme_.BlockCount);
    fraCalculate_->ShowRunParameters();
    RefreshScreen();
    UpdateBlockCommands();
    UpdateLineCommands();
    UpdateWatchCommands();
    UpdateScrollRange(0);
    hsbMain_->setValue(0);
  }
  SetTitle();
}

void MainWindow::SetTitle() {
  setWindowTitle(QString::fromStdString(SchemeTitle(scheme_.SchemeFileName)));
}

void MainWindow::UpdateBlockCommands() {
  const bool any = scheme_.BlockCount != 0;
  const bool room = scheme_.BlockCount != MaxBlocks;
  mnuDeleteBlock_->setEnabled(any);
  mnuCalculate_->setEnabled(any);
  ModeButton(CmdDeleteBlock)->setEnabled(any);
  ModeButton(CmdCalculate)->setEnabled(any);
  for (int i = 0; i < 5; ++i) {
    mnuAddBlock_[i]->setEnabled(room);
    ModeButton(CmdAddIntegrator + i)->setEnabled(room);
  }
}

void MainWindow::UpdateLineCommands() {
  bool add = false;
  bool remove = false;
  if (scheme_.BlockCount != 0) {
    add = scheme_.LineCount != 5 * scheme_.BlockCount;
    remove = scheme_.LineCount != 0;
  }
  mnuAddLine_->setEnabled(add);
  ModeButton(CmdAddLine)->setEnabled(add);
  mnuDeleteLine_->setEnabled(remove);
  ModeButton(CmdDeleteLine)->setEnabled(remove);
}

void MainWindow::UpdateWatchCommands() {
  bool add = false;
  bool remove = false;
  if (scheme_.BlockCount != 0) {
    add = scheme_.WatchCount != scheme_.BlockCount;
    remove = scheme_.WatchCount != 0;
  }
  mnuAddWatch_->setEnabled(add);
  ModeButton(CmdAddWatch)->setEnabled(add);
  mnuDeleteWatch_->setEnabled(remove);
  ModeButton(CmdDeleteWatch)->setEnabled(remove);
}

void MainWindow::CheckTbrCall() {
  const ToolAvailability available =
      orbalis::CheckTbrCall(options_, workDir_, launcher_.ProgramFolder());
  callZel_->setEnabled(available.zel);
  mnuRunZel_->setEnabled(available.zel);
  callVizor_->setEnabled(available.vizor);
  mnuRunVizor_->setEnabled(available.vizor);
}

void MainWindow::StartTool(int k) {
  const ToolAvailability available = orbalis::StartTool(k, options_, workDir_, dialogs_, launcher_);
  callZel_->setEnabled(available.zel);
  mnuRunZel_->setEnabled(available.zel);
  callVizor_->setEnabled(available.vizor);
  mnuRunVizor_->setEnabled(available.vizor);
}

void MainWindow::PressModeButton(int c) {
  for (int index = 5; index <= 16; ++index) {
    if (IsModeButton(index)) ModeButton(index)->setChecked(index == c);
  }
}

void MainWindow::ReleaseModeButton(int c) {
  if (QAction* button = ModeButton(c)) button->setChecked(false);
}

void MainWindow::CloseSelection() {
  fraBlock_->hide();
  fraInput_->hide();
  imgInfo_->show();
  DeselectBlock();
}

// ---- the dispatcher -----------------------------------------------------------------------

void MainWindow::LoadSchemeFile(const std::string& path) {
  givenScheme_ = path;
  DoCommand(CmdLoadScheme);
  givenScheme_.reset();
}

void MainWindow::DoCommand(int c) {
  // 1. End the current mode.
  if (IsPlacement(workMode_)) {
    RefreshScreen();
    if (scheme_.BlockCount < MaxBlocks) pbScheme_->Target(scheme_.BlockCount + 1)->hide();
    UpdateScrollRange(0);
  } else if (workMode_ == CmdDeleteBlock || workMode_ == CmdAddLine || workMode_ == CmdDeleteLine ||
             workMode_ == CmdAddWatch || workMode_ == CmdDeleteWatch) {
    RefreshScreen();
  } else if (workMode_ == CmdCalculate) {
    LeaveCalculationMode();
    workMode_ = CmdCalculate;
  } else if (workMode_ == 0 && selectedBlock_ != 0) {
    CloseSelection();
  }

  // 2. The same mode chosen again switches it off.
  if (c == workMode_) {
    workMode_ = 0;
    if (selectedBlock_ != 0) CloseSelection();
    // A menu item leaves the toolbar alone: its button must not stay pressed in editing mode.
    PressModeButton(0);
    SetPrompt("");
    ShowModeText();
    return;
  }

  // 3. Toolbar state.
  PressModeButton(IsModeButton(c) ? c : 0);

  // 4. Carry out the command.
  const CommandInfo* info = FindCommand(c);
  switch (c) {
    case CmdNewScheme:
      ShowTargets(0);
      scheme_.NewScheme();
      SetTitle();
      selectedBlock_ = 0;
      fraBlock_->hide();
      fraInput_->hide();
      fraCalculate_->hide();
      imgInfo_->show();
      fraCalculate_->ShowRunParameters();
      workMode_ = 0;
      RefreshScreen();
      UpdateBlockCommands();
      UpdateLineCommands();
      UpdateWatchCommands();
      UpdateScrollRange(0);
      break;
    case CmdLoadScheme:
      // A loaded scheme is shown as soon as it is read (ShowChangedScheme), before its messages.
      if (givenScheme_) {
        schemeFiles_.LoadSchemeFrom(scheme_, *givenScheme_);
      } else {
        schemeFiles_.LoadScheme(scheme_);
      }
      workMode_ = 0;
      SetTitle();
      break;
    case CmdSaveScheme:
      lineFrom_ = 0;
      workMode_ = 0;
      if (scheme_.BlockCount > 0) {
        schemeFiles_.SaveScheme(scheme_);
        SetTitle();
      } else {
        dialogs_.ShowMessage("Предупреждение", "Схема не составлена. Сохранение не требуется.",
                             MessageIcon::Exclamation, MessageButtons::Ok);
      }
      break;
    case CmdAddIntegrator:
    case CmdAddInvertor:
    case CmdAddDeterminator:
    case CmdAddLimitator:
    case CmdAddInput:
      workMode_ = c;
      HighlightCells(kRed);
      SetPrompt(info->prompt);
      pbScheme_->Target(scheme_.BlockCount + 1)->show();
      UpdateScrollRange(1);
      break;
    case CmdDeleteBlock:
      workMode_ = c;
      HighlightCells(kRed);
      SetPrompt(info->prompt);
      break;
    case CmdAddLine:
    case CmdDeleteLine:
      workMode_ = c;
      SetPrompt(info->prompt);
      lineFrom_ = 0;
      HighlightCells(kMagenta);
      break;
    case CmdAddWatch:
    case CmdDeleteWatch:
      workMode_ = c;
      SetPrompt(info->prompt);
      HighlightCells(kYellow);
      break;
    case CmdCalculate:
      EnterCalculationMode();
      break;
    case CmdOptions:
      workMode_ = 0;
      OpenOptions();
      break;
    default:
      workMode_ = 0;
      break;
  }

  // 5. Commands without a mode leave the editing mode and an empty prompt.
  if (!(c >= 5 && c <= 16 && c != 11 && c != 14)) {
    if (c != CmdCalculate) workMode_ = 0;
    SetPrompt("");
  }
  // 6.
  ShowModeText();
}

void MainWindow::EnterCalculationMode() {
  inputFiles_.CheckInputFiles(scheme_);
  ShowTargets(scheme_.BlockCount);
  UpdateScrollRange(0);
  workMode_ = CmdCalculate;
  ShowModeText();
  lineFrom_ = 0;
  for (int index = 1; index <= 20; ++index) {
    if (QAction* button = ModeButton(index)) button->setEnabled(index == CmdCalculate);
  }
  // The menu itself is switched off, not only its title: a menu follows its window's enabled
  // state, so a title switched off alone came back on when a modal box re-enabled the window.
  mnuEditor_->setEnabled(false);
  mnuCalculate_->setEnabled(false);
  mnuNewScheme_->setEnabled(false);
  mnuLoadScheme_->setEnabled(false);
  mnuSaveScheme_->setEnabled(false);
  mnuOptions_->setEnabled(false);
  fraCalculate_->ShowRunParameters();
  fraCalculate_->RestoreRunControls();
  fraCalculate_->show();
  imgInfo_->hide();
  run_->PrepareRun();
}

void MainWindow::LeaveCalculationMode() {
  run_->CancelRun();
  for (int index = 1; index <= 20; ++index) {
    if (QAction* button = ModeButton(index)) button->setEnabled(true);
  }
  ModeButton(CmdCalculate)->setChecked(false);
  mnuEditor_->setEnabled(true);
  mnuCalculate_->setEnabled(true);
  mnuNewScheme_->setEnabled(true);
  mnuLoadScheme_->setEnabled(true);
  mnuSaveScheme_->setEnabled(true);
  mnuOptions_->setEnabled(true);
  UpdateBlockCommands();
  UpdateLineCommands();
  UpdateWatchCommands();
  workMode_ = 0;
  lineFrom_ = 0;
  fraCalculate_->hide();
  fraCalculate_->RestoreRunControls();
  // The banner shows unless a block selected during the run has its panel in view now.
  imgInfo_->setVisible(!fraBlock_->isVisible() && !fraInput_->isVisible());
  ShowModeText();
  RefreshScreen();
  RestoreHighlights();
}

void MainWindow::OpenOptions() {
  PanelContext context;
  context.scheme = &scheme_;
  context.dialogs = &dialogs_;
  context.decimalSeparator = separator_;
  context.workDir = workDir_;
  frmOptions dialog(options_, context, this);
  connect(&dialog, &frmOptions::optionsApplied, this, [this] {
    CheckTbrCall();
    RefreshScreen();
    RestoreHighlights();
  });
  DisabledWhileModal disabled(this);
  dialog.setEnabled(true);
  dialog.exec();
}

void MainWindow::ShowAbout() {
  frmAbout about(this);
  DisabledWhileModal disabled(this);
  about.setEnabled(true);
  about.exec();
}

// ---- mouse editing ------------------------------------------------------------------------

bool MainWindow::Confirm(const std::string& caption, const std::string& text) {
  return dialogs_.ShowMessage(caption, text, MessageIcon::Error, MessageButtons::OkCancel) ==
         MessageAnswer::Ok;
}

void MainWindow::AfterOperation(Operation operation, const OperationResult& result) {
  ShowRefusal(dialogs_, result);
  switch (operation) {
    case Operation::Block:
      ShowTargets(scheme_.BlockCount);
      UpdateBlockCommands();
      UpdateLineCommands();
      UpdateWatchCommands();
      UpdateScrollRange(0);
      break;
    case Operation::Line:
      UpdateLineCommands();
      break;
    case Operation::Watch:
      UpdateWatchCommands();
      break;
  }
  DeselectBlock();
}

void MainWindow::FirstConnectionClick(int n, const char* prompt) {
  lineFrom_ = n;
  RefreshScreen();
  HighlightCells(kMagenta);
  HighlightBlock(n, kGreen);
  selectedBlock_ = 0;
  SetPrompt(prompt);
  ShowModeText();
}

void MainWindow::BlockPressed(int n, Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  if (n < 1 || n > MaxBlocks) return;
  const int mode = workMode_;
  auto name = [this](int number) { return scheme_.BlockAt(number).GetBlockName(); };

  if (IsPlacement(mode)) {
    if (n > scheme_.BlockCount + 1 || scheme_.BlockCount >= MaxBlocks) return;
    const OperationResult result =
        scheme_.AddBlock(n, static_cast<BlockType>(mode - 4), options_.MakeSortLines, &inputFiles_);
    // An external input's questions may have corrected the run parameters.
    fraCalculate_->ShowRunParameters();
    AfterOperation(Operation::Block, result);
    SetPrompt("");
    ReleaseModeButton(mode);
  } else if (mode == CmdDeleteBlock) {
    if (n > scheme_.BlockCount) return;
    const bool go =
        !options_.CfmDeleteBlock ||
        Confirm("Удаление блока", "Вы уверены, что хотите удалить блок \"" + name(n) + "\" ?");
    if (go) {
      scheme_.DeleteBlock(n, options_.MakeSortLines);
      AfterOperation(Operation::Block, OperationResult::Success());
    } else {
      RefreshScreen();  // the mode ends: its frames go
    }
    SetPrompt("");
    ReleaseModeButton(CmdDeleteBlock);
  } else if (mode == CmdAddLine) {
    if (n > scheme_.BlockCount) return;
    if (lineFrom_ == 0) {
      FirstConnectionClick(n, "Выберите блок, в который будет входить соединение");
      return;
    }
    const OperationResult result = scheme_.AddLine(lineFrom_, n, options_.MakeSortLines);
    AfterOperation(Operation::Line, result);
    ReleaseModeButton(CmdAddLine);
    SetPrompt("");
  } else if (mode == CmdDeleteLine) {
    if (n > scheme_.BlockCount) return;
    if (lineFrom_ == 0) {
      FirstConnectionClick(n, "Выберите блок, в который входит соединение");
      return;
    }
    const bool go =
        !options_.CfmDeleteLine ||
        Confirm("Удаление соединения", "Вы уверены, что хотите удалить соединение от блока \"" +
                                           name(lineFrom_) + "\" до блока \"" + name(n) + "\" ?");
    if (go) {
      const OperationResult result = scheme_.DeleteLine(lineFrom_, n, options_.MakeSortLines);
      AfterOperation(Operation::Line, result);
    } else {
      RefreshScreen();
    }
    ReleaseModeButton(CmdDeleteLine);
    SetPrompt("");
  } else if (mode == CmdAddWatch) {
    if (n > scheme_.BlockCount) return;
    AfterOperation(Operation::Watch, scheme_.AddWatch(n));
    ReleaseModeButton(CmdAddWatch);
    SetPrompt("");
  } else if (mode == CmdDeleteWatch) {
    if (n > scheme_.BlockCount) return;
    const bool go = !options_.CfmDeleteWatch ||
                    Confirm("Удаление метки",
                            "Вы уверены, что хотите удалить метку блока \"" + name(n) + "\" ?");
    if (go) {
      AfterOperation(Operation::Watch, scheme_.DeleteWatch(n));
    } else {
      RefreshScreen();
    }
    ReleaseModeButton(CmdDeleteWatch);
    SetPrompt("");
  } else {
    if (n > scheme_.BlockCount) return;
    Select(n);
    return;
  }
  workMode_ = 0;
  ShowModeText();
}

void MainWindow::Select(int n) {
  if (n == selectedBlock_) {
    fraBlock_->hide();
    fraInput_->hide();
    if (!fraCalculate_->isVisible()) imgInfo_->show();
    DeselectBlock();
    ShowModeText();
    return;
  }
  if (selectedBlock_ != 0 && selectedBlock_ <= scheme_.BlockCount &&
      scheme_.BlockAt(selectedBlock_).GetBlockType() == BlockType::Limitator) {
    CheckLimiterBounds(scheme_, selectedBlock_, dialogs_, separator_);
  }
  HighlightBlock(n, kRed);
  if (scheme_.BlockAt(n).GetBlockType() == BlockType::ExternalInput) {
    fraInput_->FillInputPanel(n);
    fraInput_->show();
    fraBlock_->hide();
  } else {
    fraBlock_->FillBlockPanel(n);
    fraBlock_->show();
    fraInput_->hide();
  }
  imgInfo_->hide();
  ShowModeText();
}

// ---- the run's observer -------------------------------------------------------------------

void MainWindow::ShowStatusText(const std::string& text) {
  SetPrompt(text);
  // The run does not return to the event loop until it ends: paint the text now.
  statusPrompt_->repaint();
}

void MainWindow::RedrawScheme() {
  RefreshScreen();
  RestoreHighlights();
  pbScheme_->repaint();
}

void MainWindow::RunStateChanged(RunState state) { fraCalculate_->ShowRunState(state); }

void MainWindow::RunParametersNormalised() { fraCalculate_->ShowRunParameters(); }

void MainWindow::FocusRunParameter(int index) {
  NumberLineEdit* field = fraCalculate_->txtT(index);
  field->setFocus();
  field->selectAll();
}

}  // namespace orbalis
