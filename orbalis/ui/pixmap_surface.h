#pragma once
// The canvas's surface on screen: a persistent pixmap that keeps its picture, painted by the
// PainterSurface of orbalis/picture.

#include <QPixmap>
#include <QSize>
#include <memory>

#include "orbalis/picture/painter_surface.h"

namespace orbalis {

class PixmapSurface : public PainterSurface {
 public:
  PixmapSurface();
  ~PixmapSurface() override;
  PixmapSurface(const PixmapSurface&) = delete;
  PixmapSurface& operator=(const PixmapSurface&) = delete;

  /// A new, empty picture of `size` pixels.
  void Resize(QSize size);
  /// The picture with everything drawn so far.
  const QPixmap& Pixmap();

 protected:
  /// One painter serves a whole redraw; it ends when the picture is shown or replaced.
  QPainter& Painter() override;
  QRect Area() const override { return pixmap_.rect(); }

 private:
  void EndPainting();

  QPixmap pixmap_;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace orbalis
