// The start-up notice and the About box through their real widgets.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "orbalis/panels/about_dialog.h"
#include "orbalis/panels/notice_dialog.h"

namespace orbalis {
namespace {

// Checks the ways of leaving a start-up notice and an About box. The notice is given a main
// window, which it shows on OK only; Cancel and the close box leave it hidden and make
// EndsWorkbench return true. The windows are opened with show(), which returns at once, so the
// tests can click while they are open.
TEST(StartupNoticeTest, CancelEndsTheWorkbenchWithoutShowingTheMainWindow) {
  QWidget mainWindow;
  frmMessage notice(&mainWindow);
  notice.show();
  EXPECT_EQ(notice.windowTitle(), QStringLiteral("Предупреждение"));
  EXPECT_TRUE(notice.txtMessage()->isReadOnly());
  EXPECT_TRUE(notice.txtMessage()->toPlainText().startsWith(
      QStringLiteral("Программа \"Orbalis\" находится в стадии бета-тестирования.\n\n")));
  EXPECT_TRUE(notice.txtMessage()->font().bold());
  EXPECT_EQ(notice.Command1()->text(), QStringLiteral("&ОК"));

  QTest::mouseClick(notice.Command2(), Qt::LeftButton);
  EXPECT_FALSE(notice.isVisible());
  EXPECT_EQ(notice.result(), QDialog::Rejected);
  EXPECT_TRUE(notice.EndsWorkbench());
  EXPECT_FALSE(mainWindow.isVisible());
}

TEST(StartupNoticeTest, CloseBoxAlsoEndsTheWorkbench) {
  QWidget mainWindow;
  frmMessage notice(&mainWindow);
  notice.show();
  // Closes the window without pressing either button, so EndsWorkbench cannot rely on a click of
  // Command2 alone.
  notice.close();
  EXPECT_TRUE(notice.EndsWorkbench());
  EXPECT_FALSE(mainWindow.isVisible());
}

TEST(StartupNoticeTest, OkShowsTheMainWindow) {
  // The test never shows this window itself, so its becoming visible is the notice's doing.
  QWidget mainWindow;
  frmMessage notice(&mainWindow);
  notice.show();
  QTest::mouseClick(notice.Command1(), Qt::LeftButton);
  EXPECT_FALSE(notice.isVisible());
  EXPECT_FALSE(notice.EndsWorkbench());
  EXPECT_TRUE(mainWindow.isVisible());
}

TEST(AboutBoxTest, TitleVersionPicturesAndOkClosing) {
  frmAbout about;
  about.show();
  EXPECT_EQ(about.windowTitle(), QStringLiteral("О программе"));
  // findChild searches by object name and returns null when nothing matches, so renaming a label
  // in the dialog would crash here instead of failing a check.
  EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
            QStringLiteral("Orbalis."));
  EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
            QStringLiteral("версия 0.70 (beta)."));
  const auto* icon = about.findChild<QLabel*>(QStringLiteral("imgIcon"));
  EXPECT_EQ(icon->toolTip(), QStringLiteral("Orbalis."));
  EXPECT_FALSE(icon->pixmap().isNull());
  EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("imgMadeIn"))->toolTip(),
            QStringLiteral("Сделано в России."));
  EXPECT_TRUE(about.cmdOK()->isDefault());
  // QDialog treats Escape as a rejection, which hides the box without destroying it, so the same
  // object can be shown again for the OK button.
  QTest::keyClick(&about, Qt::Key_Escape);
  EXPECT_FALSE(about.isVisible());

  about.show();
  QTest::mouseClick(about.cmdOK(), Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace orbalis
