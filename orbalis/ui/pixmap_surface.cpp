/*
 * Keeps one QPainter open across drawing calls: Painter opens it on first use, and it is closed
 * before the pixmap is replaced, handed out or destroyed.
 */
#include "orbalis/ui/pixmap_surface.h"

namespace orbalis {

PixmapSurface::PixmapSurface() : pixmap_(1, 1) {}

PixmapSurface::~PixmapSurface() { EndPainting(); }

void PixmapSurface::Resize(QSize size) {
  EndPainting();
  // A size of 0 by 300 becomes 1 by 300, since no painter can open on a null pixmap.
  pixmap_ = QPixmap(size.expandedTo(QSize(1, 1)));
  pixmap_.fill(Qt::white);
}

const QPixmap& PixmapSurface::Pixmap() {
  EndPainting();
  return pixmap_;
}

QPainter& PixmapSurface::Painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&pixmap_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
  }
  return *painter_;
}

void PixmapSurface::EndPainting() { painter_.reset(); }

}  // namespace orbalis
