// The oscilloscope window following its files, taking the files the generator hands over, and
// printing, driven through the real window offscreen. Timers and the file watcher run while the
// test waits, as long as a loaded machine may need; nothing here measures speed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "signal/cp1251.h"
#include "signal/output_file.h"
#include "tests/support/process.h"
#include "tests/support/scripted_window_dialogs.h"
#include "tests/support/temp_dir.h"
#include "vizor/store/file_follower.h"
#include "vizor/ui/main_window.h"
#include "widgets/vizor_link.h"

namespace {

using testsupport::Le16;
using testsupport::LeFloat;

// An upper bound only: a wait ends as soon as its condition holds, so the full 20 seconds are
// spent only when a test is failing.
constexpr int kPatienceMs = 20000;

// The text must fit the width, since the unsigned difference would otherwise wrap to a huge count.
std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// A binary signal named `remark` (UTF-8): `values` at 10 Hz from 0 (pairs when `pairs`).
std::string SignalFile(const std::string& remark, const std::vector<float>& values,
                       bool pairs = false) {
  // The remark is converted before it is padded, because the field is 20 bytes wide in CP1251. The
  // six letters of "печать" take 6 bytes there and get 14 blanks, while in UTF-8 they would take
  // 12 bytes. The byte after the rate tells pairs from single values.
  std::string bytes = Padded(signalfile::ToCp1251(remark), 20) + Padded("t", 40) + std::string(40, ' ') + Le16(10) +
                      std::string(1, pairs ? '\1' : '\0') + LeFloat(0.0f);
  for (const float v : values) bytes += LeFloat(v);
  return bytes;
}

// The wait keeps the event loop running between checks, which is what lets the window's timers and
// file watcher act. A plain sleep would stop them. The result is false when the time runs out.
bool WaitFor(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, kPatienceMs);
}

class FollowTest : public ::testing::Test {
 protected:
  FollowTest() : field(dialogs), form(std::make_unique<vizor::TForm1>(field, dialogs)) {}

  template <typename T>
  T* Find(const char* name) {
    T* child = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // The path is queued before the menu item is triggered, because the scripted dialog hands it
  // over during the trigger.
  void Open(const std::string& path) {
    dialogs.paths.push_back(path);
    Find<QAction>("N2")->trigger();
  }
  // The legend row's text, less the blanks that pad a binary file's remark.
  std::string Legend(int slot) {
    return Find<QLabel>(("Label" + std::to_string(slot + 3)).c_str())
        ->text()
        .trimmed()
        .toStdString();
  }
  // vizor-render's picture of `files` in the window (left, top, right, bottom).
  QImage Rendered(const std::vector<std::string>& files, const double (&window)[4]) {
    // Seventeen significant digits carry a double through text unchanged, so the renderer gets
    // exactly the window's view. Four such numbers of at most 24 characters, three commas and the
    // 9-character option name make 108, well within the buffer.
    char view[200];
    std::snprintf(view, sizeof view, "--window=%.17g,%.17g,%.17g,%.17g", window[0], window[1],
                  window[2], window[3]);
    const std::string out = dir.File("rendered.png");
    std::vector<std::string> args = {view, "-o", out};
    // The files follow in the caller's order, which must be the slot order for the two pictures to
    // match.
    args.insert(args.end(), files.begin(), files.end());
    const testsupport::ProcessOutcome run = testsupport::RunProcess(VIZOR_RENDER, args);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Brought to one pixel format, since images of different formats don't compare equal.
    return QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
  }

  // Declared first and so destroyed last: the folder outlives the window that follows the files in
  // it.
  testsupport::TempDir dir;
  vizortest::ScriptedWindowDialogs dialogs;
  vizor::TField field;
  std::unique_ptr<vizor::TForm1> form;
};

TEST_F(FollowTest, FollowingIsACheckedItemOfTheViewMenuOnAtStart) {
  EXPECT_TRUE(Find<QAction>("N8Item")->isEnabled());
  // The menu item's check mark and FollowsFiles() must agree from the start. The tests below rely
  // on following being on without switching it.
  auto* follow = Find<QAction>("N30");
  EXPECT_EQ(follow->text(), QStringLiteral("Следить за файлами"));
  EXPECT_TRUE(follow->isCheckable());
  EXPECT_TRUE(follow->isChecked());
  EXPECT_TRUE(form->FollowsFiles());
  EXPECT_TRUE(Find<QMenu>("N8")->actions().contains(follow));
  auto* print = Find<QAction>("N34");
  EXPECT_EQ(print->text(), QStringLiteral("Печать..."));
  EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));
  EXPECT_TRUE(Find<QMenu>("N1")->actions().contains(print));
}

