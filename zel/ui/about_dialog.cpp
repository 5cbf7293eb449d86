/*
 * Builds the generator's About box entirely in its constructor, as children placed at fixed pixel
 * positions in a window of fixed size. The parent window owns these children and deletes them, so
 * no pointers are kept. Control leaves through the OK button or the dialog's own closing, and no
 * result is stored.
 */
#include "zel/ui/about_dialog.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "zel/ui/program_icon.h"

#ifndef ZEL_VERSION
// Shown as the version when the build does not define ZEL_VERSION, which must be a string literal
// because QStringLiteral is applied to it below.
#define ZEL_VERSION "0"
#endif

namespace zel {

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("О программе"));
  setModal(true);
  setFixedSize(264, 150);

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("imgIcon"));
  icon->setPixmap(QPixmap::fromImage(GeneratorIcon(32)));
  icon->setToolTip(QStringLiteral("Zel."));
  icon->setGeometry(16, 16, 32, 32);

  auto* title = new QLabel(QStringLiteral("Zel."), this);
  title->setObjectName(QStringLiteral("lblTitle"));
  // The label's own font is copied and only made bold, so the title keeps the family and size of
  // the other texts.
  QFont titleFont = title->font();
  titleFont.setBold(true);
  title->setFont(titleFont);
  title->setGeometry(64, 12, 184, 18);
  auto* description = new QLabel(QStringLiteral("Генератор функций."), this);
  description->setObjectName(QStringLiteral("lblDescription"));
  description->setGeometry(64, 32, 184, 18);
  auto* version = new QLabel(QStringLiteral("версия %1.").arg(QStringLiteral(ZEL_VERSION)), this);
  version->setObjectName(QStringLiteral("lblVersion"));
  version->setGeometry(64, 52, 184, 18);

  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("linSeparator"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(8, 100, 248, 2);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);  // Enter; Esc closes the dialog as well
  ok->setGeometry(168, 112, 81, 25);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace zel
