/*
 * Builds the oscilloscope's main window and turns clicks, menu commands and picture events into
 * calls on the signal store and the picture tools. The store and the tools call back through two
 * private interfaces, asking for a file, reporting a loaded slot or drawing a mark into the
 * picture. Handlers that change the signals or the view end in ReScale, which refills the shared
 * image, redraws it and refreshes the readouts. The slot menu serves all legend buttons, so
 * SlotButtonClick must record the current slot before a menu handler reads it. The constructor
 * builds the controls first, then the menus, because later steps dereference the pointers those
 * two fill in.
 */
#include "vizor/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <new>

#include "signal/out_of_memory.h"
#include "vizor/drawing/focus_rect.h"
#include "vizor/drawing/picture.h"
#include "vizor/drawing/picture_file.h"
#include "vizor/drawing/program_icon.h"
#include "vizor/measure/statistics.h"
#include "vizor/ui/dialog_frame.h"
#include "vizor/ui/progress_bar_sink.h"
#include "vizor/ui/tool_pictures.h"
#include "vizor/viewport/readouts.h"
#include "widgets/file_system_paths.h"
#include "widgets/manual.h"
#include "widgets/programs.h"

namespace vizor {

/// Image1: shows the window's persistent picture and passes the mouse to the window.
class PictureBox : public QWidget {
 public:
  // Keeps a reference to the window's image, not a copy, so whatever the window draws into it
  // shows at the next paint. Both arguments must outlive the use of this widget.
  PictureBox(const QImage& picture, TForm1& form, QWidget* parent)
      : QWidget(parent), picture_(picture), form_(form) {
    // Without tracking, Qt reports moves only while a button is held, and the tools would not see
    // the mouse merely passing over the picture.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the widget
    // itself; in return, redraws do not flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);  // the cursors' keys
  }

 protected:
  // The image goes first because the cursors lie on top of it; in the other order it would cover
  // them.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
    form_.PaintCursors(painter);
  }
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    form_.Image1MouseDown(at.x(), at.y(), event->modifiers().testFlag(Qt::ShiftModifier));
  }
  // A move with a button held is reported twice: first as a plain move for the tools, then as a
  // drag for the cursors. It does not matter which button is down.
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    form_.Image1MouseMove(at.x(), at.y());
    if (event->buttons() != Qt::NoButton)
      form_.Image1MouseDrag(at.x(), at.y(), event->modifiers().testFlag(Qt::ShiftModifier));
  }
  void mouseReleaseEvent(QMouseEvent*) override { form_.Image1MouseUp(); }
  // A key the window does not take goes to the base class, which leaves it unaccepted so that it
  // travels on to the parent widget.
  void keyPressEvent(QKeyEvent* event) override {
    if (!form_.Image1KeyDown(event->key(), event->modifiers().testFlag(Qt::ShiftModifier),
                             event->modifiers().testFlag(Qt::ControlModifier)))
      QWidget::keyPressEvent(event);
  }

 private:
  const QImage& picture_;
  TForm1& form_;
};

namespace {

// The controls stand at absolute coordinates inside this area, so the numbers depend on each
// other: the status line at y 403, 19 high, ends exactly at 422, and the right-hand boxes at x
// 480, 185 wide, end at 665, 8 short of the edge.
constexpr int kClientWidth = 673;
constexpr int kClientHeight = 422;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Returns the widget with its own type, so creating, naming and placing it fit in one expression.
// The coordinates are relative to the widget's parent.
template <typename T>
T* Place(T* widget, const char* name, int x, int y, int w, int h) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

// The size comes from the text in the font inherited from `parent`, so that font must be set
// before this is called.
QLabel* AddLabel(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->adjustSize();
  label->move(x, y);
  return label;
}

// The colour is opaque whatever the top byte holds, because fromRgb ignores alpha.
QColor Rgb(std::uint32_t rgb) { return QColor::fromRgb(rgb); }

/// Whether a text shows whole in the field: its width inside the frame and the field's margins.
ReadoutFits FitsIn(const QLineEdit& edit) {
  // Captures the field by reference and measures at each call, so the test follows the field's
  // current font and style but must not outlive the field.
  return [&edit](const std::string& text) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    option.state |= QStyle::State_Sunken;
    const QRect inside = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    // QLineEdit keeps two pixels free on either side of its text.
    const int room = inside.width() - margins.left() - margins.right() - 4;
    // A contents width of 109 without text margins leaves 109 - 4 = 105 pixels: a text 105 wide
    // still fits, one of 106 does not.
    return edit.fontMetrics().horizontalAdvance(Text(text)) <= room;
  };
}

}  // namespace

