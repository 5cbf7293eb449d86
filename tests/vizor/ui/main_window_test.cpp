// The oscilloscope window driven through its real widgets, offscreen.
#include "vizor/ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "tests/support/process.h"
#include "tests/support/scripted_window_dialogs.h"
#include "tests/support/temp_dir.h"
#include "vizor/drawing/picture.h"

namespace {

using testsupport::Le16;
using testsupport::LeFloat;

// Fills a fixed-width text field of the file header with trailing spaces. The text must be no
// longer than the width: the subtraction is unsigned, so a longer text would ask for a huge string
// and throw.
std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// A binary one-variable signal of three samples at 4 Hz from 0.
std::string SineFile() {
  // The texts take 20 + 40 + 40 = 100 bytes; then come the 16-bit rate 4, a zero byte, the start
  // time 0 and the samples 0, 0.5 and -0.5, which makes 119 bytes. Later expectations follow from
  // these numbers: the samples span (3 - 1) / 4 = 0.5 s in time and 0.5 - (-0.5) = 1 in value.
  return Padded("sine", 20) + Padded("Sin(t)", 40) + std::string(40, ' ') + Le16(4) +
         std::string(1, '\0') + LeFloat(0.0f) + LeFloat(0.0f) + LeFloat(0.5f) + LeFloat(-0.5f);
}

// Gives each test a fresh window wired to scripted dialogs. A test queues the answers first, acts
// on widgets found by their object names, then checks the widgets, the field and what the dialogs
// recorded.
class TForm1Test : public ::testing::Test {
 protected:
  // The window works on the same field and dialogs that the tests hold, so a test can read the
  // state directly or change it without going through a widget.
  TForm1Test() : field(dialogs), form(std::make_unique<vizor::TForm1>(field, dialogs)) {}

