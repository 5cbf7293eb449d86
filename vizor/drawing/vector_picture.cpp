#include "vizor/drawing/vector_picture.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "vizor/drawing/line_raster.h"
#include "vizor/drawing/picture.h"

namespace vizor {
namespace {

QColor Colour(std::uint32_t rgb) { return QColor::fromRgb(rgb & 0xFFFFFFu); }

QPen Stroke(const QColor& colour) {
  return QPen(colour, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
}

// A one-pixel line of the image from (x0, y0) up to, not including, (x1, y1), as a stroke: the
// centre line of the pixels it sets, from the near edge of the first to the near edge of the
// last one left out, so that a level or upright line covers exactly the image's pixels.
void StrokeSegment(QPainter& painter, const AxisSegment& s) {
  const double dx = s.X2 - s.X1;
  const double dy = s.Y2 - s.Y1;
  const double major = std::max(std::fabs(dx), std::fabs(dy));
  if (major == 0) return;
  const double vx = 0.5 * dx / major;
  const double vy = 0.5 * dy / major;
  painter.drawLine(QPointF(s.X1 + 0.5 - vx, s.Y1 + 0.5 - vy),
                   QPointF(s.X2 + 0.5 - vx, s.Y2 + 0.5 - vy));
}

void PaintAxis(const TAxis& axis, QPainter& painter, const TPosition& position) {
  painter.setPen(Stroke(Qt::black));
  for (const AxisSegment& line : axis.Segments()) StrokeSegment(painter, line);
  const QFont font = LabelFont();
  const QFontMetrics metrics(font);
  painter.setFont(font);
  for (const AxisLabel& label : axis.Labels(position)) {
    const QString text = QString::fromStdString(label.Text);
    painter.fillRect(QRectF(label.X, label.Y, metrics.horizontalAdvance(text), metrics.height()),
                     Qt::white);
    painter.drawText(QPointF(label.X, label.Y + metrics.ascent()), text);
  }
}

// The part of the segment a ... b inside `box` (Liang and Barsky); false when none is.
bool Clip(QPointF& a, QPointF& b, const QRectF& box) {
  double t0 = 0.0;
  double t1 = 1.0;
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                       box.bottom() - a.y()};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const QPointF from = a;
  a = QPointF(from.x() + t0 * dx, from.y() + t0 * dy);
  b = QPointF(from.x() + t1 * dx, from.y() + t1 * dy);
  return true;
}

// The strokes of one trace: segments between the pixels the image gives the samples (their
// positions truncated), through the pixels' centres. Points that follow one another in one
// pixel column are joined into the stretch they cover: the first, the lowest, the highest and
// the last, which cover the same pixels as the steps between them all.
class TraceStrokes {
 public:
  explicit TraceStrokes(QPainterPath& path) : path_(path) {}

  // The segment from the pixel position `a` (the previous segment's end) to `b`.
  void Segment(double ax, double ay, double bx, double by) {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) {
      Lift();
      return;
    }
    const double limit = kCoordinateLimit;
    const bool near = std::fabs(ax) < limit && std::fabs(ay) < limit && std::fabs(bx) < limit &&
                      std::fabs(by) < limit;
    if (near) {
      const auto x0 = static_cast<std::int64_t>(ax);
      const auto y0 = static_cast<std::int64_t>(ay);
      const auto x1 = static_cast<std::int64_t>(bx);
      const auto y1 = static_cast<std::int64_t>(by);
      if (Inside(x0, y0) && Inside(x1, y1)) {
        if (!open_ || x0 != column_ || y0 != last_) StartAt(x0, y0);
        To(x1, y1);
        return;
      }
      ClippedPiece(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x1 + 0.5, y1 + 0.5));
      return;
    }
    ClippedPiece(QPointF(ax, ay), QPointF(bx, by));
  }

  // The pen lifted: the next segment starts a stroke of its own.
  void Lift() {
    FlushColumn();
    open_ = false;
  }

 private:
  static bool Inside(std::int64_t x, std::int64_t y) {
    return x >= 0 && x < kPictureWidth && y >= 0 && y < kPictureHeight;
  }
  static QPointF Centre(std::int64_t x, std::int64_t y) {
    return QPointF(static_cast<double>(x) + 0.5, static_cast<double>(y) + 0.5);
  }

  // A segment reaching beyond the picture: only its part over the picture, a stroke of its own.
  void ClippedPiece(QPointF a, QPointF b) {
    Lift();
    if (!Clip(a, b, QRectF(0, 0, kPictureWidth, kPictureHeight))) return;
    path_.moveTo(a);
    path_.lineTo(b);
  }