// `tools_` receives this window as its drawing surface while image1_ is still null, so no surface
// call that touches the widget may come before BuildControls has run.
TForm1::TForm1(TField& field, WindowDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      field_(field),
      dialogs_(dialogs),
      picture_(NewPicture()),
      tools_(field.Position, static_cast<PictureSurface&>(*this)),
      loadedGlyph_(LoadedSlotGlyph()),
      freeGlyph_(FreeSlotGlyph()),
      follower_(field) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Осцилограф"));
  QIcon icon;
  for (const int size : {16, 32, 48, 64})
    icon.addPixmap(QPixmap::fromImage(OscilloscopeIcon(size)));
  setWindowIcon(icon);
  setAcceptDrops(true);
  // Set before any control exists: children inherit this font, and AddLabel measures its texts
  // with it.
  QFont font = WindowFont();
  font.setStretch(QFont::SemiCondensed);
  setFont(font);

  auto* client = new QWidget(this);
  client_ = client;
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);
  BuildControls(client);
  BuildMenus();
  SetUpFollowing();
  // Needs n3_, which BuildMenus creates, because the path check enables or disables that item
  // straight away.
  SetGeneratorPath(widgets::ProgramFolder() + "/" + kGeneratorFileName);
  // The size hint takes in the menu bar and the fixed client area, so this waits until both are
  // there.
  setFixedSize(sizeHint());
  // Centres the window in the part of the screen that panels leave free. With 1920 free pixels
  // from x 0 the centre is 959; a window 673 wide has its centre at 336, so it goes to x 623.
  // Without a screen the position is left to the system.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  // FormCreate: AppHint becomes the application's hint handler.
  qApp->installEventFilter(this);
}

TForm1::~TForm1() = default;

