// `frmMessage`, the start-up notice "Предупреждение".
#include "orbalis/panels/notice_dialog.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "orbalis/panels/panel_layout.h"

namespace orbalis {

QString StartupNoticeText() {
  return QStringLiteral(
      "Программа \"Orbalis\" находится в стадии бета-тестирования.\r\n"
      "\r\n"
      "Обо всех замеченных ошибках, недоработках, а также о своих пожеланиях просим сообщать "
      "ведущему разработчику проекта через систему учёта задач (issue tracker) проекта.");
}

// The main window is only remembered, not made the parent, so the notice neither belongs to it nor
// needs one; null is allowed.
frmMessage::frmMessage(QWidget* mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("frmMessage"));
  setWindowTitle(QStringLiteral("Предупреждение"));
  setModal(true);
  UseControlFont(this);
  // The contents fit this width with equal margins: 120 + 6015 + 120 = 6255 twips, and the right
  // button ends at 4920 + 1215 = 6135.
  setFixedSize(Twips(6255), Twips(2370));

  txtMessage_ = new QPlainTextEdit(this);
  txtMessage_->setObjectName(QStringLiteral("txtMessage"));
  txtMessage_->setReadOnly(true);
  QFont bold(QStringLiteral("DejaVu Sans"));
  bold.setStyleHint(QFont::SansSerif);
  bold.setPointSizeF(9.75);
  bold.setBold(true);
  txtMessage_->setFont(bold);
  txtMessage_->setPlainText(StartupNoticeText());
  PlaceTwips(txtMessage_, 120, 120, 6015, 1695);

  command1_ = new QPushButton(QStringLiteral("&ОК"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  PlaceTwips(command1_, 120, 1920, 1215, 375);
  command2_ = new QPushButton(QStringLiteral("&Отмена"), this);
  command2_->setObjectName(QStringLiteral("Command2"));
  PlaceTwips(command2_, 4920, 1920, 1215, 375);

  connect(command1_, &QPushButton::clicked, this, [this] {
    // The main window is shown before the notice closes, so there is no moment without a visible
    // window.
    if (mainWindow_ != nullptr) mainWindow_->show();
    endsWorkbench_ = false;
    accept();
  });
  // The close box and Escape also end in reject, which leaves endsWorkbench_ true.
  connect(command2_, &QPushButton::clicked, this, &QDialog::reject);

  // Centred on the screen: the main window is still hidden.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Subtracting the notice's own centre gives its top left corner: in an area of 1920 by 1040 at
    // the origin, a 400 by 150 window goes to 959 - 199 = 760 and 519 - 74 = 445.
    move(area.center() - rect().center());
  }
}

void frmMessage::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for instance on restoring a minimised
  // window; they must neither beep again nor reset the answer.
  if (!event->spontaneous()) {
    QApplication::beep();
    endsWorkbench_ = true;
  }
  QDialog::showEvent(event);
}

bool ShowStartupNotice(QWidget* mainWindow) {
  frmMessage notice(mainWindow);
  notice.exec();
  // The answer is read from the flag, not from the result of exec, which blocks until the notice
  // is closed.
  return !notice.EndsWorkbench();
}

}  // namespace orbalis