// A writer of the suite rewriting a shown file: version 1 or 2 of it, the file's path.
struct Writer {
  const char* name;
  // Both versions must return the same path, otherwise the second call would make a new file
  // instead of rewriting the shown one.
  std::string (*write)(const testsupport::TempDir& dir, int version);
};

std::string WriteWithZelGen(const testsupport::TempDir& dir, int version) {
  const std::string out = dir.File("zel.dbn");
  // Both the remark and the formula change with the version, so the legend and the trace can each
  // be seen to change.
  const testsupport::ProcessOutcome run = testsupport::RunProcess(
      ZEL_GEN, {"--freq", "100", "--start", "0", "--end", "6.3", "--remark",
                version == 1 ? "first" : "second", version == 1 ? "Sin(t)" : "Cos(2*t)*1.5", out});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  return out;
}

std::string WriteWithOrbalisRun(const testsupport::TempDir& dir, int version) {
  // The harmonic lab, then the damped one under the same name: the watch file is rewritten.
  const std::string scheme = dir.File("lab.skm");
  const std::string lab = version == 1 ? "harmonic" : "damped";
  // Overwriting is required: the second version copies another scheme over the existing lab.skm,
  // and copy_file reports an error for an existing target by default.
  std::filesystem::copy_file(std::string(SUITE_EXAMPLES) + "/" + lab + "/" + lab + ".skm", scheme,
                             std::filesystem::copy_options::overwrite_existing);
  const testsupport::ProcessOutcome run =
      testsupport::RunProcess(ORBALIS_RUN, {scheme}, dir.path().string());
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  return dir.File("lab-1.dbn");
}

class RewrittenFile : public FollowTest, public ::testing::WithParamInterface<Writer> {};

TEST_P(RewrittenFile, IsShownAgainInItsSlotAndViewAsVizorRenderDrawsIt) {
  const std::string other = dir.File("other.dbn");
  testsupport::WriteFileBytes(other, SignalFile("other", {0.5f, -0.5f, 1.0f}));
  const std::string file = GetParam().write(dir, 1);
  Open(other);
  Open(file);
  ASSERT_TRUE(field.Loaded(2));
  // The order is left, top, right, bottom, so the top 2 is above the bottom -2. The same four
  // numbers go to the renderer later, so the view has to survive the reload unchanged.
  const double window[4] = {-1, 2, 7, -2};
  ASSERT_TRUE(field.Position.SetWindow(window[0], window[1], window[2], window[3]));
  form->ReScale();
  // Kept to show that rereading a file asks nothing about the scale, unlike opening one.
  const int questions = dialogs.rescaleQuestions;
  // The address serves as the mark of the loaded trace: a reread puts another object into the
  // slot. After the rewrite it is only compared, never dereferenced, as the old object may be
  // gone.
  const vizor::TFunction* before = field.Function(2);
  const QImage earlier = form->Picture();
  const std::string legend = Legend(2);

  GetParam().write(dir, 2);
  ASSERT_TRUE(WaitFor([&] { return field.Function(2) != before; }));
  EXPECT_EQ(field.SourcePath(2), file);
  EXPECT_EQ(field.Function(2)->Color, vizor::SlotColour(2));
  EXPECT_EQ(dialogs.rescaleQuestions, questions);
  EXPECT_TRUE(dialogs.errors.empty());
  const QImage now = form->Picture();
  // Without this check the comparison with the renderer would not show that the picture had
  // changed at all.
  EXPECT_NE(now, earlier);
  EXPECT_EQ(now, Rendered({other, file}, window));
  // The generator's two versions carry different remarks, so the legend must follow the new file.
  // The other writer's legend is the same for both versions.
  if (std::string(GetParam().name) == "zel_gen") {
    EXPECT_EQ(legend, "first");
    EXPECT_EQ(Legend(2), "second");  // the new file's remark
  } else {
    EXPECT_EQ(Legend(2), legend);
  }
  EXPECT_EQ(Legend(1), "other");
}

