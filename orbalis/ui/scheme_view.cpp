/*
 * Shows the surface's pixmap and turns presses on transparent child widgets into BlockPressed with
 * the block's number. Drawing goes to the surface, and paintEvent only copies the result. A resize
 * discards the picture and emits Resized, so that the owner can draw it again.
 */
#include "orbalis/ui/scheme_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "orbalis/canvas/scheme_canvas.h"

namespace orbalis {

ClickTarget::ClickTarget(int number, QWidget* parent) : QWidget(parent), number_(number) {
  setObjectName(QStringLiteral("imgBlock%1").arg(number));
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
}

void ClickTarget::mousePressEvent(QMouseEvent* event) {
  emit Pressed(number_, event->button());
  // An accepted press does not travel on to the SchemeView beneath.
  event->accept();
}

SchemeView::SchemeView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pbScheme"));
  // Qt then skips erasing the background, because the pixmap covers the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  for (int n = 1; n <= MaxBlocks; ++n) {
    auto* target = new ClickTarget(n, this);
    connect(target, &ClickTarget::Pressed, this, &SchemeView::BlockPressed);
    // Numbers start at 1 and array slots at 0; the array's 15 slots must be enough for MaxBlocks.
    targets_[static_cast<std::size_t>(n - 1)] = target;
  }
  PlaceTargets(0);
}

void SchemeView::PlaceTargets(double visibleLeft) {
  for (int n = 1; n <= MaxBlocks; ++n) {
    // Scheme twips become widget pixels. A glyph scrolled off to the left gets a negative x, which
    // lround still rounds to the nearest pixel.
    const double left = (GlyphX(n) - visibleLeft) / kTwipsPerPixel;
    Target(n)->setGeometry(static_cast<int>(std::lround(left)),
                           static_cast<int>(kGlyphTop / kTwipsPerPixel),
                           static_cast<int>(kGlyphWidth / kTwipsPerPixel),
                           static_cast<int>(kGlyphHeight / kTwipsPerPixel));
  }
}

void SchemeView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, surface_.Pixmap());
}

void SchemeView::resizeEvent(QResizeEvent*) {
  surface_.Resize(size());
  emit Resized();
}

}  // namespace orbalis
