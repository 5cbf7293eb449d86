/*
 * Asks the user what to do about a point that cannot be evaluated, and turns the button pressed
 * into an ErrorChoice. Ask() puts the message into the bold label, resets the stored choice and
 * runs the window modally; a button's handler records its choice and ends the modal loop, after
 * which Ask() returns what was recorded.
 */
#include "zel/ui/failed_point_dialog.h"

#include <QLabel>
#include <QPushButton>

namespace zel {
namespace {

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                 int h) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(x, y, w, h);
  label->setWordWrap(true);
  // Plain text keeps Qt from reading a message that contains characters such as "<" as rich text;
  // a formula quoted in it then appears as written.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

frmMistHandle::frmMistHandle(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmMistHandle"));
  setWindowTitle(QStringLiteral("Обработка ошибок"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  setFixedSize(420, 250);

  AddLabel(this, "lblTitle", QStringLiteral("Возникла следующая ошибка:"), 12, 10, 396, 18);
  mist_ = AddLabel(this, "Mist", QString(), 24, 30, 384, 36);
  QFont bold = mist_->font();
  bold.setBold(true);
  mist_->setFont(bold);
  AddLabel(this, "lblIgnore",
           QStringLiteral("Пропустить:       присвоить  функции в данной точке значение 0 и "
                          "продолжить"),
           12, 74, 396, 32);
  AddLabel(this, "lblIgnoreAll",
           QStringLiteral("Пропустить все:     то же, что и Пропустить, для __всех__  ситуаций, "
                          "где результат не может быть получен (например, деление на 0)"),
           12, 110, 396, 46);
  AddLabel(this, "lblFinish", QStringLiteral("Закончить:   остановить работу Генератора"), 12, 160,
           396, 18);

  // One row per button, with the member function that its click calls. The buttons are 120 wide
  // and start 138 apart, so 18 pixels lie between them and the last ends at 408, 12 short of the
  // window's edge.
  struct Button {
    const char* name;
    const char* caption;
    int x;
    void (frmMistHandle::*handler)();
  };
  const Button buttons[] = {
      {"cmdIgnore", "Пропустить", 12, &frmMistHandle::cmdIgnore_Click},
      {"cmdIgnoreAll", "Пропустить все", 150, &frmMistHandle::cmdIgnoreAll_Click},
      {"cmdFinish", "Закончить", 288, &frmMistHandle::cmdFinish_Click},
  };
  for (const Button& b : buttons) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setGeometry(b.x, 206, 120, 28);
    connect(button, &QPushButton::clicked, this, b.handler);
  }
}

void frmMistHandle::SetMessage(const QString& message) { mist_->setText(message); }

ErrorChoice frmMistHandle::Ask(const QString& message) {
  SetMessage(message);
  // Must be reset before exec(): the window can be asked again, and closing it by Esc or the frame
  // runs no handler, so the answer of the previous question would otherwise be returned.
  choice_ = ErrorChoice::Closed;
  exec();
  return choice_;
}

void frmMistHandle::cmdIgnore_Click() {
  // The choice travels in this field, not in the dialog's result code: the three handlers all end
  // with accept(), and Ask() ignores what exec() returns.
  choice_ = ErrorChoice::Skip;
  accept();
}

void frmMistHandle::cmdIgnoreAll_Click() {
  choice_ = ErrorChoice::SkipAll;
  accept();
}

void frmMistHandle::cmdFinish_Click() {
  choice_ = ErrorChoice::Finish;
  accept();
}

}  // namespace zel