// Each control gets a Qt parent, which deletes it; the member pointers only refer to them.
// AppHint, ReScale and the slot callbacks use these pointers unchecked, so this must run before
// any of them.
void TForm1::BuildControls(QWidget* client) {
  auto* panel1 = Place(new QFrame(client), "Panel1", 8, 8, 465, 385);
  panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  image1_ =
      Place(new PictureBox(picture_, *this, panel1), "Image1", 2, 2, kPictureWidth, kPictureHeight);

  statusBar1_ = Place(new QLabel(QStringLiteral("Подсказка..."), client), "StatusBar1", 0, 403,
                      kClientWidth, 19);
  statusBar1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  statusBar1_->setIndent(2);

  // The readouts.
  auto* groupBox1 =
      Place(new QGroupBox(QStringLiteral("На экране:"), client), "GroupBox1", 480, 3, 185, 96);
  AddLabel(groupBox1, "Label2", "по Оси X:", 8, 21);
  AddLabel(groupBox1, "Label1", "по Оси Y:", 8, 45);
  AddLabel(groupBox1, "Label3", "Курсор:", 8, 68);
  edit1_ = Place(new QLineEdit(Text(kInitialWidthReadout), groupBox1), "Edit1", 64, 18, 113, 21);
  edit1_->setStatusTip(QStringLiteral("Длина экрана в секундах"));
  {
    QPalette palette = edit1_->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit1_->setPalette(palette);
  }
  edit2_ = Place(new QLineEdit(Text(kInitialHeightReadout), groupBox1), "Edit2", 64, 42, 113, 21);
  edit2_->setStatusTip(QStringLiteral("Высота экрана в условных еденицах"));
  edit11_ = Place(new QLineEdit(Text(kInitialCursorReadout), groupBox1), "Edit11", 64, 66, 113, 21);
  edit11_->setStatusTip(QStringLiteral("Положение курсора"));
  // Setting a text leaves the cursor at its end, and a long text would then show its tail;
  // position 0 shows its beginning.
  for (QLineEdit* edit : {edit1_, edit2_, edit11_}) edit->setCursorPosition(0);

  // The legend: colour box, name and menu button of every slot.
  auto* groupBox2 =
      Place(new QGroupBox(QStringLiteral("Легенда:"), client), "GroupBox2", 480, 104, 185, 153);
  // Slots count from 1, so element 0 of slotLabels_ and slotButtons_ stays null. Rows are 16
  // pixels apart: slot 1 is at y 16, slot 8 at 16 + 16 * 7 = 128.
  for (int k = 1; k <= kSlotCount; ++k) {
    const int y = 16 + 16 * (k - 1);
    // Gives Edit3 to Edit10 for the eight slots, between the readouts' Edit1 and Edit2 and their
    // Edit11.
    const QByteArray editName = "Edit" + QByteArray::number(k + 2);
    auto* box = Place(new QLineEdit(groupBox2), editName.constData(), 8, y, 17, 17);
    box->setEnabled(false);
    QPalette palette = box->palette();
    // The box is disabled, so the Disabled group is the one that shows; setting the active colours
    // alone would leave it in the style's grey.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      palette.setColor(group, QPalette::Base, Rgb(SlotColour(k)));
    }
    box->setPalette(palette);

    const QByteArray labelName = "Label" + QByteArray::number(k + 3);
    auto* label = Place(new QLabel(groupBox2), labelName.constData(), 32, y, 121, 13);
    // The legend text is shown literally; by default a label would interpret text that looks like
    // markup.
    label->setTextFormat(Qt::PlainText);
    slotLabels_[k] = label;

    // Slot 1 has SpeedButton10 and slots 2 to 8 have SpeedButton12 to SpeedButton18, because
    // SpeedButton11 is the centring tool below.
    const QByteArray buttonName = "SpeedButton" + QByteArray::number(k == 1 ? 10 : k + 10);
    // The first button is 15 high from y 16 and covers rows 16 to 30; the others are 17 high from
    // y 30 in steps of 16, so neighbours share one border row.
    auto* button = k == 1
                       ? Place(new QToolButton(groupBox2), buttonName.constData(), 160, 16, 17, 15)
                       : Place(new QToolButton(groupBox2), buttonName.constData(), 160,
                               30 + 16 * (k - 2), 17, 17);
    button->setStatusTip(QStringLiteral("Операции с этой ячейкой"));
    button->setIcon(QIcon(freeGlyph_));
    button->setIconSize(QSize(9, 9));
    // `k` is captured by value, since the loop variable is gone by the time of a click.
    connect(button, &QToolButton::clicked, this, [this, k] { SlotButtonClick(k); });
    slotButtons_[k] = button;
  }

  // The tools.
  auto* groupBox3 =
      Place(new QGroupBox(QStringLiteral("Инструменты:"), client), "GroupBox3", 480, 264, 185, 113);
  auto* bevel2 = Place(new QFrame(groupBox3), "Bevel2", 72, 16, 81, 89);
  bevel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
  struct ToolButton {
    const char* name;
    int x, y;
    ToolPicture picture;
    const char* hint;
    void (PictureTools::*action)();
  };
  const ToolButton buttons[] = {
      {"SpeedButton1", 8, 16, ToolPicture::ZoomIn, "Увеличить изображение в два раза...",
       &PictureTools::ArmZoomIn},
      {"SpeedButton2", 8, 48, ToolPicture::ZoomOut, "Уменьшить изображение в два раза...",
       &PictureTools::ArmZoomOut},
      {"SpeedButton3", 8, 80, ToolPicture::Restore, "Восстановить начальный масштаб...",
       &PictureTools::Restore},
      {"SpeedButton4", 40, 16, ToolPicture::RectZoom, "Произвольно увеличить изображение...",
       &PictureTools::ArmRect},
      {"SpeedButton5", 40, 80, ToolPicture::Cancel, "Отмена текущего действия...",
       &PictureTools::Cancel},
      {"SpeedButton6", 100, 22, ToolPicture::Up, "Перемещение изображения строго вверх...",
       &PictureTools::ShiftUp},
      {"SpeedButton7", 74, 48, ToolPicture::Left, "Перемещение изображения строго влево...",
       &PictureTools::ShiftLeft},
      {"SpeedButton8", 100, 74, ToolPicture::Down, "Перемещение изображения строго вниз...",
       &PictureTools::ShiftDown},
      {"SpeedButton9", 126, 48, ToolPicture::Right, "Перемещение изображения строго вправо...",
       &PictureTools::ShiftRight},
      {"SpeedButton11", 100, 48, ToolPicture::Centre,
       "Центрирование по центру (не изменяя масштаба)...", &PictureTools::Centre},
  };
  for (const ToolButton& b : buttons) {
    auto* button = Place(new QToolButton(groupBox3), b.name, b.x, b.y, 25, 25);
    button->setIcon(ToolIcon(b.picture));
    button->setIconSize(QSize(19, 19));
    button->setStatusTip(QString::fromUtf8(b.hint));
    // Copied out of the table because the table is local to this method, while the click comes
    // long after it has returned.
    const auto action = b.action;
    connect(button, &QToolButton::clicked, this, [this, action] { (tools_.*action)(); });
  }
  // Only the zoom-in button shows its hint as a tooltip too.
  groupBox3->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))
      ->setToolTip(QStringLiteral("Увеличить изображение в два раза..."));

  auto* image2 = Place(new QLabel(groupBox3), "Image2", 80, 24, 9, 9);
  image2->setPixmap(loadedGlyph_);
  image2->hide();
  auto* image3 = Place(new QLabel(groupBox3), "Image3", 136, 24, 9, 9);
  image3->setPixmap(freeGlyph_);
  image3->hide();

  progressBar1_ = Place(new QProgressBar(client), "ProgressBar1", 480, 378, 185, 14);
  progressBar1_->setRange(0, 100);
  progressBar1_->setValue(0);
  progressBar1_->setTextVisible(false);
  progressBar1_->setStatusTip(QStringLiteral("Индикатор прогресса..."));
  // The sink refers to the bar. As a member it is destroyed before the base class deletes the
  // child widgets, so it never outlives the bar.
  progress_ = std::make_unique<ProgressBarSink>(*progressBar1_);
}

