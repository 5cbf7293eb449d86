#include "orbalis/picture/painter_surface.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orbalis {
namespace {

QColor ToColor(Rgb c) { return QColor(c.r, c.g, c.b); }

Qt::PenStyle ToPenStyle(LineStyle style) {
  switch (style) {
    case LineStyle::Dash:
      return Qt::DashLine;
    case LineStyle::Dot:
      return Qt::DotLine;
    case LineStyle::Solid:
      break;
  }
  return Qt::SolidLine;
}

/// Whole pixels: twips are rounded to the nearest pixel.
int Round(double pixels) { return static_cast<int>(std::lround(pixels)); }

/// The centre of pixel `p`, where a vector stroke runs that stands for it.
QPointF Centre(QPoint p) { return QPointF(p.x() + 0.5, p.y() + 0.5); }

}  // namespace

double PainterSurface::PixelX(double twips) const {
  return (twips - visibleLeft_) / kTwipsPerPixel;
}
double PainterSurface::PixelY(double twips) { return twips / kTwipsPerPixel; }

QPen PainterSurface::Pen(Rgb color, Qt::PenStyle style) const {
  // On a raster device a cosmetic pen sets whole pixels; a vector stroke is one pixel wide, its
  // square ends covering the first and last pixel whole.
  if (device_ == Device::Raster) return QPen(ToColor(color), 0, style);
  return QPen(ToColor(color), 1.0, style, Qt::SquareCap, Qt::MiterJoin);
}

const QFont& PainterSurface::FontOf(int pointSize) {
  auto found = fonts_.find(pointSize);
  if (found != fonts_.end()) return found->second;
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  // Points at 96 pixels an inch, the same scale as 15 twips a pixel.
  font.setPixelSize(Round(pointSize * 20 / kTwipsPerPixel));
  return fonts_.emplace(pointSize, font).first->second;
}

void PainterSurface::Clear(Rgb background) { Painter().fillRect(Area(), ToColor(background)); }

void PainterSurface::Line(double x1, double y1, double x2, double y2, Rgb color, LineStyle style) {
  // Like the desktop's own line drawing, a line covers its first pixel and not its last, so
  // fill lines that end on an outline leave the outline whole.
  const QPoint from(Round(PixelX(x1)), Round(PixelY(y1)));
  const QPoint to(Round(PixelX(x2)), Round(PixelY(y2)));
  const QPoint delta = to - from;
  const int steps = std::max(std::abs(delta.x()), std::abs(delta.y()));
  if (steps == 0) return;
  QPainter& painter = Painter();
  painter.setPen(Pen(color, ToPenStyle(style)));
  const QPoint last(from.x() + Round(delta.x() * (steps - 1) / static_cast<double>(steps)),
                    from.y() + Round(delta.y() * (steps - 1) / static_cast<double>(steps)));
  if (device_ == Device::Vector) {
    painter.drawLine(Centre(from), Centre(last));
  } else if (steps == 1) {
    painter.drawPoint(from);
  } else {
    painter.drawLine(from, last);
  }
}

void PainterSurface::Box(double x1, double y1, double x2, double y2, Rgb border, LineStyle style,
                         std::optional<Rgb> fill) {
  QPainter& painter = Painter();
  const QRect rect(QPoint(Round(PixelX(x1)), Round(PixelY(y1))),
                   QPoint(Round(PixelX(x2)), Round(PixelY(y2))));
  if (fill) painter.fillRect(rect, ToColor(*fill));
  painter.setPen(Pen(border, ToPenStyle(style)));
  painter.setBrush(Qt::NoBrush);
  // The outline covers the rectangle's outer pixels: on a raster device a rectangle one pixel
  // smaller (its outline is drawn one pixel wider), as strokes through their centres otherwise.
  const QRect r = rect.normalized();
  if (device_ == Device::Vector) {
    painter.drawRect(QRectF(r.x() + 0.5, r.y() + 0.5, r.width() - 1, r.height() - 1));
  } else {
    painter.drawRect(r.adjusted(0, 0, -1, -1));
  }
}

void PainterSurface::Circle(double cx, double cy, double radius, Rgb border,
                            std::optional<Rgb> fill) {
  QPainter& painter = Painter();
  painter.setPen(Pen(border, Qt::SolidLine));
  painter.setBrush(fill ? QBrush(ToColor(*fill)) : QBrush(Qt::NoBrush));
  const double r = radius / kTwipsPerPixel;
  const QPoint centre(Round(PixelX(cx)), Round(PixelY(cy)));
  painter.drawEllipse(device_ == Device::Vector ? Centre(centre) : QPointF(centre), r, r);
}

void PainterSurface::Text(double x, double y, const std::string& text, int pointSize, Rgb color) {
  QPainter& painter = Painter();
  const QFont& font = FontOf(pointSize);
  painter.setFont(font);
  painter.setPen(ToColor(color));
  const QFontMetricsF metrics(font);
  painter.drawText(QPointF(Round(PixelX(x)), Round(PixelY(y)) + metrics.ascent()),
                   QString::fromStdString(text));
}

double PainterSurface::TextWidth(const std::string& text, int pointSize) {
  return QFontMetricsF(FontOf(pointSize)).horizontalAdvance(QString::fromStdString(text)) *
         kTwipsPerPixel;
}

double PainterSurface::TextHeight(const std::string&, int pointSize) {
  return QFontMetricsF(FontOf(pointSize)).height() * kTwipsPerPixel;
}

}  // namespace orbalis
