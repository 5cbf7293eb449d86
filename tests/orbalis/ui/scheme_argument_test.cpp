// The workbench started with a scheme file: `orbalis SCHEME.skm` loads it as "Загрузить схему"
// does, driven through the real window offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "apps/orbalis/orbalis_options.h"
#include "orbalis/panels/pictures.h"
#include "orbalis/ui/main_window.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

namespace {

// Checks that a scheme named on the command line loads just as the menu loads it.
// ParseOrbalisArguments puts the path into OrbalisArguments, and one window gets it through
// LoadSchemeFile; a second window gets the same path from a scripted file dialog through
// CmdLoadScheme, and the two must end up alike. Workbench ties a window to scripted dialogs and to
// a launcher that refuses every start. Further tests cover the window icon and the limit of one
// scheme.
class NoLauncher : public orbalis::ToolLauncher {
 public:
  bool StartDetached(const std::string&, const std::string&) override { return false; }
};

// One workbench as it starts in `workDir`.
struct Workbench {
  explicit Workbench(const std::string& workDir) : window(dialogs, launcher, workDir, ',') {
    window.show();
  }

  // The window is handed the two members before it, so it stays last: members are built in this
  // order and destroyed in reverse.
  testsupport::ScriptedDialogs dialogs;
  NoLauncher launcher;
  orbalis::MainWindow window;
};

std::vector<std::string> Texts(const std::vector<testsupport::RecordedMessage>& messages) {
  std::vector<std::string> texts;
  for (const auto& message : messages) texts.push_back(message.caption + ": " + message.text);
  return texts;
}

TEST(SchemeArgument, LoadsAsTheMenuLoadsForGoodAndBadFiles) {
  testsupport::TempDir dir;
  const std::string lab = dir.File("lab.skm");
  {
    // A scheme of two integrators, saved through the window.
    Workbench maker(dir.path().string());
    for (int k = 1; k <= 2; ++k) {
      maker.window.ModeButton(orbalis::CmdAddIntegrator)->trigger();
      QTest::mouseClick(maker.window.findChild<QWidget*>(QStringLiteral("imgBlock%1").arg(k)),
                        Qt::LeftButton);
    }
    ASSERT_EQ(maker.window.GetScheme().BlockCount, 2);
    // Queued before the command, because the scripted dialog is asked while DoCommand runs.
    maker.dialogs.paths.push_back(lab);
    maker.window.DoCommand(orbalis::CmdSaveScheme);
  }
  const std::string junk = dir.File("junk.skm");
  testsupport::WriteFileBytes(junk, "not a scheme at all");

  // One good file, one with unreadable content and one that does not exist.
  for (const std::string& path : {lab, junk, dir.File("missing.skm")}) {
    orbalis::OrbalisArguments arguments;
    ASSERT_TRUE(orbalis::ParseOrbalisArguments({path}, arguments).run);
    ASSERT_EQ(arguments.scheme, path);
    Workbench named(dir.path().string());
    named.window.LoadSchemeFile(arguments.scheme);

    Workbench menu(dir.path().string());
    menu.dialogs.paths.push_back(path);
    menu.window.DoCommand(orbalis::CmdLoadScheme);

    EXPECT_TRUE(named.dialogs.openRequests.empty()) << "no file dialog for " << path;
    EXPECT_EQ(Texts(named.dialogs.messages), Texts(menu.dialogs.messages)) << path;
    EXPECT_EQ(named.window.windowTitle(), menu.window.windowTitle()) << path;
    EXPECT_EQ(named.window.GetScheme().BlockCount, menu.window.GetScheme().BlockCount) << path;
    EXPECT_EQ(named.window.ModeButton(10)->isEnabled(), menu.window.ModeButton(10)->isEnabled());
    EXPECT_EQ(named.window.WorkMode(), 0);
  }

  // The comparisons above would also hold if both ways failed alike, so the good file is checked
  // here against fixed values.
  Workbench again(dir.path().string());
  again.window.LoadSchemeFile(lab);
  EXPECT_EQ(again.window.GetScheme().BlockCount, 2);
  EXPECT_EQ(again.window.windowTitle(), QStringLiteral("Orbalis - [lab]"));
  EXPECT_TRUE(again.dialogs.messages.empty());
  // The menu's own Load still asks for its file afterwards.
  again.window.DoCommand(orbalis::CmdLoadScheme);
  // Exactly one request: LoadSchemeFile added none, the menu command its own.
  EXPECT_EQ(again.dialogs.openRequests.size(), 1u);
}

TEST(WorkbenchWindow, CarriesTheInstalledIconAsItsWindowIcon) {
  testsupport::TempDir dir;
  Workbench workbench(dir.path().string());
  for (const int size : {16, 32, 48}) {
    // QImage equality also compares formats, hence the conversion first.
    EXPECT_EQ(workbench.window.windowIcon().pixmap(size).toImage().convertToFormat(
                  QImage::Format_ARGB32_Premultiplied),
              orbalis::WorkbenchIcon(size))
        << size;
  }
}

TEST(SchemeArgument, OneSchemeAtMost) {
  orbalis::OrbalisArguments arguments;
  const suite::CommandLine two = orbalis::ParseOrbalisArguments({"a.skm", "b.skm"}, arguments);
  EXPECT_FALSE(two.run);
  EXPECT_EQ(two.exitCode, 2);
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // rest of the message free.
  EXPECT_EQ(two.errors.rfind("usage: orbalis [SCHEME.skm]\norbalis: ", 0), 0u) << two.errors;
  orbalis::OrbalisArguments noArguments;
  const suite::CommandLine none = orbalis::ParseOrbalisArguments({}, noArguments);
  EXPECT_TRUE(none.run);
  EXPECT_EQ(noArguments.scheme, "");
}

}  // namespace
