#pragma once
// The canvas's DrawSurface on a QPainter: twips to pixels (15 twips each), shifted by the scroll
// position, with the system's sans-serif font at 8 and 12 points. On a raster device (the
// canvas's pixmap, a picture's image) lines cover whole pixels as the desktop draws them; on a
// vector device (SVG, PDF, a printer) the same lines are strokes through those pixels' centres,
// so that the document shows the raster picture within anti-aliasing.

#include <QFont>
#include <QPainter>
#include <QRect>
#include <map>

#include "orbalis/canvas/draw_surface.h"

namespace orbalis {

inline constexpr double kTwipsPerPixel = 15.0;

class PainterSurface : public DrawSurface {
 public:
  enum class Device { Raster, Vector };

  explicit PainterSurface(Device device = Device::Raster) : device_(device) {}

  /// The scheme x shown at the picture's left edge.
  void SetVisibleLeft(double twips) { visibleLeft_ = twips; }

  void Clear(Rgb background) override;
  void Line(double x1, double y1, double x2, double y2, Rgb color, LineStyle style) override;
  void Box(double x1, double y1, double x2, double y2, Rgb border, LineStyle style,
           std::optional<Rgb> fill) override;
  void Circle(double cx, double cy, double radius, Rgb border, std::optional<Rgb> fill) override;
  void Text(double x, double y, const std::string& text, int pointSize, Rgb color) override;
  double TextWidth(const std::string& text, int pointSize) override;
  double TextHeight(const std::string& text, int pointSize) override;

 protected:
  /// The painter of the device; it lasts at least for one whole drawing.
  virtual QPainter& Painter() = 0;
  /// The device's area in pixels, which Clear fills.
  virtual QRect Area() const = 0;

 private:
  QPen Pen(Rgb color, Qt::PenStyle style) const;
  const QFont& FontOf(int pointSize);
  double PixelX(double twips) const;
  static double PixelY(double twips);

  Device device_;
  std::map<int, QFont> fonts_;
  double visibleLeft_ = 0.0;
};

/// A PainterSurface on a painter the caller owns, over an area of `area` pixels.
class DeviceSurface : public PainterSurface {
 public:
  DeviceSurface(QPainter& painter, QRect area, Device device)
      : PainterSurface(device), painter_(painter), area_(area) {}

 protected:
  QPainter& Painter() override { return painter_; }
  QRect Area() const override { return area_; }

 private:
  QPainter& painter_;
  QRect area_;
};

}  // namespace orbalis
