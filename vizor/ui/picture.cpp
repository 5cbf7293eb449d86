#include "vizor/ui/picture.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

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
  const double rightTime = position.RightTime();
  const double bottomValue = position.BottomValue();
  const double timeScale = position.TimeScale();
  const double valueScale = position.ValueScale();
  const double left = position.PlotRect().Left;
  const double top = position.PlotRect().Top;

  const TSample& first = function.Sample(0);
  double prevX = (first.X - leftTime) * timeScale + left;
  double prevY = (topValue - first.Y) * valueScale + top;
  bool inside = position.Contains(first.X, first.Y);

  for (std::int32_t k = 0; k * kBlockSize < count; ++k) {
    const TSampleBlock& block = *function.Block(k);
    const std::int32_t n = std::min(kBlockSize, count - k * kBlockSize);
    for (std::int32_t i = k == 0 ? 1 : 0; i < n; ++i) {
      const double t = block[i].X;
      const double v = block[i].Y;
      const double x = (t - leftTime) * timeScale + left;
      const double y = (topValue - v) * valueScale + top;
      if (leftTime <= t && t <= rightTime && bottomValue <= v && v <= topValue) {
        if (inside) {
          DrawLineReal(raster, prevX, prevY, x, y, pixel);
        } else {
          // The segment entering the window, drawn from its inside end.
          DrawLineReal(raster, x, y, prevX, prevY, pixel);
          inside = true;
        }
      } else if (inside) {
        DrawLineReal(raster, prevX, prevY, x, y, pixel);
      }
      prevX = x;
      prevY = y;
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