// Creates the main menu and the slot menu and connects their items. Items whose state changes
// later are kept in members; the others are reached only through their connections or object
// names.
void TForm1::BuildMenus() {
  QMenuBar* mainMenu1 = menuBar();
  mainMenu1->setObjectName(QStringLiteral("MainMenu1"));

  auto item = [](QMenu* menu, const char* name, const char* caption, const char* hint) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    if (hint != nullptr) action->setStatusTip(QString::fromUtf8(hint));
    return action;
  };
  auto submenu = [mainMenu1](const char* name, const char* caption, const char* hint) {
    QMenu* menu = mainMenu1->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item"));
    if (hint != nullptr) menu->menuAction()->setStatusTip(QString::fromUtf8(hint));
    return menu;
  };

  QMenu* n1 = submenu("N1", "&Файл", "Операции с файлами");
  QAction* n2 = item(n1, "N2", "&Открыть", "Открыть новый файл в свободную ячейку...");
  n2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  // The handler gets the item itself and reads a slot number from its data. This item carries
  // none, which reads as 0, meaning no particular slot; N7 below works the same way.
  connect(n2, &QAction::triggered, this, [this, n2] { N2Click(n2); });
  n3_ = item(n1, "N3", "&Сгенерировать", "Вызвать \"Генератор\", лежащий рядом с осциллографом...");
  connect(n3_, &QAction::triggered, this, &TForm1::N3Click);
  // The program file may appear or vanish while the window is open, so the item's state is brought
  // up to date each time the menu opens.
  connect(n1, &QMenu::aboutToShow, this, &TForm1::CheckGenerator);
  QAction* n7 = item(n1, "N7", "&Закрыть", "Закрыть последнюю функцию...");
  connect(n7, &QAction::triggered, this, [this, n7] { N7Click(n7); });
  QAction* n4 = item(n1, "N4", "&Сохранить", "Сохранить изображение в файл PNG, SVG или PDF...");
  connect(n4, &QAction::triggered, this, &TForm1::N4Click);
  QAction* n34 = item(n1, "N34", "Печать...", "Напечатать изображение с легендой...");
  n34->setShortcut(QKeySequence::Print);
  connect(n34, &QAction::triggered, this, &TForm1::N34Click);
  n1->addSeparator()->setObjectName(QStringLiteral("N5"));
  QAction* n6 = item(n1, "N6", "Выход", "Выйти из программы");
  connect(n6, &QAction::triggered, this, &TForm1::N6Click);

  QMenu* n8 = submenu("N8", "&Вид", nullptr);
  n30_ = item(n8, "N30", "Следить за файлами",
              "Перечитывать функцию, как только её файл заменён или дописан...");
  n30_->setCheckable(true);
  // Checked before the connection is made, so the initial state does not call N30Click while the
  // window is still being built.
  n30_->setChecked(true);
  connect(n30_, &QAction::toggled, this, &TForm1::N30Click);
  QMenu* n11 = submenu("N11", "&Операции", nullptr);
  QMenu* n12 = submenu("N12", "&Помощь", nullptr);
  QAction* n40 = item(n12, "N40", "Руководство", "Открыть руководство пользователя в браузере...");
  n40->setShortcut(QKeySequence::HelpContents);
  connect(n40, &QAction::triggered, this, &TForm1::N40Click);

  // One menu for all the slots: its handlers take the slot from currentSlot_.
  popupMenu1_ = new QMenu(this);
  popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
  n13_ = item(popupMenu1_, "N13", "Открыть", "Считать функцию в эту ячейку");
  connect(n13_, &QAction::triggered, this, &TForm1::N13Click);
  n14_ = item(popupMenu1_, "N14", "Закрыть", "Очистить эту ячейку");
  connect(n14_, &QAction::triggered, this, &TForm1::N14Click);
  popupMenu1_->addSeparator()->setObjectName(QStringLiteral("N21"));
  n20_ =
      item(popupMenu1_, "N20", "в Окно...", "Вывести данную функцию на экран наилучшим образом...");
  connect(n20_, &QAction::triggered, this, &TForm1::N20Click);
  n22_ = item(popupMenu1_, "N22", "Информация", "Получить информацию о функции");
  connect(n22_, &QAction::triggered, this, &TForm1::N22Click);
  // Runs once popupMenu1_ exists, because the slot menu's save item is among the things it adds.
  BuildMeasures(n8, n11, n12);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // AppHint: the hint of the control or menu item under the mouse goes to the status bar.
  if (event->type() == QEvent::StatusTip) AppHint(static_cast<QStatusTipEvent*>(event)->tip());
  // The hint event is not consumed here; it goes on to its receiver like every other event the
  // application filter sees.
  return QMainWindow::eventFilter(watched, event);
}

