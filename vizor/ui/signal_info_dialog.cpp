#include "vizor/ui/signal_info_dialog.h"

#include <QLabel>
#include <QLineEdit>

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
  colour_->setAutoFillBackground(true);

  AddClosingButton(*this, QStringLiteral("&OK"), QStringLiteral("BitBtn1"), QRect(156, 206, 81, 27),
                   true, true);
}

void TForm5::Fill(const SignalInfoTexts& info) {
  const std::string* texts[6] = {&info.FunctionX, &info.Remark,    &info.Freq,
                                 &info.Kind,      &info.StartTime, &info.Duration};
  for (int i = 0; i < 6; ++i) {
    edits_[i]->setText(QString::fromStdString(*texts[i]));
    edits_[i]->setCursorPosition(0);
  }
  QPalette palette = colour_->palette();
  const QColor colour = QColor::fromRgb(info.Color);
  palette.setColor(QPalette::Window, colour);
  // The caption stays readable on dark and light colours alike.
  palette.setColor(QPalette::WindowText, colour.lightness() < 128 ? Qt::white : Qt::black);
  colour_->setPalette(palette);
}

void TForm5::ShowInfo(const SignalInfoTexts& info) {
  Fill(info);
  exec();
}

}  // namespace vizor
