/*
 * Presents a signal's header texts and its drawing colour in a fixed-size, read-only dialog. The
 * constructor creates the widgets once, Fill() overwrites their contents, and ShowInfo() fills
 * before it enters the modal loop, so a reused dialog does not show the previous signal.
 */
#include "vizor/ui/tform5.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vizor {

TForm5::TForm5(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(QString::fromUtf8(kInfoCaption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  setFont(font);
  setFixedSize(392, 244);

  // The position of a caption decides which text it gets: Fill() lists its fields in this same
  // order.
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
    // Passing `this` as parent makes the dialog the owner of each label and box, so nothing here
    // is deleted by hand. The caption sits 3 pixels lower than its box to line up with the text
    // inside.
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
  // The label fills its own background only with this on; otherwise the signal's colour would not
  // appear.
  colour_->setAutoFillBackground(true);

  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("BitBtn1"));
  ok->setGeometry(156, 206, 81, 27);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm5::Fill(const SignalInfoTexts& info) {
  const std::string* texts[6] = {&info.FunctionX, &info.Remark,    &info.Freq,
                                 &info.Kind,      &info.StartTime, &info.Duration};
  for (int i = 0; i < 6; ++i) {
    edits_[i]->setText(QString::fromStdString(*texts[i]));
    // Setting a text leaves the cursor at its end, so a long remark would be scrolled to its tail.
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
