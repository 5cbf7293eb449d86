#include "vizor/ui/error_message_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "vizor/ui/dialog_frame.h"
#include "vizor/ui/tool_pictures.h"

namespace vizor {

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
  SetUpFixedDialog(*this, QStringLiteral("Form3"), QStringLiteral("Ошибка!!!"), 388, 246);

  auto* image1 = new QLabel(this);
  image1->setObjectName(QStringLiteral("Image1"));
  const QPixmap picture = ErrorPicture();
  image1->setPixmap(picture);
  image1->setGeometry(8, 8, picture.width(), picture.height());

  auto* staticText2 = new QLabel(QStringLiteral("Произошла ошибка!"), this);
  staticText2->setObjectName(QStringLiteral("StaticText2"));
  staticText2->setGeometry(208, 8, 151, 20);
  QFont bold = font();
  bold.setPixelSize(13);
  bold.setBold(true);
  bold.setStretch(QFont::Condensed);
  staticText2->setFont(bold);
  staticText2->setStyleSheet(QStringLiteral("color: red;"));

  auto* label1 = new QLabel(QStringLiteral("Описание ошибки:"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->adjustSize();
  label1->move(168, 32);

  memo1_ = new QPlainTextEdit(this);
  memo1_->setObjectName(QStringLiteral("Memo1"));
  memo1_->setGeometry(168, 48, 217, 65);
  memo1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo1_->setWordWrapMode(QTextOption::WordWrap);
  // The message is shown, not edited: Enter reaches the dialog's default button.
  memo1_->setReadOnly(true);
  memo1_->document()->setDocumentMargin(2);
  // The message wraps at the memo's width: it never needs to scroll sideways.
  memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoFont_ = memo1_->font();
  if (memoFont_.pixelSize() <= 0) memoFont_.setPixelSize(QFontInfo(memoFont_).pixelSize());

  auto* bevel1 = new QFrame(this);
  bevel1->setObjectName(QStringLiteral("Bevel1"));
  bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  bevel1->setGeometry(168, 120, 217, 2);

  auto* staticText1 = new QLabel(
      QStringLiteral("Сообщите, пожалуйста, об ошибке разработчику этой программы - Тарвису"),
      this);
  staticText1->setObjectName(QStringLiteral("StaticText1"));
  staticText1->setGeometry(168, 128, 217, 41);
  staticText1->setAlignment(Qt::AlignCenter);
  staticText1->setWordWrap(true);
  staticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  auto* edit2 = new QLineEdit(QString::fromUtf8(kDeveloperContact), this);
  edit2->setObjectName(QStringLiteral("Edit2"));
  edit2->setGeometry(168, 176, 217, 21);
  edit2->setReadOnly(true);
  QPalette palette = edit2->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  edit2->setPalette(palette);

  AddClosingButton(*this, QStringLiteral("&Вернуться к работе"), QStringLiteral("Button1"),
                   QRect(168, 208, 217, 27), true, true);
}

void TForm3::ShowError(const QString& message) {
  memo1_->clear();
  memo1_->setPlainText(message);
  FitMessage();
  exec();
}

void TForm3::FitMessage() {
  // The dialog's own size first; smaller, down to a size still read easily, while the wrapped
  // message is taller than the memo. The text is laid out as the memo lays it out, on the width
  // it has without a scroll bar.
  const QRect room = memo1_->contentsRect();
  QTextDocument layout;
  layout.setDocumentMargin(memo1_->document()->documentMargin());
  layout.setDefaultTextOption(memo1_->document()->defaultTextOption());
  layout.setPlainText(memo1_->toPlainText());
  layout.setTextWidth(room.width());
  QFont font = memoFont_;
  for (int pixels = memoFont_.pixelSize(); pixels >= kSmallestMemoPixelSize; --pixels) {
    font.setPixelSize(pixels);
    layout.setDefaultFont(font);
    if (layout.size().height() <= room.height()) break;
  }
  memo1_->setFont(font);
}

QString TForm3::Message() const { return memo1_->toPlainText(); }

}  // namespace vizor
