// The oscilloscope opening files named beforehand: on its command line (vizor FILE...) and
// dropped on its window, driven through the real window offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <memory>

#include "apps/vizor/vizor_options.h"
#include "tests/support/scripted_window_dialogs.h"
#include "tests/support/temp_dir.h"
#include "vizor/drawing/program_icon.h"
#include "vizor/ui/main_window.h"

namespace {

using testsupport::Le16;
using testsupport::LeFloat;

// Precondition: the text is no longer than the width. The difference is unsigned, so a longer text
// would wrap to a huge count instead of giving zero blanks.
std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// A binary one-variable signal named `remark` of three samples at 4 Hz, scaled by `gain`.
std::string SignalFile(const std::string& remark, float gain) {
  // The header is three blank-padded text fields of 20, 40 and 40 bytes, the 16-bit rate, a zero
  // byte for one variable, and the start as a float. The three samples follow: a gain of 2 gives
  // 0, 1 and -6.
  return Padded(remark, 20) + Padded("Sin(t)", 40) + std::string(40, ' ') + Le16(4) +
         std::string(1, '\0') + LeFloat(0.0f) + LeFloat(0.0f) + LeFloat(gain * 0.5f) +
         LeFloat(gain * -3.0f);
}

// One oscilloscope as it starts: the store, the window and its scripted dialogs.
struct Oscilloscope {
  // The window is built from the store and the dialogs, so both are declared before it. Members
  // are destroyed in reverse order, so the window also goes first.
  Oscilloscope() : field(dialogs), form(std::make_unique<vizor::TForm1>(field, dialogs)) {}

  // Slot n is shown by the label numbered n + 3, so slot 1 reads Label4 and slot 8 reads Label11.
  // The text is returned untrimmed, which does no harm when two windows are compared.
  std::string Legend(int slot) {
    const QString name = QStringLiteral("Label%1").arg(slot + 3);
    return form->findChild<QLabel*>(name)->text().toStdString();
  }
  std::string Readout(const char* edit) {
    return form->findChild<QLineEdit*>(QString::fromLatin1(edit))->text().toStdString();
  }
  std::string Remark(int slot) {
    const vizor::TFunction* function = field.Function(slot);
    if (function == nullptr) return "";
    const std::string& remark = function->Remark;
    // Drops the blanks that fill the field to 20 bytes. For a remark of blanks alone the search
    // returns npos, npos + 1 wraps to 0, and the result is empty.
    return remark.substr(0, remark.find_last_not_of(' ') + 1);
  }

  vizortest::ScriptedWindowDialogs dialogs;
  vizor::TField field;
  std::unique_ptr<vizor::TForm1> form;
};

class FileArgumentsTest : public ::testing::Test {
 protected:
  /// Signal files "s1" ... "sN" (remarks the same), each of a different height.
  std::vector<std::string> Signals(int count) {
    // The paths keep the order of creation, so files[k - 1] holds the remark "s" + k. The gain is
    // k, so s1 runs from 0.5 down to -3 and s3 from 1.5 down to -9, and a fitted view depends on
    // which files were loaded.
    std::vector<std::string> paths;
    for (int k = 1; k <= count; ++k) {
      const std::string name = "s" + std::to_string(k);
      paths.push_back(dir.File(name + ".dbn"));
      testsupport::WriteFileBytes(paths.back(), SignalFile(name, static_cast<float>(k)));
    }
    return paths;
  }
  /// The files as `vizor FILE...` passes them to the window.
  void Start(Oscilloscope& scope, const std::vector<std::string>& files) {
    vizor::VizorArguments arguments;
    const suite::CommandLine line = vizor::ParseVizorArguments(files, arguments);
    // A failed ASSERT returns from this helper alone, so the calling test still goes on to its own
    // checks.
    ASSERT_TRUE(line.run) << line.errors;
    EXPECT_EQ(arguments.files, files);
    scope.form->OpenFiles(arguments.files);
  }

