// The oscilloscope's own dialogs: the error dialog shown modally and closed by its button, the
// rescale prompt, the information dialog and the open dialog's filter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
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
#include "vizor/ui/about_dialog.h"
#include "vizor/ui/error_message_dialog.h"
#include "vizor/ui/qt_window_dialogs.h"
#include "vizor/ui/rescale_dialog.h"
#include "vizor/ui/signal_info_dialog.h"
#include "vizor/ui/slot_pair_dialog.h"
#include "vizor/viewport/viewport.h"

namespace {

// While the next modal dialog is open: record `form`'s memo, then press `button`.
void WhileModal(QWidget* form, const char* button, std::function<void()> inspect) {
  // The zero timer fires once the dialog's own event loop runs, so this must be called before the
  // blocking call that shows the form. With the form as context, the timer lapses if the form is
  // destroyed first.
  QTimer::singleShot(0, form, [form, button, inspect] {
    // Runs while the caller is still blocked in the dialog, so inspect may capture the caller's
    // locals by reference.
    inspect();
    // The click is what ends the modal loop and lets the test go on, so the button must be a child
    // of the form under exactly this object name.
    form->findChild<QPushButton*>(QString::fromLatin1(button))->click();
  });
}

TEST(TForm3, EachErrorReplacesTheMemoAndTheButtonCloses) {
  vizor::TForm3 form3;
  EXPECT_EQ(form3.windowTitle(), QStringLiteral("Ошибка!!!"));
  EXPECT_EQ(form3.size(), QSize(388, 246));
  QStringList seen;
  auto* memo = form3.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
  // One form shows both messages in turn, so text left from the first would be seen in the second.
  for (const char* message : {vizor::kTimeScaleTooLarge, vizor::kValueScaleTooSmall}) {
    WhileModal(&form3, "Button1", [&] {
      EXPECT_TRUE(form3.isVisible());
      seen << memo->toPlainText();
    });
    // Returns only after the queued click, which is why visibility is false on the next line but
    // true inside the lambda.
    form3.ShowError(QString::fromUtf8(message));
    EXPECT_FALSE(form3.isVisible());
  }
  EXPECT_EQ(seen, (QStringList{QString::fromUtf8(vizor::kTimeScaleTooLarge),
                               QString::fromUtf8(vizor::kValueScaleTooSmall)}));
  // One block means one paragraph: the second error took the place of the first and was not added
  // below it.
  EXPECT_EQ(memo->document()->blockCount(), 1);
  EXPECT_EQ(form3.findChild<QLabel*>(QStringLiteral("Image1"))->size(), QSize(152, 227));
}

TEST(TForm3, TheLongestMessagesShowWholeInTheMemo) {
  vizor::TForm3 form3;
  auto* memo = form3.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
  // A long path with a blank and Cyrillic letters makes the messages that quote it wrap over
  // several lines.
  const std::string path = "/home/student/Документы/лабораторная 3/lab-1.dbn";
  for (const std::string& message :
       {vizor::TooManySamplesMessage(path), signalfile::ReadErrorMessage(path),
        std::string(vizor::kNoSamplesToFit), std::string(vizor::kValueScaleTooSmall)}) {
    bool whole = false;
    int lines = 0;
    WhileModal(&form3, "Button1", [&] {
      // Lets pending layout events run first; the scroll range read before them could belong to
      // the old text.
      QApplication::processEvents();
      // A scroll range that ends at 0 means no line lies outside the memo.
      whole = memo->verticalScrollBar()->maximum() == 0;
      // For a plain-text document the height counts lines, not pixels; it only serves the failure
      // text.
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
    // The key goes to the memo itself, where Enter would otherwise be a matter for the text field
    // and not for the dialog's button.
    QTest::keyClick(memo, Qt::Key_Return);
    seen = memo->toPlainText();
    // If Enter did not close the form, this ends the modal loop, and the result check below then
    // fails instead of the test hanging.
    if (form3.isVisible()) form3.reject();
  });
  form3.ShowError(QString::fromUtf8(vizor::kNothingToClose));
  EXPECT_EQ(seen, QString::fromUtf8(vizor::kNothingToClose));
  EXPECT_EQ(form3.result(), QDialog::Accepted);
}

TEST(TForm4, YesFitsAndNoDoesNot) {
  vizor::TForm4 form4;
  EXPECT_EQ(form4.windowTitle(), QString::fromUtf8(vizor::kRescaleCaption));
  // Nothing to inspect here, only the answer: Button1 makes Ask return true and Button2 false.
  WhileModal(&form4, "Button1", [] {});
  EXPECT_TRUE(form4.Ask());
  WhileModal(&form4, "Button2", [] {});
  EXPECT_FALSE(form4.Ask());
}

// Enter answers "&Да" every time the question comes back, whatever was answered before and
// wherever the focus was left.
TEST(TForm4, EnterMeansYesAfterEachAnswer) {
  // One form serves all the rounds, because focus and default button left over from the previous
  // answer are what is being tested.
  vizor::TForm4 form4;
  auto* yes = form4.findChild<QPushButton*>(QStringLiteral("Button1"));
  auto* no = form4.findChild<QPushButton*>(QStringLiteral("Button2"));
  const struct {
    // Each round asks twice: this button answers the first question, and Enter answers the second.
    const char* before;  ///< the button that answers the question before
    bool answer;
  } cases[] = {{"Button2", false}, {"Button1", true}, {"Button2", false}};
  for (const auto& c : cases) {
    QTimer::singleShot(0, &form4, [&] {
      auto* button = form4.findChild<QPushButton*>(QString::fromLatin1(c.before));
      // Space presses the focused button, so the form closes with the focus on it, the state the
      // next question has to undo.
      button->setFocus();  // as the keyboard leaves it before Space answers
      QTest::keyClick(button, Qt::Key_Space);
    });
    EXPECT_EQ(form4.Ask(), c.answer) << c.before;
    bool focusOnYes = false;
    QTimer::singleShot(0, &form4, [&] {
      // Read while the question is open. Focus alone would not do: Enter depends on the default
      // button as well, so "No" must not have kept that role.
      focusOnYes = QApplication::focusWidget() == yes && yes->isDefault() && !no->isDefault();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      // A form still open after Enter is rejected, so Ask returns false and the test fails without
      // blocking.
      if (form4.isVisible()) form4.reject();
    });
    EXPECT_TRUE(form4.Ask()) << "after " << c.before;
    EXPECT_TRUE(focusOnYes) << "after " << c.before;
  }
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
  // The colour is laid out as 0xRRGGBB: 0x000080 has only its blue byte set, hence QColor(0, 0,
  // 128) below.
  info.Color = 0x000080;
  form5.Fill(info);
  EXPECT_EQ(form5.windowTitle(), QStringLiteral("Информация о функции"));
  EXPECT_EQ(form5.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("SIN(T)"));
  EXPECT_EQ(form5.findChild<QLineEdit*>(QStringLiteral("Edit6"))->text(),
            QStringLiteral("1.01000 (в секундах)"));
  auto* colour = form5.findChild<QLabel*>(QStringLiteral("StaticText1"));
  EXPECT_EQ(colour->palette().color(QPalette::Window), QColor(0, 0, 128));
}

TEST(TForm5, StatisticsRowsMakeTheDialogTaller) {
  vizor::TForm5 form5;
  vizor::SignalInfoTexts info;
  form5.Fill(info);
  EXPECT_EQ(form5.size(), QSize(392, 244));
  // The dialog is never shown here, so isVisible would be false for any child; isVisibleTo tells
  // whether the group would appear along with the form.
  EXPECT_FALSE(form5.findChild<QWidget*>(QStringLiteral("StatisticsGroup"))->isVisibleTo(&form5));
  info.Statistics = {{"Минимум:", "-1 при t = 0,75 с"}, {"Среднее:", "0,001"}};
  form5.Fill(info);
  EXPECT_TRUE(form5.findChild<QWidget*>(QStringLiteral("StatisticsGroup"))->isVisibleTo(&form5));
  EXPECT_EQ(form5.findChild<QLabel*>(QStringLiteral("StatLabel2"))->text(),
            QStringLiteral("Среднее:"));
  EXPECT_EQ(form5.findChild<QLineEdit*>(QStringLiteral("StatEdit1"))->text(),
            QStringLiteral("-1 при t = 0,75 с"));
  const int two = form5.height();
  EXPECT_GT(two, 244);
  auto* ok = form5.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
  // The button must move down with the added rows and stay inside the taller form.
  EXPECT_LE(ok->geometry().bottom(), two);
  info.Statistics.resize(9, {"Строка:", "текст"});
  form5.Fill(info);
  // Going from two rows to nine adds seven of 22 pixels each, 154 in all.
  EXPECT_EQ(form5.height(), two + 7 * 22);
  // Fewer rows than before: the widgets of the second row exist already and have to be hidden
  // again.
  info.Statistics.resize(1);
  form5.Fill(info);
  EXPECT_FALSE(form5.findChild<QLineEdit*>(QStringLiteral("StatEdit2"))->isVisibleTo(&form5));
}

TEST(SlotPairDialog, OffersTheLoadedSlotsAndGivesTheChoice) {
  vizor::SlotPairDialog dialog;
  // The numbers at the end are the preselected A and B and the slot for the result. The offered
  // slots have a gap, so a list position is not a slot number.
  vizor::SlotPairQuestion question{"Вычитание",
                                   "Уменьшаемое (A):",
                                   "Вычитаемое (B):",
                                   {{1, "x"}, {3, "cos t"}, {4, "x'"}},
                                   3,
                                   4,
                                   2};
  dialog.Fill(question);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Вычитание"));
  auto* a = dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxA"));
  auto* b = dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxB"));
  ASSERT_EQ(a->count(), 3);
  // Position 1 holds slot 3, and the entry shows the slot number before the legend.
  EXPECT_EQ(a->itemText(1), QStringLiteral("3: cos t"));
  EXPECT_EQ(dialog.Chosen().A, 3);
  EXPECT_EQ(dialog.Chosen().B, 4);
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("LabelResult"))->text(),
            QStringLiteral("Результат будет помещён в ячейку 2."));
  QTimer::singleShot(0, &dialog, [&] {
    // Position 0 is slot 1, so B changes from 4 to 1 while A keeps its preselected 3.
    b->setCurrentIndex(0);
    dialog.findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
  });
  const std::optional<vizor::SlotPair> chosen = dialog.Choose(question);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->A, 3);
  EXPECT_EQ(chosen->B, 1);
  WhileModal(&dialog, "ButtonCancel", [] {});
  // Cancel gives an empty result even though both lists still have a selection.
  EXPECT_FALSE(dialog.Choose(question));
}