// The last argument names each case after its writer instead of its index. Such names may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Writers, RewrittenFile,
                         ::testing::Values(Writer{"zel_gen", WriteWithZelGen},
                                           Writer{"orbalis_run", WriteWithOrbalisRun}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowTest, AnUnchangedFileIsNotReadAgainWhateverElseTheFolderSees) {
  const std::string file = dir.File("a.dbn");
  testsupport::WriteFileBytes(file, SignalFile("a", {1, 2, 3}));
  Open(file);
  const vizor::TFunction* loaded = field.Function(1);
  // Eight replacements of a neighbour that is not open, 100 ms apart, keep the folder changing for
  // about 0.8 seconds. An unchanged address in slot 1 shows that none of them caused a reread.
  for (int round = 0; round < 8; ++round) {
    ASSERT_TRUE(signalfile::ReplaceFile(dir.File("b.dbn"), SignalFile("b", {float(round)})));
    QTest::qWait(100);
  }
  EXPECT_EQ(field.Function(1), loaded);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(FollowTest, ADamagedReplacementKeepsTheOldTraceAndIsSaidOnce) {
  const std::string file = dir.File("d.dbn");
  testsupport::WriteFileBytes(file, SignalFile("d", {1, 2, 3}));
  Open(file);
  form->ReScale();
  const vizor::TFunction* loaded = field.Function(1);
  const QImage picture = form->Picture();
  // Pairs with the last one cut after its X.
  ASSERT_TRUE(signalfile::ReplaceFile(file, SignalFile("d", {1, 2, 3}, true)));
  ASSERT_TRUE(WaitFor([&] { return !dialogs.errors.empty(); }));
  // Waits on after the first message, so that a repeated one would be counted by the next check.
  QTest::qWait(vizor::kTornEndMs);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find(file), std::string::npos) << dialogs.errors[0];
  EXPECT_NE(dialogs.errors[0].find(vizor::kOldSignalKept), std::string::npos);
  EXPECT_EQ(field.Function(1), loaded);
  EXPECT_EQ(form->Picture(), picture);
  EXPECT_EQ(Legend(1), "d");
}

TEST_F(FollowTest, ARemovedFileKeepsItsTraceIsSaidOnceAndIsShownAgainWhenItComesBack) {
  const std::string file = dir.File("r.dbn");
  testsupport::WriteFileBytes(file, SignalFile("r", {1, 2, 3}));
  Open(file);
  form->ReScale();
  const vizor::TFunction* loaded = field.Function(1);
  const QImage picture = form->Picture();
  std::filesystem::remove(file);
  ASSERT_TRUE(WaitFor([&] { return !dialogs.errors.empty(); }));
  QTest::qWait(vizor::kTornEndMs);
  // Comparing the whole list checks the wording and the count together: exactly one message, still
  // one after the extra wait.
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{vizor::FileGoneMessage(file)});
  EXPECT_EQ(field.Function(1), loaded);
  EXPECT_EQ(form->Picture(), picture);

  ASSERT_TRUE(signalfile::ReplaceFile(file, SignalFile("back", {4, 5})));
  ASSERT_TRUE(WaitFor([&] { return field.Function(1) != loaded; }));
  // The old signal had three samples and the new one has two, so the count shows that the new
  // contents were loaded.
  EXPECT_EQ(field.Function(1)->Count(), 2);
  EXPECT_EQ(Legend(1), "back");
  // The file's return adds no message to the one about its removal.
  EXPECT_EQ(dialogs.errors.size(), 1u);
}