  testsupport::TempDir dir;
};

TEST_F(FileArgumentsTest, NamedFilesFillTheSlotsInOrderAsTheMenusOpenWould) {
  const std::vector<std::string> files = Signals(3);
  for (const bool fit : {false, true}) {
    Oscilloscope named;
    // One answer is enough for the whole batch, because the window asks about the scale once after
    // all the named files.
    named.dialogs.rescaleAnswers = {fit};
    Start(named, files);

    // The same files through "Открыть", the prompt answered No but for the last one.
    Oscilloscope menu;
    menu.dialogs.paths.assign(files.begin(), files.end());
    // The menu asks after each file, so three answers are needed. Refusing the first two leaves
    // the last answer to decide the final view, as the single one does for the named files.
    menu.dialogs.rescaleAnswers = {false, false, fit};
    for (std::size_t i = 0; i < files.size(); ++i) menu.form->N2Click(nullptr);

    EXPECT_EQ(named.dialogs.rescaleQuestions, 1);
    EXPECT_TRUE(named.dialogs.errors.empty());
    for (int slot = 1; slot <= 3; ++slot) {
      EXPECT_EQ(named.Remark(slot), "s" + std::to_string(slot));
      EXPECT_EQ(named.Legend(slot), menu.Legend(slot));
    }
    EXPECT_FALSE(named.field.Loaded(4));
    EXPECT_EQ(named.Readout("Edit1"), menu.Readout("Edit1"));
    EXPECT_EQ(named.Readout("Edit2"), menu.Readout("Edit2"));
    EXPECT_TRUE(named.form->Picture() == menu.form->Picture()) << "fit " << fit;
  }
}

// Ten files meet eight slots: files[0] to files[7] load, while files[8] and files[9] must be named
// together, in order, in a single message.
TEST_F(FileArgumentsTest, MoreThanEightOpenEightAndNameTheRest) {
  const std::vector<std::string> files = Signals(10);
  Oscilloscope scope;
  Start(scope, files);
  for (int slot = 1; slot <= 8; ++slot) EXPECT_EQ(scope.Remark(slot), "s" + std::to_string(slot));
  EXPECT_EQ(scope.dialogs.rescaleQuestions, 1);
  ASSERT_EQ(scope.dialogs.errors.size(), 1u);
  EXPECT_EQ(scope.dialogs.errors[0],
            std::string(vizor::kNoFreeSlot) + ". Не открыты файлы: " + files[8] + ", " + files[9]);
}

TEST_F(FileArgumentsTest, BadFilesAreReportedAndTheOthersStillOpen) {
  const std::vector<std::string> good = Signals(1);
  const std::string missing = dir.File("missing.dbn");
  const std::string folder = dir.File("folder.dbn");
  // A folder with a signal file's extension exists on disk but can't be read as a file, which is a
  // different failure from a missing path.
  std::filesystem::create_directory(folder);
  for (const std::string& bad : {missing, folder}) {
    Oscilloscope scope;
    // The bad file comes first on purpose: the good one must still land in slot 1, so a failure
    // uses up no slot.
    Start(scope, {bad, good[0]});
    ASSERT_EQ(scope.dialogs.errors.size(), 1u) << bad;
    EXPECT_NE(scope.dialogs.errors[0].find(bad), std::string::npos) << scope.dialogs.errors[0];
    EXPECT_EQ(scope.Remark(1), "s1") << bad;
    EXPECT_FALSE(scope.field.Loaded(2));
    EXPECT_EQ(scope.dialogs.rescaleQuestions, 1);
  }

  // Nothing opened: no prompt, the picture stays as it started.
  Oscilloscope scope;
  const QImage before = scope.form->Picture();
  Start(scope, {missing});
  EXPECT_EQ(scope.dialogs.errors.size(), 1u);
  EXPECT_EQ(scope.dialogs.rescaleQuestions, 0);
  EXPECT_TRUE(scope.form->Picture() == before);
}

// Slot 1 is filled through the menu first, so the drop has to continue at slot 2. The menu asks
// once and the drop of two files asks once more, which makes two questions.
TEST_F(FileArgumentsTest, DroppedFilesOpenIntoTheFreeSlots) {
  const std::vector<std::string> files = Signals(3);
  Oscilloscope scope;
  scope.dialogs.paths.push_back(files[0]);
  scope.form->N2Click(nullptr);
  ASSERT_EQ(scope.dialogs.rescaleQuestions, 1);

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(files[1])),
                QUrl::fromLocalFile(QString::fromStdString(files[2]))});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(scope.form.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(scope.form.get(), &drop);
  // Lets anything the drop left to the event loop run before the slots are checked.
  QApplication::processEvents();

  EXPECT_EQ(scope.Remark(1), "s1");
  EXPECT_EQ(scope.Remark(2), "s2");
  EXPECT_EQ(scope.Remark(3), "s3");
  EXPECT_EQ(scope.dialogs.rescaleQuestions, 2);
  EXPECT_TRUE(scope.dialogs.errors.empty());

  // Only local files are taken.
  QMimeData remote;
  remote.setUrls({QUrl(QStringLiteral("https://example.org/s4.dbn"))});
  QDragEnterEvent remoteEnter(QPoint(100, 100), Qt::CopyAction, &remote, Qt::LeftButton,
                              Qt::NoModifier);
  // Cleared by hand, so that the check below doesn't depend on the state the event was built with.
  remoteEnter.setAccepted(false);
  QApplication::sendEvent(scope.form.get(), &remoteEnter);
  EXPECT_FALSE(remoteEnter.isAccepted());
}

