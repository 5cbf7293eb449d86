// `frmAbout`, the About box "О программе".
#include "orbalis/panels/about_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "orbalis/panels/panel_layout.h"
#include "orbalis/panels/pictures.h"

namespace orbalis {

// Each widget gets the dialog as its parent, so Qt deletes them with it and cmdOK_ needs no
// delete.
frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("О программе"));
  setModal(true);
  UseControlFont(this);
  setFixedSize(Twips(3960), Twips(2475));

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("imgIcon"));
  // Drawn at the size the label is given, since a QLabel does not scale its pixmap by default.
  icon->setPixmap(QPixmap::fromImage(WorkbenchIcon(Twips(480))));
  icon->setToolTip(QStringLiteral("Orbalis."));
  PlaceTwips(icon, 240, 240, 480, 480);

  auto* title = new QLabel(QStringLiteral("Orbalis."), this);
  title->setObjectName(QStringLiteral("lblTitle"));
  // Works on a copy of the label's font, so only the weight differs from the other texts.
  QFont titleFont = title->font();
  titleFont.setBold(true);
  title->setFont(titleFont);
  PlaceTwips(title, 960, 240, 2760, 240);
  auto* version = new QLabel(QString::fromUtf8(kWorkbenchVersion), this);
  version->setObjectName(QStringLiteral("lblVersion"));
  PlaceTwips(version, 960, 480, 2760, 240);

  auto* madeIn = new QLabel(this);
  madeIn->setObjectName(QStringLiteral("imgMadeIn"));
  madeIn->setPixmap(QPixmap::fromImage(MadeInRussiaImage(QSize(Twips(720), Twips(480)))));
  madeIn->setToolTip(QStringLiteral("Сделано в России."));
  PlaceTwips(madeIn, 240, 1200, 720, 480);

  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("linSeparator"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  // From 120 the line runs 3720, ending at 3840, which leaves the same 120 margin on the right of
  // the 3960 width.
  PlaceTwips(line, 120, 1905, 3720, 30);

  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);  // Enter; Esc closes the dialog as well
  PlaceTwips(cmdOK_, 2520, 2040, 1215, 375);
  // accept() ends exec() with Accepted, while Esc and the close box end it with Rejected.
  connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace orbalis
