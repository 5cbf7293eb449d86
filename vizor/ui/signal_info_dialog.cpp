/*
 * Shows one signal's header in six read-only boxes and a colour field, with an optional block of
 * statistics below. The constructor builds the fixed part and a hidden, empty group; Fill() writes
 * the header and hands the rows to FillStatistics(), which creates row widgets as needed and
 * resizes the dialog. The dialog can be filled again and again, so each filling also has to undo
 * what the previous one left behind.
 */
#include "vizor/ui/signal_info_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "vizor/ui/dialog_frame.h"

namespace vizor {

TForm5::TForm5(QWidget* parent) : QDialog(parent) {
  SetUpFixedDialog(*this, QStringLiteral("Form5"), QString::fromUtf8(kInfoCaption), 392, 244);

  static const char* const kCaptions[6] = {
      "Функция:",
      "Название функции:",
      "Частота дискретизации:",
      "Тип функции (общий вид):",
      "Начальное время:",
      "Продолжительность:",
  };
  for (int i = 0; i < 6; ++i) {
    // Rows are 26 pixels apart: y runs 12, 38 and so on to 142, and the last box ends at 163,
    // clear of the colour field at 172.
    const int y = 12 + 26 * i;
    auto* label = new QLabel(QString::fromUtf8(kCaptions[i]), this);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    label->setGeometry(10, y + 3, 172, 16);
    edits_[i] = new QLineEdit(this);
    edits_[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    edits_[i]->setGeometry(184, y, 198, 21);
    edits_[i]->setReadOnly(true);
  }
  colour_ = new QLabel(QStringLiteral("Цвет функции на графике"), this);
  colour_->setObjectName(QStringLiteral("StaticText1"));
  colour_->setGeometry(10, 172, 372, 21);
  colour_->setAlignment(Qt::AlignCenter);
  colour_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Without this the label would not paint the palette's Window colour that Fill() sets.
  colour_->setAutoFillBackground(true);

  ok_ = AddClosingButton(*this, QStringLiteral("&OK"), QStringLiteral("BitBtn1"),
                         QRect(156, 206, 81, 27), true, true);
  statistics_ = new QGroupBox(QStringLiteral("Статистика:"), this);
  statistics_->setObjectName(QStringLiteral("StatisticsGroup"));
  statistics_->hide();
}

void TForm5::Fill(const SignalInfoTexts& info) {
  // The order must match kCaptions in the constructor, since the two arrays are paired by index
  // alone.
  const std::string* texts[6] = {&info.FunctionX, &info.Remark,    &info.Freq,
                                 &info.Kind,      &info.StartTime, &info.Duration};
  for (int i = 0; i < 6; ++i) {
    edits_[i]->setText(QString::fromStdString(*texts[i]));
    // Moves the view back to the start, as a text longer than its box would otherwise show its
    // end.
    edits_[i]->setCursorPosition(0);
  }
  QPalette palette = colour_->palette();
  // fromRgb() ignores the alpha byte, so the field is opaque whatever info.Color holds there.
  const QColor colour = QColor::fromRgb(info.Color);
  palette.setColor(QPalette::Window, colour);
  // The caption stays readable on dark and light colours alike.
  palette.setColor(QPalette::WindowText, colour.lightness() < 128 ? Qt::white : Qt::black);
  colour_->setPalette(palette);
  FillStatistics(info.Statistics);
}

// Row widgets form a pool that grows to the largest count seen and never shrinks. statLabels_ and
// statEdits_ are extended together, so one index serves both; the group box owns the widgets.
void TForm5::FillStatistics(const std::vector<std::pair<std::string, std::string>>& rows) {
  constexpr int kTop = 202;  // below the colour field
  constexpr int kRow = 22;
  const int count = static_cast<int>(rows.size());
  while (static_cast<int>(statEdits_.size()) < count) {
    const int i = static_cast<int>(statEdits_.size());
    auto* label = new QLabel(statistics_);
    label->setObjectName(QStringLiteral("StatLabel%1").arg(i + 1));
    label->setGeometry(8, 20 + kRow * i + 3, 134, 16);
    auto* edit = new QLineEdit(statistics_);
    edit->setObjectName(QStringLiteral("StatEdit%1").arg(i + 1));
    edit->setGeometry(144, 20 + kRow * i, 256, 21);
    edit->setReadOnly(true);
    statLabels_.push_back(label);
    statEdits_.push_back(edit);
  }
  // Runs over the whole pool, not just `rows`, so that rows left from a longer list are hidden. A
  // hidden row keeps its old text until it is needed again.
  for (int i = 0; i < static_cast<int>(statEdits_.size()); ++i) {
    const bool shown = i < count;
    statLabels_[i]->setVisible(shown);
    statEdits_[i]->setVisible(shown);
    if (!shown) continue;
    statLabels_[i]->setText(QString::fromStdString(rows[i].first));
    statEdits_[i]->setText(QString::fromStdString(rows[i].second));
    statEdits_[i]->setCursorPosition(0);
    // The tooltip gives the full value even when it is wider than the box.
    statEdits_[i]->setToolTip(QString::fromStdString(rows[i].second));
  }
  statistics_->setVisible(count > 0);
  if (count == 0) {
    // Restores the constructor's button place and size, because an earlier signal with statistics
    // may have enlarged the dialog.
    ok_->move(156, 206);
    setFixedSize(392, 244);
    return;
  }
  // Wider than the header alone, so that the statistics' texts show whole.
  constexpr int kWidth = 428;
  // With three rows the group is 20 + 66 + 6 = 92 high, the button sits at y = 202 + 92 + 10 =
  // 304, and the dialog is 304 + 27 + 11 = 342 high. The 27 is the button's height and the 11 the
  // margin below it.
  const int height = 20 + kRow * count + 6;
  statistics_->setGeometry(10, kTop, kWidth - 20, height);
  ok_->move((kWidth - 81) / 2, kTop + height + 10);
  setFixedSize(kWidth, kTop + height + 10 + 27 + 11);
}

void TForm5::ShowInfo(const SignalInfoTexts& info) {
  Fill(info);
  exec();
}

}  // namespace vizor
