// The Qt dialogs: a real modal box that keeps its window disabled.

#include "orbalis/ui/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Drives live Qt dialogs through orbalis::QtDialogs and checks what they show and what they
// return. ShowMessage and SaveFile come back only once the dialog is closed, so each test first
// queues a zero-delay timer. Its callback runs inside the dialog's own event loop, finds the
// dialog as the active modal widget and closes it. The message box tests copy what they see into
// locals and compare them after the call.
TEST(QtDialogs, MessageBoxIsModalWithItsWindowDisabled) {
  QWidget window;
  window.show();
  orbalis::QtDialogs dialogs(&window);
  bool windowDisabled = false;
  bool boxEnabled = false;
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A failed ASSERT leaves only this callback, not the test; it guards the dereferences below.
    ASSERT_NE(box, nullptr);
    windowDisabled = !window.isEnabled();
    boxEnabled = box->isEnabled();
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = static_cast<int>(box->standardButtons());
    // The click ends the box and lets ShowMessage return, so everything about the open box is read
    // before it.
    box->button(QMessageBox::Cancel)->click();
  });
  const auto answer =
      dialogs.ShowMessage("Удаление блока", "Первая строка\r\nвторая", orbalis::MessageIcon::Error,
                          orbalis::MessageButtons::OkCancel);
  EXPECT_EQ(answer, orbalis::MessageAnswer::Cancel);
  EXPECT_TRUE(windowDisabled);
  EXPECT_TRUE(boxEnabled);
  EXPECT_EQ(caption, QStringLiteral("Удаление блока"));
  // The CR LF passed in must reach the box as a single line feed.
  EXPECT_EQ(text, QStringLiteral("Первая строка\nвторая"));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(buttons, static_cast<int>(QMessageBox::Ok | QMessageBox::Cancel));
  EXPECT_TRUE(window.isEnabled());
}

// The question before unsaved work is dropped: Да, Нет and Отмена, Да the default every time,
// Escape (or closing the box) Отмена, which loses nothing.
TEST(QtDialogs, YesNoCancelBoxDefaultsToYesAndEscapesToCancel) {
  QWidget window;
  window.show();
  orbalis::QtDialogs dialogs(&window);
  // Both rounds share one QtDialogs, so Yes must be the default again in the second: Return gives
  // Yes, Escape gives Cancel.
  for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
    int buttons = 0;
    bool yesIsDefault = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      buttons = static_cast<int>(box->standardButtons());
      yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
      QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
    const auto answer = dialogs.ShowMessage("Сообщение", "Схема изменена. Сохранить изменения?",
                                            orbalis::MessageIcon::Exclamation,
                                            orbalis::MessageButtons::YesNoCancel);
    EXPECT_EQ(buttons, static_cast<int>(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
    EXPECT_TRUE(yesIsDefault);
    EXPECT_EQ(answer,
              key == Qt::Key_Return ? orbalis::MessageAnswer::Yes : orbalis::MessageAnswer::Cancel);
  }
}

// A name typed without an ending in the save dialog gets the ending of the file type chosen.
TEST(QtDialogs, SaveDialogGivesATypedNameTheChosenTypesEnding) {
  QWidget window;
  window.show();
  orbalis::QtDialogs dialogs(&window);
  orbalis::FileDialogRequest request;
  request.title = "Сохранение рисунка схемы";
  request.filter = "Рисунок PNG (*.png)|*.png|Рисунок SVG (*.svg)|*.svg|";
  request.folder = QDir::tempPath().toStdString();
  request.fileName = "lab.png";
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("png"));
    dialog->selectNameFilter(dialog->nameFilters().at(1));
    // Selecting a filter from code does not send this signal, so it is emitted by hand for
    // listeners that follow the user's choice.
    emit dialog->filterSelected(dialog->nameFilters().at(1));
    dialog->selectFile(QStringLiteral("рисунок"));
    // QFileDialog::accept is protected, hence the call by name.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const std::string path = dialogs.SaveFile(request);
  // The suffix was png at first, so the svg ending shows that it followed the filter.
  EXPECT_EQ(path, QDir(QDir::tempPath()).filePath(QStringLiteral("рисунок.svg")).toStdString());
}

}  // namespace