// An unchanged hint costs no repaint. The immediate repaint shows a new one even if a long
// operation starts before the event loop paints again.
void TForm1::AppHint(const QString& hint) {
  if (statusBar1_->text() == hint) return;
  statusBar1_->setText(hint);
  statusBar1_->repaint();
}

// Call this after the store or the view has changed, since the image, the readouts and the cursor
// panel are all derived from them. Running out of memory is reported here and does not reach the
// caller; the readouts are still refreshed.
void TForm1::ReScale() {
  // The drawing leaves the bottom row alone; the window clears all of it, so no trace point of
  // an earlier view stays there and the picture is the one a fresh image gets.
  try {
    picture_.fill(Qt::white);
    RedrawAll(field_, picture_, progress_.get());
  } catch (const std::bad_alloc&) {
    // The signals and the view are as they were; the picture keeps what was drawn of it.
    progress_->SetProgress(0);
    dialogs_.ShowError(signalfile::kOutOfMemoryRedraw);
  }
  // The fill has wiped any mark the tools had drawn into the image, so they must be told, or they
  // would go on treating it as present.
  tools_.PictureCleared();
  image1_->update();
  edit1_->setText(Text(WidthReadout(field_.Position, FitsIn(*edit1_))));
  edit1_->setCursorPosition(0);
  edit2_->setText(Text(HeightReadout(field_.Position, FitsIn(*edit2_))));
  edit2_->setCursorPosition(0);
  UpdateCursorPanel();
}

