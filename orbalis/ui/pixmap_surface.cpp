#include "orbalis/ui/pixmap_surface.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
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

}  // namespace

PixmapSurface::PixmapSurface() : pixmap_(1, 1) {}

PixmapSurface::~PixmapSurface() { EndPainting(); }

void PixmapSurface::Resize(QSize size) {
  EndPainting();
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

double PixmapSurface::PixelX(double twips) const { return (twips - visibleLeft_) / kTwipsPerPixel; }
double PixmapSurface::PixelY(double twips) { return twips / kTwipsPerPixel; }

const QFont& PixmapSurface::FontOf(int pointSize) {
  auto found = fonts_.find(pointSize);
  if (found != fonts_.end()) return found->second;
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  // Points at 96 pixels an inch, the same scale as 15 twips a pixel.
  font.setPixelSize(Round(pointSize * 20 / kTwipsPerPixel));
  return fonts_.emplace(pointSize, font).first->second;
}

void PixmapSurface::Clear(Rgb background) {
  Painter().fillRect(pixmap_.rect(), ToColor(background));
}

void PixmapSurface::Line(double x1, double y1, double x2, double y2, Rgb color, LineStyle style) {
  // Like the desktop's own line drawing, a line covers its first pixel and not its last, so
  // fill lines that end on an outline leave the outline whole.
  const QPoint from(Round(PixelX(x1)), Round(PixelY(y1)));
  const QPoint to(Round(PixelX(x2)), Round(PixelY(y2)));
  const QPoint delta = to - from;
  const int steps = std::max(std::abs(delta.x()), std::abs(delta.y()));
  if (steps == 0) return;
  QPainter& painter = Painter();
  painter.setPen(QPen(ToColor(color), 0, ToPenStyle(style)));
  if (steps == 1) {
    painter.drawPoint(from);
    return;
  }
  const QPoint last(from.x() + Round(delta.x() * (steps - 1) / static_cast<double>(steps)),
                    from.y() + Round(delta.y() * (steps - 1) / static_cast<double>(steps)));
  painter.drawLine(from, last);
}

void PixmapSurface::Box(double x1, double y1, double x2, double y2, Rgb border, LineStyle style,
                        std::optional<Rgb> fill) {
  QPainter& painter = Painter();
  const QRect rect(QPoint(Round(PixelX(x1)), Round(PixelY(y1))),
                   QPoint(Round(PixelX(x2)), Round(PixelY(y2))));
  if (fill) painter.fillRect(rect, ToColor(*fill));
  painter.setPen(QPen(ToColor(border), 0, ToPenStyle(style)));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect.normalized().adjusted(0, 0, -1, -1));
}

void PixmapSurface::Circle(double cx, double cy, double radius, Rgb border,
                           std::optional<Rgb> fill) {
  QPainter& painter = Painter();
  painter.setPen(QPen(ToColor(border), 0));
  painter.setBrush(fill ? QBrush(ToColor(*fill)) : QBrush(Qt::NoBrush));
  const double r = radius / kTwipsPerPixel;
  painter.drawEllipse(QPointF(Round(PixelX(cx)), Round(PixelY(cy))), r, r);
}

void PixmapSurface::Text(double x, double y, const std::string& text, int pointSize, Rgb color) {
  QPainter& painter = Painter();
  const QFont& font = FontOf(pointSize);
  painter.setFont(font);
  painter.setPen(ToColor(color));
  const QFontMetricsF metrics(font);
  painter.drawText(QPointF(Round(PixelX(x)), Round(PixelY(y)) + metrics.ascent()),
                   QString::fromStdString(text));
}

double PixmapSurface::TextWidth(const std::string& text, int pointSize) {
  return QFontMetricsF(FontOf(pointSize)).horizontalAdvance(QString::fromStdString(text)) *
         kTwipsPerPixel;
}

double PixmapSurface::TextHeight(const std::string&, int pointSize) {
  return QFontMetricsF(FontOf(pointSize)).height() * kTwipsPerPixel;
}

}  // namespace orbalis