  // Searches the form's children at any depth by type and object name. EXPECT is used because
  // gtest's ASSERT macros do a bare return, which a function returning a pointer cannot contain; a
  // wrong name is logged before the null result goes back.
  template <typename T>
  T* Find(const char* name) {
    T* widget = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QString Text(const char* edit) { return Find<QLineEdit>(edit)->text(); }
  void Click(const char* button) { Find<QToolButton>(button)->click(); }
  // A move is sent with no button held, a press with the left one. sendEvent delivers at once, so
  // the handler has finished and the readouts can be checked as soon as this returns.
  void Mouse(QEvent::Type type, int x, int y) {
    QWidget* image = Find<QWidget>("Image1");
    const QPointF at(x, y);
    QMouseEvent event(type, at, image->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(image, &event);
  }
  void Trigger(const char* action) { Find<QAction>(action)->trigger(); }
  // Only writes the file and queues its path for the open dialog. Nothing is loaded until the test
  // triggers an opening.
  std::string LoadSine(const char* name) {
    const std::string path = dir.File(name);
    testsupport::WriteFileBytes(path, SineFile());
    dialogs.paths.push_back(path);
    return path;
  }

  // The order of these members matters: the field is built on the dialogs and the form on both.
  // Members are constructed from the top down and destroyed from the bottom up, so the form goes
  // before the objects it was given.
  testsupport::TempDir dir;
  vizortest::ScriptedWindowDialogs dialogs;
  vizor::TField field;
  std::unique_ptr<vizor::TForm1> form;
};

TEST_F(TForm1Test, StartsWithInitialReadoutsAndAnEmptyPicture) {
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Осцилограф"));
  EXPECT_EQ(Text("Edit1"), QStringLiteral("1.0 (секунды)"));
  EXPECT_EQ(Text("Edit2"), QStringLiteral("1.0 (усл.ед.)"));
  EXPECT_EQ(Text("Edit11"), QStringLiteral("(0,0)"));
  EXPECT_EQ(Find<QLabel>("StatusBar1")->text(), QStringLiteral("Подсказка..."));
  // The picture has 381 rows, so its last row is 380. QImage equality takes the pixel format into
  // account, hence the explicit RGB32.
  QImage blank(460, 381, QImage::Format_RGB32);
  blank.fill(Qt::white);
  EXPECT_TRUE(form->Picture() == blank);
  EXPECT_EQ(Find<QWidget>("Image1")->size(), QSize(460, 381));
  EXPECT_EQ(Find<QWidget>("GroupBox3")->geometry(), QRect(480, 264, 185, 113));
  EXPECT_EQ(Find<QWidget>("SpeedButton11")->geometry(), QRect(100, 48, 25, 25));
  EXPECT_EQ(Find<QWidget>("SpeedButton10")->geometry(), QRect(160, 16, 17, 15));
  EXPECT_EQ(Find<QWidget>("SpeedButton18")->geometry(), QRect(160, 126, 17, 17));
}

TEST_F(TForm1Test, RestoreDrawsThePictureAndShowsTheWindowSize) {
  // The starting view runs from -20 to 440 in time and from 190 down to -190 in value, one unit a
  // pixel. Time 0 is therefore column 20 and value 0 is row 190, which is where the two axes are
  // probed below.
  Click("SpeedButton3");
  EXPECT_EQ(Text("Edit1"), QStringLiteral("460.0000 (секунды)"));
  EXPECT_EQ(Text("Edit2"), QStringLiteral("380.0000 (усл.ед)"));
  EXPECT_EQ(form->Picture().pixel(20, 100), 0xFF000000u);   // the value axis
  EXPECT_EQ(form->Picture().pixel(300, 190), 0xFF000000u);  // the time axis
}

TEST_F(TForm1Test, SizeReadoutsAreShortenedToFitTheirFields) {
  const struct {
    double left, top, right, bottom;
    const char* width;
    const char* height;
  } cases[] = {
      {0, 1, 235520, 0, "235520.", "1.0"},
      {-20, 190, 440, -190, "460.0000 (секунды)", "380.0000 (усл.ед)"},
      {0, 150000, 1, -150000, "1.0", "300000."},
  };
  for (const auto& c : cases) {
    // The view is changed on the field itself, so the readouts follow only after ReScale. The
    // arguments are left, top, right, bottom, with the top above the bottom in value: 150000 and
    // -150000 make a height of 300000.
    ASSERT_TRUE(field.Position.SetWindow(c.left, c.top, c.right, c.bottom));
    form->ReScale();
    for (const char* name : {"Edit1", "Edit2"}) {
      auto* edit = Find<QLineEdit>(name);
      const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
      // The text has to fit inside the frame on both sides with 4 pixels more to spare. It is
      // measured in the field's own font, so the check holds for whatever font the platform
      // supplies.
      const int room = edit->width() - 2 * frame - 4;
      EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), room)
          << edit->text().toStdString();
    }
    // Only the beginning is compared, because how much of the text after it fits depends on the
    // font. The digits before the point must survive in every case.
    EXPECT_TRUE(Text("Edit1").startsWith(QString::fromUtf8(c.width)))
        << Text("Edit1").toStdString();
    EXPECT_TRUE(Text("Edit2").startsWith(QString::fromUtf8(c.height)))
        << Text("Edit2").toStdString();
  }
}

TEST_F(TForm1Test, CursorReadoutShowsSignalCoordinates) {
  // The two points check the mapping at the origin and at the corner: column 20, row 190 is (0,
  // 0), and the top left pixel gives the view's own left and top. A new window has this view
  // before any button is clicked.
  Mouse(QEvent::MouseMove, 20, 190);
  EXPECT_EQ(Text("Edit11"), QStringLiteral("(0.00,0.00)"));
  Mouse(QEvent::MouseMove, 0, 0);
  EXPECT_EQ(Text("Edit11"), QStringLiteral("(-20.00,190.00)"));
}

TEST_F(TForm1Test, SlotMenuOffersOpenForAFreeSlotAndTheRestForALoadedOne) {
  LoadSine("sine.dbn");
  // The choice is queued before the click, since the menu is asked and its item carried out within
  // the click.
  dialogs.menuChoices = {"N13"};
  Click("SpeedButton12");  // slot 2
  ASSERT_EQ(dialogs.menus.size(), 1u);
  // A recorded menu maps each item's name to whether it was offered. For an empty slot that is
  // N13, which opens a file, and N21; the second menu below shows the reverse for N13 once the
  // slot is loaded.
  EXPECT_EQ(dialogs.menus[0], (std::map<std::string, bool>{{"N13", true},
                                                           {"N14", false},
                                                           {"N20", false},
                                                           {"N21", true},
                                                           {"N22", false},
                                                           {"N33", false}}));
  ASSERT_TRUE(field.Loaded(2));
  EXPECT_FALSE(field.Loaded(1));
  EXPECT_EQ(Find<QLabel>("Label5")->text(), QStringLiteral("sine                "));
  EXPECT_EQ(Find<QLabel>("Label5")->textFormat(), Qt::PlainText);  // a remark is never markup
  // The question is asked once although no answer is queued, and the view stays 460 wide: loading
  // alone does not refit it.
  EXPECT_EQ(dialogs.rescaleQuestions, 1);
  EXPECT_EQ(Text("Edit1"), QStringLiteral("460.0000 (секунды)"));

  dialogs.menuChoices = {"N22"};
  Click("SpeedButton12");
  EXPECT_EQ(dialogs.menus[1], (std::map<std::string, bool>{{"N13", false},
                                                           {"N14", true},
                                                           {"N20", true},
                                                           {"N21", true},
                                                           {"N22", true},
                                                           {"N33", true}}));
  ASSERT_EQ(dialogs.infos.size(), 1u);
  // The duration counts samples, 3 / 4 Hz = 0.75 s, while a fitted view spans the first sample to
  // the last, 2 / 4 Hz = 0.5 s. The two numbers differ by one sample period on purpose of the
  // checks here and below.
  EXPECT_EQ(dialogs.infos[0].Duration, "0.75000 (в секундах)");
  EXPECT_EQ(dialogs.infos[0].Color, 0x008000u);

  dialogs.menuChoices = {"N20"};
  Click("SpeedButton12");
  // N20 fits the view to this slot: 0.5 s wide and 1 high, from the samples 0.5 and -0.5.
  EXPECT_EQ(Text("Edit1"), QStringLiteral("0.5000 (секунды)"));
  EXPECT_EQ(Text("Edit2"), QStringLiteral("1.0000 (усл.ед)"));

  dialogs.menuChoices = {"N14"};
  Click("SpeedButton12");
  // Closing must clear the legend together with the slot.
  EXPECT_FALSE(field.Loaded(2));
  EXPECT_TRUE(Find<QLabel>("Label5")->text().isEmpty());
  EXPECT_TRUE(dialogs.errors.empty());
}

// The watch file of a one-watch scheme run from 0 to 1 with the display step 0,1: the remark is
// the block name "№ 2" in Windows-1251, the samples those of an integrated sine.
TEST_F(TForm1Test, WorkbenchWatchFileIsFittedAndRead) {
  // Eleven samples at 10 Hz cover 0 to 1 s. The first is the greatest and the last the least, so a
  // fitted view has its top at 0 and its bottom near -0.4639.
  const float samples[] = {0.0f,           -0.00549495965f, -0.0209266022f, -0.0461407416f,
                           -0.0808854327f, -0.124813527f,   -0.177486107f,  -0.238376871f,
                           -0.306877434f,  -0.382303387f,   -0.463901043f};
  std::string bytes =
      Padded("\xB9 2", 20) + std::string(80, ' ') + Le16(10) + std::string(1, '\0') + LeFloat(0.0f);
  for (float sample : samples) bytes += LeFloat(sample);
  // 20 + 80 + 2 + 1 + 4 + 11 * 4 = 151. The test stops here if the hand-built layout is off,
  // before the window reads it.
  ASSERT_EQ(bytes.size(), 151u);
  const std::string path = dir.File("lab-1.dbn");
  testsupport::WriteFileBytes(path, bytes);
  dialogs.paths.push_back(path);
  dialogs.rescaleAnswers = {true};

  Trigger("N2");
  ASSERT_TRUE(field.Loaded(1));
  // The byte B9 has to arrive as the single character "№". The name is then three characters long,
  // and 17 spaces fill the 20 of the field.
  EXPECT_EQ(Find<QLabel>("Label4")->text(), QStringLiteral("№ 2") + QString(17, QLatin1Char(' ')));
  EXPECT_EQ(Text("Edit1"), QStringLiteral("1.0000 (секунды)"));
  EXPECT_EQ(Text("Edit2"), QStringLiteral("0.4639 (усл.ед)"));
  EXPECT_EQ(form->Picture().pixel(0, 0), 0xFF800000u);  // the first sample, in slot 1's maroon
  Mouse(QEvent::MouseMove, 20, 190);
  // Column 20 of 460 is 20 / 460 = 0.043 s, and row 190 is halfway down the 380 row steps, -0.4639
  // / 2 = -0.232.
  EXPECT_EQ(Text("Edit11"), QStringLiteral("(0.04,-0.23)"));

  dialogs.menuChoices = {"N22"};
  Click("SpeedButton10");
  ASSERT_EQ(dialogs.infos.size(), 1u);
  EXPECT_EQ(dialogs.infos[0].Remark, "№ 2                 ");
  EXPECT_EQ(dialogs.infos[0].Freq, "10.0");
  // 11 samples / 10 Hz = 1.1 s, against the fitted width of 1 s between the first and last sample.
  EXPECT_EQ(dialogs.infos[0].Duration, "1.10000 (в секундах)");
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(TForm1Test, ARedrawLeavesNothingOfTheLastViewOnTheBottomRow) {
  // Four samples at 4 Hz whose minimum -0.5 lies between its neighbours.
  const std::string path = dir.File("dip.dbn");
  testsupport::WriteFileBytes(path, Padded("dip", 20) + std::string(80, ' ') + Le16(4) +
                                        std::string(1, '\0') + LeFloat(0.0f) + LeFloat(0.0f) +
                                        LeFloat(-0.5f) + LeFloat(0.5f) + LeFloat(0.0f));
  dialogs.paths.push_back(path);
  dialogs.rescaleAnswers = {true};
  Trigger("N2");  // fitted: the minimum lands on the bottom row 380
  // Compares whole pixels, alpha included, along the last row and stops at the first one that is
  // not white.
  const auto bottomRowIsWhite = [&] {
    for (int x = 0; x < vizor::kPictureWidth; ++x) {
      if (form->Picture().pixel(x, 380) != 0xFFFFFFFFu) return false;
    }
    return true;
  };
  // Proves that the trace did reach the bottom row. Without this the check after the redraw could
  // pass with nothing ever drawn there.
  ASSERT_FALSE(bottomRowIsWhite());
  Click("SpeedButton3");  // the starting view: no trace point on row 380
  // The same field drawn on a new picture cannot hold anything of an earlier view, so equality
  // with it shows that the window's reused picture was cleared completely.
  QImage fresh = vizor::NewPicture();
  vizor::RedrawAll(field, fresh, nullptr);
  EXPECT_TRUE(bottomRowIsWhite());
  EXPECT_TRUE(form->Picture() == fresh);
}

TEST_F(TForm1Test, MainMenuOpensIntoTheFirstFreeSlotAndClosesTheLast) {
  LoadSine("a.dbn");
  LoadSine("b.dbn");
  // One answer is used for each opening: the first signal refits the view, the second leaves it as
  // it is.
  dialogs.rescaleAnswers = {true, false};
  Trigger("N2");
  Trigger("N2");
  EXPECT_TRUE(field.Loaded(1));
  EXPECT_TRUE(field.Loaded(2));
  EXPECT_EQ(Text("Edit1"), QStringLiteral("0.5000 (секунды)"));  // fitted to the first
  Trigger("N7");
  EXPECT_TRUE(field.Loaded(1));
  EXPECT_FALSE(field.Loaded(2));
  // Slot 2 is already closed, so the first of these closes slot 1 and the second finds nothing.
  // The comparison with a one-element list also shows that the successful closings reported no
  // error.
  Trigger("N7");
  Trigger("N7");
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{vizor::kNothingToClose});
}

TEST_F(TForm1Test, TwoRefusalsInARowAreShownOneAfterTheOther) {
  // All 24 zooms must be accepted, which leaves the view so narrow that the tool's next one is
  // refused. They bypass the window, so ReScale brings the width readout up to date before it is
  // remembered.
  for (int i = 0; i < 24; ++i) ASSERT_TRUE(field.Position.ZoomIn(20, 190));
  form->ReScale();
  const double left = field.Position.LeftTime();
  const QString width = Text("Edit1");
  for (int i = 0; i < 2; ++i) {
    // The tool is chosen anew in each round because a refusal puts it back to idle. If the state
    // lingered, the second refusal would not come from a fresh click.
    Click("SpeedButton1");
    Mouse(QEvent::MouseButtonPress, 100, 100);
    EXPECT_EQ(form->Tools().State(), vizor::ToolState::Idle);
  }
  EXPECT_EQ(dialogs.errors,
            (std::vector<std::string>{vizor::kTimeScaleTooLarge, vizor::kTimeScaleTooLarge}));
  EXPECT_EQ(Text("Edit1"), width);
  // Exact equality is intended: a refused zoom must not touch the view at all, not even by
  // rounding.
  EXPECT_EQ(field.Position.LeftTime(), left);
}

// Two clicks of the rectangle tool at one point make no box to zoom to: nothing is said.
TEST_F(TForm1Test, ABoxOfNoSizeIsPassedOverSilently) {
  Click("SpeedButton3");
  Click("SpeedButton4");
  Mouse(QEvent::MouseButtonPress, 100, 100);
  Mouse(QEvent::MouseButtonPress, 100, 100);
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(Text("Edit1"), QStringLiteral("460.0000 (секунды)"));
  // The empty box does not end the tool; it is still dragging a rectangle until SpeedButton5
  // returns it to idle.
  EXPECT_EQ(form->Tools().State(), vizor::ToolState::RectDragging);
  Click("SpeedButton5");
  EXPECT_EQ(form->Tools().State(), vizor::ToolState::Idle);
}

TEST_F(TForm1Test, ClickZoomAndShiftChangeTheView) {
  Click("SpeedButton1");
  EXPECT_EQ(Find<QWidget>("Image1")->cursor().shape(), Qt::CrossCursor);
  Mouse(QEvent::MouseMove, 20, 190);
  // The point clicked is the origin, so the halved view stays centred on value 0: 460 wide becomes
  // 230, and the top goes from 190 to 95. The tool works for one click, after which the arrow
  // cursor is back.
  Mouse(QEvent::MouseButtonPress, 20, 190);
  EXPECT_EQ(Text("Edit1"), QStringLiteral("230.0000 (секунды)"));
  EXPECT_EQ(Find<QWidget>("Image1")->cursor().shape(), Qt::ArrowCursor);

  // A hidden widget gets no paint events, so the window has to be exposed before they can be
  // counted.
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  int paints = 0;
  struct PaintCounter : QObject {
    int* count;
    explicit PaintCounter(int* c) : count(c) {}
    // Returning false lets every event go on to the picture; the filter only counts.
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*count;
      return false;
    }
  } counter(&paints);
  Find<QWidget>("Image1")->installEventFilter(&counter);
  Click("SpeedButton6");
  // No event loop is run by the test between the click and this count, so the repaints must have
  // taken place inside the click. Updates merely posted for later would be merged and missed.
  EXPECT_GE(paints, 12);  // every step of the animation is shown at once
  // The view is 190 high after the zoom, and the shift raises it by 19, a tenth of that.
  EXPECT_DOUBLE_EQ(field.Position.TopValue(), 95.0 + 19.0);
  // The counter is a local object while the picture lives on in the fixture, so the filter is
  // taken off before the counter goes.
  Find<QWidget>("Image1")->removeEventFilter(&counter);
}