// The form without a modifier is a press without Shift.
void TForm1::Image1MouseDown(int x, int y) { Image1MouseDown(x, y, false); }

void TForm1::Image1MouseMove(int x, int y) { tools_.MouseMove(x, y); }

// A slot number in the sender's data opens one file into that slot; a null sender or missing data
// gives 0 and takes the path for several files. In the first case the store calls back into this
// window for the file choice and the legend, and the picture is redrawn only if it returns true.
void TForm1::N2Click(QAction* sender) {
  const int slot = sender != nullptr ? sender->data().toInt() : 0;
  if (slot != 0) {
    if (field_.OpenSignal(slot, *this, progress_.get())) ReScale();
    return;
  }
  // The main menu's "&Открыть" takes several files at once, opened as `vizor FILE...` opens them.
  if (field_.FirstFreeSlot() == 0) {
    dialogs_.ShowError(kNoFreeSlot);
    return;
  }
  const std::vector<std::string> files = dialogs_.ChooseSignalFiles();
  if (!files.empty()) OpenFiles(files);
}

// Slot 0 leaves the choice to the store, which returns the slot it closed, or 0 when there is
// nothing to update. The legend row is cleared after the store has let the signal go, because the
// file watch is then rebuilt from the slots still loaded.
void TForm1::N7Click(QAction* sender) {
  const int slot = field_.CloseSignal(sender != nullptr ? sender->data().toInt() : 0);
  if (slot == 0) return;
  SlotCleared(slot);
  ReScale();
}

// Writes the slot into the item at each click and reuses the main menu's handler: with slot 3
// current, N2Click reads 3 and opens into slot 3.
void TForm1::N13Click() {
  n13_->setData(currentSlot_);
  N2Click(n13_);
}

void TForm1::N14Click() {
  n14_->setData(currentSlot_);
  N7Click(n14_);
}

void TForm1::N20Click() {
  field_.FitToFunction(currentSlot_);
  ReScale();
}

// An empty slot yields a null function and no dialog. Both the texts and the statistics use the
// window's decimal separator, so the numbers in the dialog agree.
void TForm1::N22Click() {
  if (const TFunction* function = field_.Function(currentSlot_)) {
    SignalInfoTexts info = SignalInfo(*function, decimalSeparator_);
    info.Statistics = StatisticsRows(Statistics(*function), decimalSeparator_);
    dialogs_.ShowSignalInfo(info);
  }
}

// By default, closing a window ends the event loop only when it is the last one, so quit()
// follows.
void TForm1::N6Click() {
  close();
  QCoreApplication::quit();
}

// An empty string means the manual was opened; otherwise it is the message to show.
void TForm1::N40Click() {
  const std::string refusal = widgets::OpenManual(widgets::ProgramFolder());
  if (!refusal.empty()) dialogs_.ShowError(refusal);
}

void TForm1::SetGeneratorPath(std::string path) {
  generatorPath_ = std::move(path);
  CheckGenerator();
}

void TForm1::CheckGenerator() { n3_->setEnabled(widgets::IsProgramFile(generatorPath_)); }

// Looks for the file again, because it may have gone since the menu opened. A missing file ends
// the call silently; only a failed start brings up the error dialog.
void TForm1::N3Click() {
  CheckGenerator();
  if (!n3_->isEnabled()) return;
  if (!dialogs_.StartProgram(generatorPath_, widgets::CurrentFolder()))
    dialogs_.ShowError(kGeneratorStartFailure);
}