TEST(TAboutBox, NamesTheProgramAndItsVersion) {
  // Set before the box is built, since its label shows this version. The value belongs to the
  // application and outlives this test.
  QCoreApplication::setApplicationVersion(QStringLiteral("0.1"));
  vizor::TAboutBox about;
  EXPECT_EQ(about.windowTitle(), QStringLiteral("О программе"));
  EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("LabelTitle"))->text(),
            QStringLiteral("Vizor."));
  EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("LabelVersion"))->text(),
            QStringLiteral("версия 0.1."));
  EXPECT_FALSE(about.findChild<QLabel*>(QStringLiteral("ImageIcon"))->pixmap().isNull());
  auto* ok = about.findChild<QPushButton*>(QStringLiteral("ButtonOK"));
  EXPECT_TRUE(ok->isDefault());
  // Queued before exec, which blocks until Escape closes the box.
  QTimer::singleShot(0, &about, [&] { QTest::keyClick(&about, Qt::Key_Escape); });
  about.exec();
  EXPECT_FALSE(about.isVisible());
}

TEST(QtWindowDialogs, FileDialogsSpeakRussian) {
  vizor::QtWindowDialogs dialogs;
  struct Seen {
    QString title;
    QStringList filters;
    bool save = false;
  } seen;
  // Has to be called anew before each file dialog, as a single-shot timer serves one dialog only.
  const auto inspectAndCancel = [&seen] {
    QTimer::singleShot(0, [&seen] {
      // The file dialog is made inside QtWindowDialogs, so the test reaches it as the active modal
      // widget.
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // Everything needed is copied out before the dialog is rejected, because it need not outlive
      // the call that opened it.
      seen = {dialog->windowTitle(), dialog->nameFilters(),
              dialog->acceptMode() == QFileDialog::AcceptSave};
      dialog->reject();
    });
  };
  inspectAndCancel();
  // A rejected dialog must come back as no file at all, not as an empty path.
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
    // Takes the text before the first " (", so the Latin letters of patterns such as *.dbn do not
    // count, only those in the description.
    EXPECT_FALSE(filter.section(QStringLiteral(" ("), 0, 0)
                     .contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        << filter.toStdString();
  }
}

}  // namespace
