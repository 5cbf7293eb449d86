/*
 * Builds the widgets of the window's client area at fixed places given in twips and moves them
 * when the area changes size. LayOut first turns the area's pixels back into the window's outer
 * size in twips, then derives the places from it. Nothing is laid out until PlaceToolbars has
 * handed over the call toolbar. The closing laidOut signal lets the owner adapt its scroll range
 * and drawing to the new geometry.
 */
#include "orbalis/ui/client_area.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <cmath>

#include "orbalis/panels/block_panel.h"
#include "orbalis/panels/calculate_panel.h"
#include "orbalis/panels/input_panel.h"
#include "orbalis/panels/pictures.h"
#include "orbalis/ui/pixmap_surface.h"
#include "orbalis/ui/scheme_view.h"

namespace orbalis {
namespace {

// The window's outer size in twips is its client area plus the frame, caption and menu bar
// (750 twips) and the status bar (255 twips), as the layout in twips counts it.
constexpr int kFrameWidth = 120;
constexpr int kFrameHeight = 1005;
constexpr int kDesignWidth = 9495;
constexpr int kDesignHeight = 6060;

void Place(QWidget* widget, double left, double top, double width, double height) {
  widget->setGeometry(WindowPixels(left), WindowPixels(top), WindowPixels(width),
                      WindowPixels(height));
}

}  // namespace

// At 15 twips a pixel, 4005 twips are 267 pixels. Lengths that are no multiple of 15 are rounded,
// so they do not survive the way there and back.
int WindowPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
int WindowTwips(int pixels) { return static_cast<int>(pixels * kTwipsPerPixel); }

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize outer = window.frameGeometry().size();
  const int left = area.left() + (area.width() - outer.width()) / 2;
  // 9000 twips are 600 pixels; on a lower screen the window starts at the top edge.
  const int top = WindowTwips(area.height()) >= 9000
                      ? area.top() + (area.height() - outer.height()) / 2
                      : area.top();
  window.move(left, top);
}

ClientArea::ClientArea(const PanelContext& context, InputFiles& inputFiles, SimulationRun& run,
                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("frmMainClient"));

  pbScheme_ = new SchemeView(this);
  Place(pbScheme_, 0, 540, 9495, 4005);

  hsbMain_ = new QScrollBar(Qt::Horizontal, this);
  hsbMain_->setObjectName(QStringLiteral("hsbMain"));
  hsbMain_->setFocusPolicy(Qt::NoFocus);
  hsbMain_->setRange(0, 120);
  hsbMain_->setSingleStep(120);
  hsbMain_->setPageStep(600);
  Place(hsbMain_, 30, 4260, 9435, 255);

  imgInfo_ = new InfoBanner(this);
  imgInfo_->move(WindowPixels(2280), WindowPixels(4650));

  fraInput_ = new InputPanel(context, inputFiles, this);
  fraBlock_ = new BlockPanel(context, this);
  fraCalculate_ = new CalculatePanel(context, run, this);
  for (QWidget* panel : {static_cast<QWidget*>(fraInput_), static_cast<QWidget*>(fraBlock_),
                         static_cast<QWidget*>(fraCalculate_)}) {
    // The panels share one rectangle, so each needs a filled background to cover those behind it.
    panel->setAutoFillBackground(true);
    Place(panel, 120, 4560, 9255, 1215);
  }
  // Stacked with the calculation panel in front and the input panel at the back.
  fraInput_->raise();
  fraBlock_->raise();
  fraCalculate_->raise();
  // The scroll bar lies over the canvas's lower strip (4260 to 4515 twips, the canvas reaching
  // 4545), so it has to stay above the canvas.
  hsbMain_->raise();
}

// (9495 - 120) / 15 = 625 by (6060 - 1005) / 15 = 337 pixels.
QSize ClientArea::DesignSize() {
  return QSize(WindowPixels(kDesignWidth - kFrameWidth),
               WindowPixels(kDesignHeight - kFrameHeight));
}

void ClientArea::PlaceToolbars(QToolBar* modeToolbar, QToolBar* callToolbar) {
  Place(modeToolbar, 120, 0, 7575, 510);
  Place(callToolbar, 8310, 0, 1125, 510);
  tbrCall_ = callToolbar;
}

void ClientArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

// At the design size of 9495 by 6060 twips the canvas becomes 625 by 221 pixels. Its top is at 36,
// so it ends at 257, and the panels start at (6060 - 2190) / 15 = 258, just under it.
void ClientArea::LayOut() {
  if (window()->isMinimized() || !tbrCall_) return;
  const int width = WindowTwips(this->width()) + kFrameWidth;
  const int height = WindowTwips(this->height()) + kFrameHeight;
  QRect canvas = pbScheme_->geometry();
  // Below these limits the subtraction would go negative, so the canvas keeps its earlier width or
  // height.
  if (width >= 120) canvas.setWidth(WindowPixels(width - 120));
  if (height >= 2745) canvas.setHeight(WindowPixels(height - 2745));
  pbScheme_->setGeometry(canvas);
  for (QWidget* panel : {static_cast<QWidget*>(fraInput_), static_cast<QWidget*>(fraBlock_),
                         static_cast<QWidget*>(fraCalculate_)}) {
    panel->move(panel->x(), WindowPixels(height - 2190));
  }
  imgInfo_->move((this->width() - imgInfo_->width()) / 2, WindowPixels(height - 2100));
  if (width >= 1305) tbrCall_->move(WindowPixels(width - 1305), tbrCall_->y());
  const int canvasWidth = WindowTwips(canvas.width());
  QRect scroll = hsbMain_->geometry();
  if (canvasWidth >= 60) scroll.setWidth(WindowPixels(canvasWidth - 60));
  // The bar's top stays 285 / 15 = 19 pixels above the canvas's lower edge; at the design size
  // that is 257 - 19 = 238.
  scroll.moveTop(canvas.top() + canvas.height() - WindowPixels(285));
  hsbMain_->setGeometry(scroll);
  // Emitted last, because the receiver reads the canvas's new width.
  emit laidOut();
}

}  // namespace orbalis