void TForm1::N4Click() {
  const std::optional<std::string> path = dialogs_.ChoosePictureFile();
  if (!path) return;
  // Drawn afresh, as vizor-render draws it: no rubber band or tool mark goes into the file.
  const signalfile::IoResult written = WritePicture(field_, *path);
  if (!written) dialogs_.ShowError(written.message);
}

// `slot` must be from 1 to kSlotCount, as it indexes slotButtons_ directly. It is stored before
// the menu opens because the menu's handlers act on currentSlot_. Opening is offered only for an
// empty slot, the other actions only for a loaded one.
void TForm1::SlotButtonClick(int slot) {
  currentSlot_ = slot;
  const bool loaded = field_.Loaded(slot);
  n13_->setEnabled(!loaded);
  n14_->setEnabled(loaded);
  n20_->setEnabled(loaded);
  n22_->setEnabled(loaded);
  n33_->setEnabled(loaded);
  // The menu opens at the legend button, its right edge 5 pixels in from the button's corner.
  const QToolButton* button = slotButtons_[slot];
  dialogs_.PopUpMenu(*popupMenu1_, button->mapToGlobal(QPoint(5, 5)));
}

// Changes the image itself, not just the screen, so the mark stays until it is taken back or
// ReScale refills the image.
void TForm1::InvertRect(const TPixelRect& rect) {
  InvertFocusRect(picture_, rect);
  image1_->update();
}

// Points outside the image are dropped, so callers need not clip. The alpha byte is forced to
// opaque: 0x00FF0000 is stored as 0xFFFF0000. Because update() only queues a paint, a run of
// pixels costs one paint, not one each.
void TForm1::SetPixel(std::int32_t x, std::int32_t y, std::uint32_t rgb) {
  if (!picture_.valid(x, y)) return;
  picture_.setPixel(x, y, 0xFF000000u | rgb);
  image1_->update();
}

// Paints before returning, unlike update(), so a caller can show a step while it is still busy.
void TForm1::RefreshImage() { image1_->repaint(); }

QWidget* TForm1::PictureWidget() const { return image1_; }

void TForm1::RefreshWindow() { repaint(); }

void TForm1::SetCrossCursor(bool cross) {
  image1_->setCursor(cross ? Qt::CrossCursor : Qt::ArrowCursor);
}

void TForm1::ShowCursorReadout(const std::string& text) {
  edit11_->setText(Text(text));
  edit11_->setCursorPosition(0);
  edit11_->repaint();
}

std::optional<std::string> TForm1::ChooseSignalFile() { return dialogs_.ChooseSignalFile(); }

// Called back by the store once a slot has its signal. A number outside 1 to kSlotCount is
// ignored, since it has no legend row.
void TForm1::SlotLoaded(int slot, const std::string& legendText) {
  if (slot < 1 || slot > kSlotCount) return;
  QLabel* label = slotLabels_[slot];
  label->setText(Text(legendText));
  // A name cut short by the label shows whole as its hint.
  const bool cut =
      label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width();
  // The label is 121 pixels wide: a name of 130 gets the hint, one of 121 does not. The empty
  // string removes a hint left by an earlier, longer name.
  label->setToolTip(cut ? label->text() : QString());
  slotButtons_[slot]->setIcon(QIcon(loadedGlyph_));
  // The set of loaded slots has changed, so the watched files and the measures' menu items are
  // brought into line with it; SlotCleared ends the same way.
  WatchSlotFiles();
  UpdateMeasureItems();
}

// Undoes what SlotLoaded showed, including the tooltip, which would otherwise still name the
// closed signal.
void TForm1::SlotCleared(int slot) {
  if (slot < 1 || slot > kSlotCount) return;
  slotLabels_[slot]->clear();
  slotLabels_[slot]->setToolTip(QString());
  slotButtons_[slot]->setIcon(QIcon(freeGlyph_));
  WatchSlotFiles();
  UpdateMeasureItems();
}

bool TForm1::AskRescale() { return dialogs_.AskRescale(); }

}  // namespace vizor
