// "Руководство" (F1) in the workbench, the generator and the oscilloscope, offscreen with their
// real windows: the key and the menu item hand the manual's first page, found from the program's
// folder, to the browser through QDesktopServices, whose handler for "file" addresses the test
// replaces; no browser at all (the offscreen platform has none), or no manual where it is looked
// for, is said in the program's own way, naming the page.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "orbalis/ui/main_window.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_window_dialogs.h"
#include "tests/support/temp_dir.h"
#include "vizor/store/tfield.h"
#include "vizor/ui/main_window.h"
#include "widgets/manual.h"
#include "zel/ui/main_window.h"
#include "zel/ui/zel_dialogs.h"

namespace {

/// The browser, replaced: records the files it is asked to show.
class RecordingBrowser : public QObject {
  Q_OBJECT

 public:
  RecordingBrowser() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  ~RecordingBrowser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

  std::vector<std::string> opened;

 public slots:
  void Open(const QUrl& url) { opened.push_back(url.toLocalFile().toStdString()); }
};

/// The generator's boxes, recorded.
class GeneratorBoxes : public zel::ZelDialogs {
 public:
  std::vector<std::string> messages;
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::optional<std::string> SaveFile(const zel::FileRequest&) override { return std::nullopt; }
  std::optional<std::string> OpenFile(const zel::FileRequest&) override { return std::nullopt; }
  bool ChooseFileType() override { return true; }
  zel::ErrorChoice AskFailedPoint(const std::string&) override { return zel::ErrorChoice::Finish; }
  void ShowInOscilloscope(const std::string&) override {}
};

std::string Canonical(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).canonicalFilePath().toStdString();
}

/// The first page of the manual this build made.
std::string BuiltManual() { return Canonical(SUITE_MANUAL_DIR "/index.html"); }

/// The page a program of this build looks for: beside the test, which lies with the programs.
std::string PageLookedFor() {
  return widgets::ManualPage(QCoreApplication::applicationDirPath().toStdString());
}

/// Shows `window`, makes it the active one and presses F1 in it.
void PressF1(QWidget& window) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus != nullptr ? focus : &window, Qt::Key_F1);
}

/// The item of `window` named `name`, in the menu `menu`, with its caption and key.
void ExpectItem(QWidget& window, const char* menu, const char* name, const QString& caption) {
  auto* item = window.findChild<QAction*>(QString::fromLatin1(name));
  ASSERT_NE(item, nullptr) << name;
  auto* owner = window.findChild<QMenu*>(QString::fromLatin1(menu));
  ASSERT_NE(owner, nullptr) << menu;
  EXPECT_TRUE(owner->actions().contains(item)) << name << " in " << menu;
  EXPECT_TRUE(owner->menuAction()->isEnabled()) << menu;
  EXPECT_EQ(item->text(), caption);
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_TRUE(item->isEnabled());
}

TEST(ManualWindowTest, TheProgramsLookForTheManualTheBuildMade) {
  ASSERT_FALSE(BuiltManual().empty()) << "no manual in " SUITE_MANUAL_DIR;
  EXPECT_EQ(Canonical(PageLookedFor()), BuiltManual());
}

TEST(ManualWindowTest, TheWorkbenchsF1OpensTheManual) {
  testsupport::TempDir folder;
  testsupport::ScriptedDialogs dialogs;
  testsupport::RecordingLauncher launcher;
  orbalis::MainWindow window(dialogs, launcher, folder.path().string(), ',');
  ExpectItem(window, "mnuHelp", "mnuManual", QStringLiteral("Руководство"));

  RecordingBrowser browser;
  PressF1(window);
  ASSERT_EQ(browser.opened.size(), 1u);
  EXPECT_EQ(Canonical(browser.opened[0]), BuiltManual());
  window.findChild<QAction*>(QStringLiteral("mnuManual"))->trigger();
  EXPECT_EQ(browser.opened.size(), 2u);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST(ManualWindowTest, TheWorkbenchSaysWhenNoBrowserTookTheManual) {
  testsupport::TempDir folder;
  testsupport::ScriptedDialogs dialogs;
  testsupport::RecordingLauncher launcher;
  orbalis::MainWindow window(dialogs, launcher, folder.path().string(), ',');
  window.findChild<QAction*>(QStringLiteral("mnuManual"))->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
  EXPECT_EQ(dialogs.messages[0].icon, orbalis::MessageIcon::Error);
  EXPECT_EQ(dialogs.messages[0].text, widgets::ManualNotOpenedMessage(PageLookedFor()));
}

TEST(ManualWindowTest, TheGeneratorsF1OpensTheManual) {
  GeneratorBoxes dialogs;
  zel::ZelMain window(ZEL_TABLE_DIR, dialogs);
  ExpectItem(window, "mnuHelp", "cmdContents", QStringLiteral("Contents"));

  RecordingBrowser browser;
  PressF1(window);
  ASSERT_EQ(browser.opened.size(), 1u);
  EXPECT_EQ(Canonical(browser.opened[0]), BuiltManual());
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST(ManualWindowTest, TheGeneratorNamesTheManualItFoundNowhereAndTheOneNoBrowserTook) {
  // A generator lying elsewhere looks for the manual beside its own folder.
  testsupport::TempDir folder;
  const std::string bin = (folder.path() / "bin").string();
  GeneratorBoxes dialogs;
  zel::ZelMain window(bin, dialogs);
  RecordingBrowser browser;
  window.cmdContents_Click();
  EXPECT_TRUE(browser.opened.empty());
  const std::string page = widgets::ManualPage(bin);
  EXPECT_EQ(
      page,
      (folder.path() / "bin" / SUITE_MANUAL_FROM_BIN / "index.html").lexically_normal().string());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], widgets::ManualMissingMessage(page));
  EXPECT_NE(dialogs.messages[0].find(page), std::string::npos);

  GeneratorBoxes here;
  zel::ZelMain built(ZEL_TABLE_DIR, here);
  built.cmdContents_Click();  // the handler is still replaced: nothing but the browser
  EXPECT_EQ(browser.opened.size(), 1u);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  built.cmdContents_Click();
  ASSERT_EQ(here.messages.size(), 1u);
  EXPECT_EQ(here.messages[0], widgets::ManualNotOpenedMessage(widgets::ManualPage(ZEL_TABLE_DIR)));
}

TEST(ManualWindowTest, TheOscilloscopesF1OpensTheManual) {
  vizortest::ScriptedWindowDialogs dialogs;
  vizor::TField field(dialogs);
  vizor::TForm1 window(field, dialogs);
  ExpectItem(window, "N12", "N40", QStringLiteral("Руководство"));

  RecordingBrowser browser;
  PressF1(window);
  ASSERT_EQ(browser.opened.size(), 1u);
  EXPECT_EQ(Canonical(browser.opened[0]), BuiltManual());
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST(ManualWindowTest, TheOscilloscopeSaysWhenNoBrowserTookTheManual) {
  vizortest::ScriptedWindowDialogs dialogs;
  vizor::TField field(dialogs);
  vizor::TForm1 window(field, dialogs);
  window.N40Click();
  EXPECT_EQ(dialogs.errors,
            std::vector<std::string>{widgets::ManualNotOpenedMessage(PageLookedFor())});
}

}  // namespace

#include "manual_window_test.moc"