TEST_F(FollowTest, TurnedOffNothingIsReadAndTurnedOnTheChangesAreCaughtUp) {
  const std::string file = dir.File("o.dbn");
  testsupport::WriteFileBytes(file, SignalFile("o", {1, 2, 3}));
  Open(file);
  const vizor::TFunction* loaded = field.Function(1);
  Find<QAction>("N30")->trigger();
  EXPECT_FALSE(form->FollowsFiles());
  ASSERT_TRUE(signalfile::ReplaceFile(file, SignalFile("o", {4, 5, 6, 7})));
  // Nothing is expected to happen, so there is no condition to wait for and a fixed time is given
  // instead.
  QTest::qWait(800);
  EXPECT_EQ(field.Function(1), loaded);
  // The file changed while following was off and isn't touched again, so switching it on must
  // itself notice the difference.
  Find<QAction>("N30")->trigger();
  ASSERT_TRUE(WaitFor([&] { return field.Function(1) != loaded; }));
  EXPECT_EQ(field.Function(1)->Count(), 4);
}

// The generator's hand-over, through a link of the test's own.
class HandOverTest : public FollowTest {
 protected:
  // The callback reaches the window through this fixture. The server belongs to the derived class
  // and is destroyed before the base's window, so no call can arrive after the window is gone.
  HandOverTest() : server([this](const std::string& path) { return form->TakeHandedFile(path); }) {
#ifdef _WIN32
    // The process number keeps test programs running at the same time from sharing a link name.
    // Elsewhere the link lies in the test's own folder, which separates them as well.
    name = QStringLiteral("vizor-follow-test-%1").arg(QCoreApplication::applicationPid());
#else
    name = QString::fromStdString(dir.File("link"));
#endif
    EXPECT_TRUE(server.Listen(name));
  }
  widgets::LinkAnswer Hand(const std::string& path) {
    std::atomic<bool> done{false};
    widgets::LinkAnswer answer = widgets::LinkAnswer::NoAnswer;
    // The client waits for an answer that the server gives from this thread's event loop, so it
    // needs a thread of its own. Called directly, it would hold up the very loop that has to
    // answer.
    std::thread client([&] {
      answer = widgets::HandToVizor(name, path);
      done = true;
    });
    EXPECT_TRUE(WaitFor([&] { return done.load(); }));
    // The thread writes to locals of this function, so it must be joined before they go out of
    // scope, even after a failed wait.
    client.join();
    return answer;
  }

  widgets::VizorLinkServer server;
  QString name;
};

