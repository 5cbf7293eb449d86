/*
 * Builds a modal box of fixed size whose content is set once, in the constructor. The shared frame
 * helper runs first and gives the dialog its size and font; the labels, separator and button are
 * then placed by pixel coordinates as children of the dialog, which deletes them with itself.
 */
#include "vizor/ui/about_dialog.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>

#include "vizor/drawing/program_icon.h"
#include "vizor/ui/dialog_frame.h"

namespace vizor {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  SetUpFixedDialog(*this, QStringLiteral("AboutBox"), QStringLiteral("О программе"), 264, 165);

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("ImageIcon"));
  icon->setPixmap(QPixmap::fromImage(OscilloscopeIcon(32)));
  icon->setToolTip(QStringLiteral("Vizor."));
  icon->setGeometry(16, 16, 32, 32);

  auto* title = new QLabel(QStringLiteral("Vizor."), this);
  title->setObjectName(QStringLiteral("LabelTitle"));
  QFont titleFont = title->font();
  titleFont.setBold(true);
  title->setFont(titleFont);
  title->setGeometry(64, 16, 184, 16);
  // Without a version the label stays empty, since the text would otherwise read "версия ." with
  // no number; 1.2 gives "версия 1.2.".
  const QString version = QCoreApplication::applicationVersion();
  auto* versionLabel =
      new QLabel(version.isEmpty() ? QString() : QStringLiteral("версия %1.").arg(version), this);
  versionLabel->setObjectName(QStringLiteral("LabelVersion"));
  versionLabel->setGeometry(64, 32, 184, 16);

  auto* about = new QLabel(QStringLiteral("Осцилограф: сигналы с верстака Orbalis и генератора "
                                          "Zel, их курсоры, статистика, суммы, разности и "
                                          "фазовые плоскости."),
                           this);
  about->setObjectName(QStringLiteral("LabelAbout"));
  about->setWordWrap(true);
  about->setGeometry(16, 60, 232, 52);

  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("Separator"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(8, 120, 248, 2);

  // As the default button it is pressed by Enter; Esc needs no code here, because QDialog rejects
  // on it by itself.
  AddClosingButton(*this, QStringLiteral("OK"), QStringLiteral("ButtonOK"), QRect(168, 130, 81, 25),
                   true, true);
}

}  // namespace vizor