TEST(VizorWindow, CarriesTheInstalledIconAsItsWindowIcon) {
  Oscilloscope scope;
  for (const int size : {16, 32, 48}) {
    // Images of different pixel formats compare unequal, so the icon's pixmap is brought to one
    // fixed format first.
    EXPECT_EQ(scope.form->windowIcon().pixmap(size).toImage().convertToFormat(
                  QImage::Format_ARGB32_Premultiplied),
              vizor::OscilloscopeIcon(size))
        << size;
  }
}

TEST(VizorArguments, HelpVersionAndUnknownOptionsFollowTheSuitesConvention) {
  struct Case {
    std::vector<std::string> args;
    bool run;
    int exitCode;
    const char* outputStart;
    const char* errorsStart;
  };
  // The last two rows differ by the "--" alone: without it "--zoom" is an unknown option and ends
  // with exit code 2, after it the same word is a file name and the program runs.
  const Case cases[] = {
      {{}, true, 0, "", ""},
      {{"--help"}, false, 0, "usage: vizor [FILE...]\n\nThe oscilloscope", ""},
      {{"-h"}, false, 0, "usage: vizor [FILE...]\n\nThe oscilloscope", ""},
      {{"--zoom", "a.dbn"}, false, 2, "", "usage: vizor [FILE...]\nvizor: "},
      {{"--", "--zoom"}, true, 0, "", ""},
  };
  for (const Case& c : cases) {
    vizor::VizorArguments arguments;
    const suite::CommandLine line = vizor::ParseVizorArguments(c.args, arguments);
    const std::string shown = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(line.run, c.run) << shown;
    EXPECT_EQ(line.exitCode, c.exitCode) << shown;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // An empty expected prefix matches any text and doesn't prove the output empty.
    EXPECT_EQ(line.output.rfind(c.outputStart, 0), 0u) << line.output;
    EXPECT_EQ(line.errors.rfind(c.errorsStart, 0), 0u) << line.errors;
  }
  vizor::VizorArguments arguments;
  EXPECT_EQ(vizor::ParseVizorArguments({"--version"}, arguments).output,
            std::string("vizor ") + suite::SuiteVersion() + "\n");
  // After "--" even a lone "-" is kept as a file name, and the "--" itself is not stored.
  vizor::ParseVizorArguments({"--", "--zoom", "-"}, arguments);
  EXPECT_EQ(arguments.files, (std::vector<std::string>{"--zoom", "-"}));
}

}  // namespace