TEST_F(HandOverTest, ANewFileGoesIntoTheFirstFreeSlotAsTheOpenWouldPutIt) {
  const std::string first = dir.File("first.dbn");
  testsupport::WriteFileBytes(first, SignalFile("first", {1, 2}));
  Open(first);
  const std::string handed = dir.File("handed.dbn");
  testsupport::WriteFileBytes(handed, SignalFile("handed", {3, 4, 5}));
  // Set after the first Open, so that the answer is left for the handed file's question.
  dialogs.rescaleAnswers = {true};
  const int questions = dialogs.rescaleQuestions;
  EXPECT_EQ(Hand(handed), widgets::LinkAnswer::Ok);
  // An Ok says the file was taken, not that it is loaded already, so the slot is waited for.
  ASSERT_TRUE(WaitFor([&] { return field.Loaded(2); }));
  EXPECT_EQ(field.SourcePath(2), handed);
  EXPECT_EQ(Legend(2), "handed");
  EXPECT_EQ(dialogs.rescaleQuestions, questions + 1);  // fitted on "&Да", as the Open does
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(HandOverTest, AFileShownAlreadyIsReadAgainInItsSlotEvenWhenNotFollowed) {
  const std::string file = dir.File("shown.dbn");
  testsupport::WriteFileBytes(file, SignalFile("shown", {1, 2}));
  Open(file);
  Find<QAction>("N30")->trigger();  // not followed: only the hand-over reads it
  const vizor::TFunction* loaded = field.Function(1);
  ASSERT_TRUE(signalfile::ReplaceFile(file, SignalFile("shown", {1, 2, 3})));
  const int questions = dialogs.rescaleQuestions;
  // Named another way: the same file all the same.
  EXPECT_EQ(Hand(dir.File("./shown.dbn")), widgets::LinkAnswer::Ok);
  ASSERT_TRUE(WaitFor([&] { return field.Function(1) != loaded; }));
  EXPECT_EQ(field.Function(1)->Count(), 3);
  // The other spelling of the path must not be taken for a second file and fill another slot.
  EXPECT_FALSE(field.Loaded(2));
  EXPECT_EQ(dialogs.rescaleQuestions, questions);
}

TEST_F(HandOverTest, WithNoFreeSlotTheAnswerIsFullAndTheWindowNamesTheFile) {
  for (int k = 1; k <= vizor::kSlotCount; ++k) {
    const std::string path = dir.File("s" + std::to_string(k) + ".dbn");
    testsupport::WriteFileBytes(path, SignalFile("s", {float(k)}));
    Open(path);
  }
  // Slots count from 1, so 0 is free to mean that none is left.
  ASSERT_EQ(field.FirstFreeSlot(), 0);
  const std::string more = dir.File("more.dbn");
  testsupport::WriteFileBytes(more, SignalFile("more", {1}));
  EXPECT_EQ(Hand(more), widgets::LinkAnswer::Full);
  // The refusal shows twice: as the answer to the client and as a message in the window, which may
  // come after the answer.
  ASSERT_TRUE(WaitFor([&] { return !dialogs.errors.empty(); }));
  EXPECT_EQ(dialogs.errors[0], std::string(vizor::kNoFreeSlot) + ". Не открыты файлы: " + more);
}

TEST_F(HandOverTest, APathThatIsNoFileIsAnError) {
  testsupport::WriteFileBytes(dir.File("relative.dbn"), SignalFile("x", {1}));
  // Called without the link, so the bare name reaches the window exactly as written.
  EXPECT_EQ(form->TakeHandedFile("relative.dbn"), widgets::LinkAnswer::Error);
  EXPECT_EQ(Hand(dir.File("missing.dbn")), widgets::LinkAnswer::Error);
  EXPECT_EQ(Hand(dir.path().string()), widgets::LinkAnswer::Error);
  // Time for a late load or message to appear, since the checks below expect neither. These errors
  // go back to the client alone.
  QTest::qWait(300);
  EXPECT_FALSE(field.Loaded(1));
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(FollowTest, PrintingPutsThePictureWithItsLegendAndReadoutsOnAPage) {
  const std::string file = dir.File("p.dbn");
  testsupport::WriteFileBytes(file, SignalFile("печать", {0, 50, -50, 100}));
  Open(file);
  form->ReScale();
  // No print path is queued yet, so the request is counted but writes no page.
  Find<QAction>("N34")->trigger();  // the preview closed without printing
  EXPECT_EQ(dialogs.printRequests, 1);
  const std::string pdf = dir.File("page.pdf");
  dialogs.printPaths.push_back(pdf);
  Find<QAction>("N34")->trigger();
  ASSERT_EQ(dialogs.printRequests, 2);
  ASSERT_TRUE(std::filesystem::exists(pdf));
#ifdef _WIN32
  // The skip ends the test here, after the request count and the page file have been checked.
  GTEST_SKIP() << "poppler's pdftotext and pdftoppm are Linux programs";
#endif

  const std::string text = dir.File("page.txt");
  // The text is extracted as UTF-8 so that its bytes can be matched against the Russian strings
  // below.
  ASSERT_EQ(testsupport::RunProcess("/usr/bin/pdftotext", {"-enc", "UTF-8", pdf, text}).exitCode,
            0);
  const std::string words = testsupport::ReadFileBytes(text);
  for (const char* expected :
       {"печать", "по Оси X: 460.0000 (секунды)", "по Оси Y: 380.0000", "100.0"})
    EXPECT_NE(words.find(expected), std::string::npos) << expected << " in " << words;
  // With -singlefile the tool adds no page number to the name, so the result is page.png. At 50
  // dots per inch the image is small enough to scan pixel by pixel.
  ASSERT_EQ(testsupport::RunProcess("/usr/bin/pdftoppm",
                                    {"-png", "-r", "50", "-singlefile", pdf, dir.File("page")})
                .exitCode,
            0);
  const QImage page(QString::fromStdString(dir.File("page.png")));
  ASSERT_FALSE(page.isNull());
  int maroon = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      // Each matching pixel adds 1. A dark red such as (128, 0, 0) counts, while white fails on
      // green and blue and black fails on red, so neither paper nor plain text is included.
      maroon += c.red() > 100 && c.green() < 60 && c.blue() < 60;
    }
  }
  EXPECT_GT(maroon, 20) << "the trace and the legend's colour box";
}

}  // namespace
