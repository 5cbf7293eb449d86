#include "vizor/ui/picture.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>

#include "vizor/ui/line_raster.h"

namespace vizor {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// The image as 32-bit pixel memory; other formats are converted first.
Raster RasterOf(QImage& picture) {
  if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32) {
    picture = picture.convertToFormat(QImage::Format_RGB32);
  }
  Raster raster;
  raster.bits = reinterpret_cast<std::uint32_t*>(picture.bits());
  raster.stride = picture.bytesPerLine() / 4;
  raster.width = picture.width();
  raster.height = picture.height();
  return raster;
}

}  // namespace

QImage NewPicture() {
  QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  picture.fill(Qt::white);
  return picture;
}

QFont LabelFont() {
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  font.setStyleStrategy(QFont::NoAntialias);
  for (int size = 10; size > 1; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).height() <= 10) break;
  }
  return font;
}

void DrawAxis(const TAxis& axis, QImage& picture, const TPosition& position) {
  const Raster raster = RasterOf(picture);
  for (const AxisSegment& line : axis.Segments()) {
    DrawLine(raster, line.X1, line.Y1, line.X2, line.Y2, kBlack);
  }
  const std::vector<AxisLabel> labels = axis.Labels(position);
  QPainter painter(&picture);
  const QFont font = LabelFont();
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetrics metrics(font);
  for (const AxisLabel& label : labels) {
    const QString text = QString::fromStdString(label.Text);
    // Opaque background: the text's cell, as wide as the text advances.
    painter.fillRect(label.X, label.Y, metrics.horizontalAdvance(text), metrics.height(),
                     Qt::white);
    painter.drawText(label.X, label.Y + metrics.ascent(), text);
  }
}

void PlotFunction(const TFunction& function, QImage& picture, const TPosition& position) {
  const std::int32_t count = function.Count();
  if (count == 0) return;
  const Raster raster = RasterOf(picture);
  const std::uint32_t pixel = 0xFF000000u | (function.Color & 0xFFFFFFu);
  const double leftTime = position.LeftTime();
  const double topValue = position.TopValue();
  const double timeScale = position.TimeScale();
  const double valueScale = position.ValueScale();
  const double left = position.PlotRect().Left;
  const double top = position.PlotRect().Top;
  auto pixelX = [&](double t) { return (t - leftTime) * timeScale + left; };
  auto pixelY = [&](double v) { return (topValue - v) * valueScale + top; };

  // Until a sample lies inside the window nothing is drawn; the segment that enters is drawn
  // from its inside end back to its outside end.
  const TSample& first = function.Sample(0);
  double prevX = pixelX(first.X);
  double prevY = pixelY(first.Y);
  std::int32_t i = 1;
  if (!position.Contains(first.X, first.Y)) {
    for (; i < count; ++i) {
      const TSample& s = function.Sample(i);
      const double x = pixelX(s.X);
      const double y = pixelY(s.Y);
      if (position.Contains(s.X, s.Y)) {
        DrawLineReal(raster, x, y, prevX, prevY, pixel);
        prevX = x;
        prevY = y;
        ++i;
        break;
      }
      prevX = x;
      prevY = y;
    }
  }

  // From then on every segment is drawn, whether it runs inside the window or not. A trace has
  // one colour, so only the set of pixels matters, not the order they are set in. Most steps
  // move by at most one pixel each way; such a line sets just its start pixel, which is done here
  // without a branch (a step of zero length sets nothing). Longer steps, and points far out or
  // not numbers, take the general line.
  std::uint32_t sink = 0;
  const double limit = kCoordinateLimit;
  bool prevNear = std::fabs(prevX) < limit && std::fabs(prevY) < limit;
  std::int64_t px = prevNear ? static_cast<std::int64_t>(prevX) : 0;
  std::int64_t py = prevNear ? static_cast<std::int64_t>(prevY) : 0;
  const auto width = static_cast<std::uint64_t>(raster.width);
  const auto height = static_cast<std::uint64_t>(raster.height);
  while (i < count) {
    const TSampleBlock& block = *function.Block(i / kBlockSize);
    const std::int32_t blockEnd = std::min(count, (i / kBlockSize + 1) * kBlockSize);
    for (; i < blockEnd; ++i) {
      const TSample& s = block[i % kBlockSize];
      const double x = pixelX(s.X);
      const double y = pixelY(s.Y);
      const bool near = std::fabs(x) < limit && std::fabs(y) < limit;
      const std::int64_t ix = near ? static_cast<std::int64_t>(x) : 0;
      const std::int64_t iy = near ? static_cast<std::int64_t>(y) : 0;
      const std::uint64_t stepX = static_cast<std::uint64_t>(ix - px + 1);
      const std::uint64_t stepY = static_cast<std::uint64_t>(iy - py + 1);
      if (near && prevNear && stepX <= 2 && stepY <= 2) {
        const bool moved = ((ix ^ px) | (iy ^ py)) != 0;
        const bool visible =
            static_cast<std::uint64_t>(px) < width && static_cast<std::uint64_t>(py) < height;
        std::uint32_t* target = moved && visible ? raster.bits + py * raster.stride + px : &sink;
        *target = pixel;
      } else {
        DrawLineReal(raster, prevX, prevY, x, y, pixel);
      }
      prevX = x;
      prevY = y;
      prevNear = near;
      px = ix;
      py = iy;
    }
  }
}

void DrawBackground(const TField& field, QImage& picture) {
  const Raster raster = RasterOf(picture);
  const TPixelRect& plot = field.Position.PlotRect();
  const std::int32_t x0 = std::max(plot.Left, 0);
  const std::int32_t x1 = std::min(plot.Right, raster.width);
  for (std::int32_t y = std::max(plot.Top, 0); y < std::min(plot.Bottom, raster.height); ++y) {
    std::uint32_t* row = raster.bits + y * raster.stride;
    std::fill(row + x0, row + x1, kWhite);
  }
  DrawAxis(field.ValueAxis, picture, field.Position);
  DrawAxis(field.TimeAxis, picture, field.Position);
}

void RedrawAll(const TField& field, QImage& picture, ProgressBar* progress) {
  DrawBackground(field, picture);
  if (progress != nullptr) progress->SetProgress(20);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (const TFunction* function = field.Function(slot)) {
      PlotFunction(*function, picture, field.Position);
    }
    if (progress != nullptr) progress->SetProgress(slot * 10 + 20);
  }
  if (progress != nullptr) progress->SetProgress(0);
}

}  // namespace vizor
