// The oscilloscope's own dialogs: the error dialog shown modally and closed by its button, the
// rescale prompt, the information dialog and the open dialog's filter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "signal/oscilloscope_reader.h"
#include "vizor/store/load_signal_file.h"
#include "vizor/store/slot_dialogs.h"
#include "vizor/store/tfield.h"
#include "vizor/ui/error_message_dialog.h"
#include "vizor/ui/qt_window_dialogs.h"
#include "vizor/ui/rescale_dialog.h"
#include "vizor/ui/signal_info_dialog.h"
#include "vizor/viewport/viewport.h"

namespace {

// While the next modal dialog is open: record `form`'s memo, then press `button`.
void WhileModal(QWidget* form, const char* button, std::function<void()> inspect) {
  QTimer::singleShot(0, form, [form, button, inspect] {
    inspect();
    form->findChild<QPushButton*>(QString::fromLatin1(button))->click();
  });
}

TEST(TForm3, EachErrorReplacesTheMemoAndTheButtonCloses) {
  vizor::TForm3 form3;
  EXPECT_EQ(form3.windowTitle(), QStringLiteral("Ошибка!!!"));
  EXPECT_EQ(form3.size(), QSize(388, 246));
  QStringList seen;
  auto* memo = form3.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
  for (const char* message : {vizor::kTimeScaleTooLarge, vizor::kValueScaleTooSmall}) {
    WhileModal(&form3, "Button1", [&] {
      EXPECT_TRUE(form3.isVisible());
      seen << memo->toPlainText();
    });
    form3.ShowError(QString::fromUtf8(message));
    EXPECT_FALSE(form3.isVisible());
  }
  EXPECT_EQ(seen, (QStringList{QString::fromUtf8(vizor::kTimeScaleTooLarge),
                               QString::fromUtf8(vizor::kValueScaleTooSmall)}));
  EXPECT_EQ(memo->document()->blockCount(), 1);
  EXPECT_EQ(form3.findChild<QLabel*>(QStringLiteral("Image1"))->size(), QSize(152, 227));
}

TEST(TForm3, TheLongestMessagesShowWholeInTheMemo) {
  vizor::TForm3 form3;
  auto* memo = form3.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
  const std::string path = "/home/student/Документы/лабораторная 3/lab-1.dbn";
  for (const std::string& message :
       {vizor::TooManySamplesMessage(path), signalfile::ReadErrorMessage(path),
        std::string(vizor::kNoSamplesToFit), std::string(vizor::kValueScaleTooSmall)}) {
    bool whole = false;
    int lines = 0;
    WhileModal(&form3, "Button1", [&] {
      QApplication::processEvents();
      whole = memo->verticalScrollBar()->maximum() == 0;
      lines = static_cast<int>(memo->document()->size().height());
    });
    form3.ShowError(QString::fromStdString(message));
    EXPECT_TRUE(whole) << message << " (" << lines << " lines)";
  }
}

TEST(TForm3, EnterInTheMemoClosesTheDialogAndLeavesTheMessage) {
  vizor::TForm3 form3;
  auto* memo = form3.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
  QString seen;
  QTimer::singleShot(0, &form3, [&] {
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Return);
    seen = memo->toPlainText();
    if (form3.isVisible()) form3.reject();
  });
  form3.ShowError(QString::fromUtf8(vizor::kNothingToClose));
  EXPECT_EQ(seen, QString::fromUtf8(vizor::kNothingToClose));
  EXPECT_EQ(form3.result(), QDialog::Accepted);
}

TEST(TForm4, YesFitsAndNoDoesNot) {
  vizor::TForm4 form4;
  EXPECT_EQ(form4.windowTitle(), QString::fromUtf8(vizor::kRescaleCaption));
  WhileModal(&form4, "Button1", [] {});
  EXPECT_TRUE(form4.Ask());
  WhileModal(&form4, "Button2", [] {});
  EXPECT_FALSE(form4.Ask());
}

TEST(TForm5, ShowsTheSignalsHeaderAndColour) {
  vizor::TForm5 form5;
  vizor::SignalInfoTexts info;
  info.FunctionX = "SIN(T)";
  info.Remark = "SINE";
  info.Freq = "100.0";
  info.Kind = "функция вида x(t)";
  info.StartTime = "0.000 (в секундах)";
  info.Duration = "1.01000 (в секундах)";
  info.Color = 0x000080;
  form5.Fill(info);
  EXPECT_EQ(form5.windowTitle(), QStringLiteral("Информация о функции"));
  EXPECT_EQ(form5.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("SIN(T)"));
  EXPECT_EQ(form5.findChild<QLineEdit*>(QStringLiteral("Edit6"))->text(),
            QStringLiteral("1.01000 (в секундах)"));
  auto* colour = form5.findChild<QLabel*>(QStringLiteral("StaticText1"));
  EXPECT_EQ(colour->palette().color(QPalette::Window), QColor(0, 0, 128));
}

TEST(QtWindowDialogs, FileDialogsSpeakRussian) {
  vizor::QtWindowDialogs dialogs;
  struct Seen {
    QString title;
    QStringList filters;
    bool save = false;
  } seen;
  const auto inspectAndCancel = [&seen] {
    QTimer::singleShot(0, [&seen] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen = {dialog->windowTitle(), dialog->nameFilters(),
              dialog->acceptMode() == QFileDialog::AcceptSave};
      dialog->reject();
    });
  };
  inspectAndCancel();
  EXPECT_EQ(dialogs.ChoosePictureFile(), std::nullopt);
  EXPECT_EQ(seen.title, QStringLiteral("Сохранение изображения"));
  EXPECT_EQ(seen.filters, (QStringList{QStringLiteral("Изображения PNG (*.png)"),
                                       QStringLiteral("Рисунки SVG (*.svg)"),
                                       QStringLiteral("Документы PDF (*.pdf)")}));
  EXPECT_TRUE(seen.save);

  inspectAndCancel();
  EXPECT_EQ(dialogs.ChooseSignalFile(), std::nullopt);
  EXPECT_FALSE(seen.save);
  ASSERT_EQ(seen.filters.size(), 4);
  for (const QString& filter : seen.filters) {  // the descriptions, before the patterns
    EXPECT_FALSE(filter.section(QStringLiteral(" ("), 0, 0)
                     .contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        << filter.toStdString();
  }
}

}  // namespace