TEST_F(TForm1Test, HintsGoToTheStatusBar) {
  QLabel* status = Find<QLabel>("StatusBar1");
  QEvent enter(QEvent::Enter);  // the mouse comes over the button
  QApplication::sendEvent(Find<QToolButton>("SpeedButton11"), &enter);
  EXPECT_EQ(status->text(), QStringLiteral("Центрирование по центру (не изменяя масштаба)..."));
  // The menu titles need a laid-out bar for their geometry, so the window is shown before the
  // mouse is moved over one.
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  QMenuBar* bar = form->menuBar();
  const QPointF title = bar->actionGeometry(Find<QMenu>("N1")->menuAction()).center();
  QMouseEvent move(QEvent::MouseMove, title, bar->mapToGlobal(title), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(bar, &move);
  EXPECT_EQ(status->text(), QStringLiteral("Операции с файлами"));
  // N22 belongs to the slot menu, which the scripted dialogs stand in for; its hint is therefore
  // sent to the window directly.
  Find<QAction>("N22")->showStatusText(form.get());
  EXPECT_EQ(status->text(), QStringLiteral("Получить информацию о функции"));
  EXPECT_EQ(Find<QAction>("N2")->statusTip(),
            QStringLiteral("Открыть новый файл в свободную ячейку..."));
  EXPECT_EQ(Find<QToolButton>("SpeedButton1")->toolTip(),
            QStringLiteral("Увеличить изображение в два раза..."));
  EXPECT_TRUE(Find<QToolButton>("SpeedButton2")->toolTip().isEmpty());
  EXPECT_TRUE(Find<QAction>("N4")->isEnabled());
  // The measures' menus are open; their items need a loaded slot.
  EXPECT_TRUE(Find<QAction>("N11Item")->isEnabled());
  EXPECT_TRUE(Find<QAction>("N8Item")->isEnabled());
  // With no slot loaded these two items are disabled, though the cursors (N31) and the About box
  // (N15) remain available.
  EXPECT_FALSE(Find<QAction>("N9")->isEnabled());
  EXPECT_FALSE(Find<QAction>("N32")->isEnabled());
  EXPECT_TRUE(Find<QAction>("N31")->isEnabled());
  EXPECT_TRUE(Find<QAction>("N15")->isEnabled());
}

// Ctrl+O opens, and the open dialog takes several files at once: they go into the free slots in
// order with one rescale question, for the last, as `vizor FILE...` opens them.
TEST_F(TForm1Test, CtrlOOpensSeveralFilesWithOneRescaleQuestion) {
  EXPECT_EQ(Find<QAction>("N2")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  const std::string a = LoadSine("a.dbn");
  const std::string b = dir.File("b.dxt");
  testsupport::WriteFileBytes(b, "[Init]\r\nRemark=b\r\nFreq=2\r\n\r\n[Data]\r\n0\r\n4\r\n");
  // LoadSine queued its path for the single-file question as well. That is dropped so that both
  // files come from the list below.
  dialogs.paths.clear();
  dialogs.fileLists.push_back({a, b});
  dialogs.rescaleAnswers = {true};
  form->show();
  // A shortcut is matched only in an active window, so being exposed is not enough here.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogs.fileListQuestions, 1);
  EXPECT_TRUE(field.Loaded(1));
  EXPECT_TRUE(field.Loaded(2));
  EXPECT_FALSE(field.Loaded(3));
  EXPECT_EQ(dialogs.rescaleQuestions, 1);
  EXPECT_EQ(Text("Edit1"), QStringLiteral("0.5000 (секунды)"));  // fitted to b, the last
  // Both signals are 0.5 s wide, so it is the height that tells them apart: b runs from 0 to 4,
  // while the sine would give 1.
  EXPECT_EQ(Text("Edit2"), QStringLiteral("4.0000 (усл.ед)"));
  EXPECT_TRUE(dialogs.errors.empty());

  dialogs.fileLists.push_back({});  // cancelled
  Trigger("N2");
  EXPECT_EQ(dialogs.fileListQuestions, 2);
  // An empty list opens nothing, and so the rescale question is not asked again.
  EXPECT_EQ(dialogs.rescaleQuestions, 1);
}

// A legend label too narrow for its remark shows the whole remark as its hint.
TEST_F(TForm1Test, ALegendCutShortShowsTheWholeRemarkAsItsHint) {
  const std::string remark = "EXPONENTIAL DECAY OF THE SECOND BLOCK";
  const std::string path = dir.File("long.dxt");
  testsupport::WriteFileBytes(
      path, "[Init]\r\nRemark=" + remark + "\r\nFreq=2\r\n\r\n[Data]\r\n0\r\n4\r\n");
  dialogs.paths.push_back(path);
  Trigger("N2");
  LoadSine("sine.dbn");
  Trigger("N2");
  auto* cut = Find<QLabel>("Label4");
  // Makes sure the remark really is wider than the label in the font in use; otherwise the hint
  // would rightly be empty and the next check would fail for the wrong reason.
  ASSERT_GT(cut->fontMetrics().horizontalAdvance(cut->text()), cut->width());
  EXPECT_EQ(cut->toolTip(), QString::fromStdString(remark));
  EXPECT_TRUE(Find<QLabel>("Label5")->toolTip().isEmpty());
  Trigger("N7");
  Trigger("N7");
  // Both slots are closed by now, and the hint has to go with the remark it showed.
  EXPECT_TRUE(cut->toolTip().isEmpty());
}

TEST_F(TForm1Test, SaveWritesThePictureThatVizorRenderGives) {
  EXPECT_EQ(Find<QAction>("N4")->statusTip(),
            QStringLiteral("Сохранить изображение в файл PNG, SVG или PDF..."));
  const std::string signal = dir.File("sine.dbn");
  testsupport::WriteFileBytes(signal, SineFile());
  dialogs.paths.push_back(signal);
  dialogs.rescaleAnswers = {true};
  Trigger("N2");
  Click("SpeedButton4");
  Mouse(QEvent::MouseButtonPress, 100, 100);  // a rubber band is on the picture, not in the file

  // No path is queued yet, which the dialog answers as a cancel.
  Trigger("N4");  // cancelled: nothing written
  EXPECT_EQ(dialogs.pictureQuestions, 1);
  const std::string saved = dir.File("saved.png");
  dialogs.picturePaths.push_back(saved);
  Trigger("N4");
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_TRUE(dialogs.errors.empty());

  const std::string rendered = dir.File("rendered.png");
  // The program is given the same signal and told to fit slot 1, matching the yes to the rescale
  // question above. Its exit code is checked first, so that a failed run is not taken for a
  // difference in the pictures.
  ASSERT_EQ(testsupport::RunProcess(VIZOR_RENDER, {"--fit", "1", "-o", rendered, signal}).exitCode,
            0);
  // A PNG may be read back in another pixel format, and images of different formats compare
  // unequal, so both are brought to RGB32.
  const QImage ours = QImage(QString::fromStdString(saved)).convertToFormat(QImage::Format_RGB32);
  const QImage theirs =
      QImage(QString::fromStdString(rendered)).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(ours.size(), QSize(460, 381));
  EXPECT_TRUE(ours == theirs);

  Click("SpeedButton5");  // without the rubber band the window shows the saved picture
  EXPECT_TRUE(ours == form->Picture());

  // The folder does not exist, so the write has to fail. Just one error is expected, and it must
  // name the path.
  const std::string nowhere = dir.File("missing/folder/p.png");
  dialogs.picturePaths.push_back(nowhere);
  Trigger("N4");
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find(nowhere), std::string::npos) << dialogs.errors[0];
}

TEST_F(TForm1Test, GenerateStartsTheGeneratorBesideTheOscilloscope) {
  const std::string generator = dir.File(vizor::kGeneratorFileName);
  form->SetGeneratorPath(generator);
  // The file is not there yet, so the item is disabled as soon as the path is set.
  EXPECT_FALSE(Find<QAction>("N3")->isEnabled());
  EXPECT_EQ(Find<QAction>("N3")->statusTip(),
            QStringLiteral("Вызвать \"Генератор\", лежащий рядом с осциллографом..."));

  testsupport::WriteFileBytes(generator, "#!/bin/sh\n");
  // Adds the execute bit for the owner and keeps the others; the item is enabled for a file that
  // is present and executable.
  std::filesystem::permissions(generator, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  emit Find<QMenu>("N1")->aboutToShow();  // the menu looks again when it opens
  ASSERT_TRUE(Find<QAction>("N3")->isEnabled());
  Trigger("N3");
  ASSERT_EQ(dialogs.started.size(), 1u);
  EXPECT_EQ(dialogs.started[0].first, generator);
  EXPECT_TRUE(dialogs.errors.empty());

  // The file still passes the check for the menu, but the start itself now fails, which must be
  // reported once.
  dialogs.startsSucceed = false;
  Trigger("N3");
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{vizor::kGeneratorStartFailure});
}

}  // namespace
