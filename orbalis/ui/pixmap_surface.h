#pragma once
// The canvas's surface on screen: a persistent pixmap in pixels (15 twips each), shifted by the
// scroll position, with the system's sans-serif font at 8 and 12 points.

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <map>
#include <memory>

#include "orbalis/canvas/draw_surface.h"

namespace orbalis {

inline constexpr double kTwipsPerPixel = 15.0;

class PixmapSurface : public DrawSurface {
 public:
  PixmapSurface();
  ~PixmapSurface() override;
  PixmapSurface(const PixmapSurface&) = delete;
  PixmapSurface& operator=(const PixmapSurface&) = delete;

  /// A new, empty picture of `size` pixels.
  void Resize(QSize size);
  /// The scheme x shown at the picture's left edge.
  void SetVisibleLeft(double twips) { visibleLeft_ = twips; }
  /// The picture with everything drawn so far.
  const QPixmap& Pixmap();

  void Clear(Rgb background) override;
  void Line(double x1, double y1, double x2, double y2, Rgb color, LineStyle style) override;
  void Box(double x1, double y1, double x2, double y2, Rgb border, LineStyle style,
           std::optional<Rgb> fill) override;
  void Circle(double cx, double cy, double radius, Rgb border, std::optional<Rgb> fill) override;
  void Text(double x, double y, const std::string& text, int pointSize, Rgb color) override;
  double TextWidth(const std::string& text, int pointSize) override;
  double TextHeight(const std::string& text, int pointSize) override;

 private:
  /// One painter serves a whole redraw; it ends when the picture is shown or replaced.
  QPainter& Painter();
  void EndPainting();
  const QFont& FontOf(int pointSize);
  double PixelX(double twips) const;
  static double PixelY(double twips);

  QPixmap pixmap_;
  std::unique_ptr<QPainter> painter_;
  std::map<int, QFont> fonts_;
  double visibleLeft_ = 0.0;
};

}  // namespace orbalis