  void StartAt(std::int64_t x, std::int64_t y) {
    Lift();
    path_.moveTo(Centre(x, y));
    open_ = true;
    column_ = x;
    first_ = low_ = high_ = last_ = y;
  }

  void To(std::int64_t x, std::int64_t y) {
    if (x == column_) {
      low_ = std::min(low_, y);
      high_ = std::max(high_, y);
      last_ = y;
      return;
    }
    FlushColumn();
    path_.lineTo(Centre(x, y));
    column_ = x;
    first_ = low_ = high_ = last_ = y;
  }

  void FlushColumn() {
    if (!open_) return;
    std::int64_t at = first_;
    for (const std::int64_t y : {low_, high_, last_}) {
      if (y == at) continue;
      path_.lineTo(Centre(column_, y));
      at = y;
    }
    first_ = low_ = high_ = last_;
  }

  QPainterPath& path_;
  bool open_ = false;
  std::int64_t column_ = 0;
  std::int64_t first_ = 0, low_ = 0, high_ = 0, last_ = 0;
};

void PaintTrace(const TFunction& function, QPainter& painter, const TPosition& position) {
  const std::int32_t count = function.Count();
  if (count < 2) return;
  const double left = position.PlotRect().Left;
  const double top = position.PlotRect().Top;
  auto px = [&](const TSample& s) {
    return (s.X - position.LeftTime()) * position.TimeScale() + left;
  };
  auto py = [&](const TSample& s) {
    return (position.TopValue() - s.Y) * position.ValueScale() + top;
  };

  QPainterPath path;
  TraceStrokes strokes(path);
  const TSample& first = function.Sample(0);
  double penX = px(first);
  double penY = py(first);
  bool inside = position.Contains(first.X, first.Y);
  for (std::int32_t i = 1; i < count; ++i) {
    const TSample& s = function.Sample(i);
    const double x = px(s);
    const double y = py(s);
    // Nothing until a sample lies inside the window; from then on every segment.
    if (inside || position.Contains(s.X, s.Y)) {
      strokes.Segment(penX, penY, x, y);
      inside = true;
    }
    penX = x;
    penY = y;
  }
  strokes.Lift();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(Stroke(Colour(function.Color)));
  painter.drawPath(path);
}

}  // namespace

void PaintPicture(const TField& field, QPainter& painter) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(QRectF(0, 0, kPictureWidth, kPictureHeight), Qt::white);
  PaintAxis(field.ValueAxis, painter, field.Position);
  PaintAxis(field.TimeAxis, painter, field.Position);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (const TFunction* function = field.Function(slot)) {
      PaintTrace(*function, painter, field.Position);
    }
  }
  painter.restore();
}

void PaintPrintPage(const TField& field, QPainter& painter, const QRectF& page,
                    const std::vector<std::string>& lines, const std::vector<LegendRow>& rows) {
  constexpr double kGap = 10.0;   // between the picture and the texts, in picture pixels
  constexpr double kLine = 14.0;  // one text line
  constexpr int kTextSize = 10;   // the texts' pixel size
  const double below = kGap + kLine * static_cast<double>(lines.size() + rows.size());
  const double scale =
      std::min(page.width() / kPictureWidth, page.height() / (kPictureHeight + below));
  if (!(scale > 0)) return;

  painter.save();
  painter.translate(page.topLeft());
  painter.scale(scale, scale);
  PaintPicture(field, painter);
  painter.setPen(QPen(Qt::black, 0.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(0, 0, kPictureWidth, kPictureHeight));

  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kTextSize);
  painter.setFont(font);
  const double ascent = QFontMetricsF(font).ascent();
  double y = kPictureHeight + kGap;
  painter.setPen(Qt::black);
  for (const std::string& line : lines) {
    painter.drawText(QPointF(0, y + ascent), QString::fromStdString(line));
    y += kLine;
  }
  for (const LegendRow& row : rows) {
    const QRectF box(0, y + 1, kTextSize, kTextSize);
    painter.fillRect(box, Colour(row.colour));
    painter.setPen(QPen(Qt::black, 0.5));
    painter.drawRect(box);
    painter.drawText(QPointF(kTextSize + 6, y + ascent), QString::fromStdString(row.text));
    y += kLine;
  }
  painter.restore();
}

}  // namespace vizor
