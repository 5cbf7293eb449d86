/*
 * Draws the pictures with QPainter at the size asked for, instead of loading image files.
 * DrawGlyph is the core: PaintWorkbenchIcon puts it on a tile, WorkbenchIcon renders that into an
 * image, and InfoBannerImage sets the image beside the text. InfoBanner shows the result as a
 * pixmap, which needs a running QGuiApplication.
 */
#include "orbalis/panels/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "orbalis/panels/panel_layout.h"
#include "painting/icon_tile.h"

namespace orbalis {
namespace {

// The integrator glyph in a unit square: the 240-twip rectangle and the triangle of a
// 720 × 1440 glyph, scaled to `area`.
void DrawGlyph(QPainter& painter, const QRectF& area) {
  // The glyph takes the middle half of the width and 80% of the height. An area of 100 by 100 at
  // the origin gives x from 25 to 75 and y from 10 to 90.
  const double x0 = area.left() + area.width() * 0.25;
  const double w = area.width() * 0.5;
  const double top = area.top() + area.height() * 0.1;
  const double bottom = area.bottom() - area.height() * 0.1;
  const double body = w / 3.0;
  QPainterPath outline;
  // The path goes round the rectangle back to its start, which draws the edge shared with the
  // triangle, then runs through the tip to the foot of that edge.
  outline.moveTo(x0 + body, top);
  outline.lineTo(x0, top);
  outline.lineTo(x0, bottom);
  outline.lineTo(x0 + body, bottom);
  outline.lineTo(x0 + body, top);
  outline.lineTo(x0 + w, (top + bottom) / 2.0);
  outline.lineTo(x0 + body, bottom);
  painter.fillPath(outline, Qt::white);
  painter.drawPath(outline);
  // Input and output stubs.
  const double mid = (top + bottom) / 2.0;
  painter.drawLine(QPointF(x0 + w, mid), QPointF(area.right() - area.width() * 0.08, mid));
  // The inputs stand at a quarter, half and three quarters of the height: y = 30, 50 and 70 for a
  // glyph from 10 to 90. The middle one is level with the output.
  for (int k = 1; k <= 3; ++k) {
    const double y = top + (bottom - top) * k / 4.0;
    painter.drawLine(QPointF(area.left() + area.width() * 0.08, y), QPointF(x0, y));
  }
}

}  // namespace

QImage WorkbenchIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so it must be cleared before painting.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  PaintWorkbenchIcon(painter, size);
  return image;
}

void PaintWorkbenchIcon(QPainter& painter, int size) {
  const QRectF tile = painting::PaintIconTile(painter, size, QColor(70, 110, 170),
                                              QColor(30, 55, 100), QColor(20, 35, 70));
  // The line grows with the icon, 2 pixels at size 64, but stays at 1 pixel for sizes below 32.
  painter.setPen(QPen(Qt::black, qMax(1.0, size / 32.0)));
  DrawGlyph(painter, tile.adjusted(size * 0.05, size * 0.05, -size * 0.05, -size * 0.05));
}

QImage InfoBannerImage(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // The half-pixel inset centres the antialiased 1-pixel line on whole pixels; without it the
  // frame would blur over two rows.
  const QRectF frame(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  QLinearGradient shade(frame.topLeft(), frame.topRight());
  shade.setColorAt(0.0, QColor(232, 238, 248));
  shade.setColorAt(1.0, QColor(198, 212, 236));
  // This opaque fill covers the whole image, so no clearing is needed first.
  painter.fillRect(image.rect(), shade);
  painter.setPen(QPen(QColor(90, 110, 150), 1.0));
  painter.drawRect(frame);

  // At InfoBanner's 316 by 71 pixels the icon is 55 high, the text starts at x = 75, the title
  // gets 31 rows and each line below it 16.
  const int iconSize = qMax(16, size.height() - 16);
  painter.drawImage(QPoint(8, (size.height() - iconSize) / 2), WorkbenchIcon(iconSize));

  const QRect textArea(iconSize + 20, 4, size.width() - iconSize - 28, size.height() - 8);
  const int titleHeight = textArea.height() / 2;
  const int lineHeight = (textArea.height() - titleHeight) / 2;
  QFont title(QStringLiteral("DejaVu Sans"));
  title.setStyleHint(QFont::SansSerif);
  title.setBold(true);
  title.setPixelSize(qMax(10, titleHeight - 4));
  painter.setFont(title);
  painter.setPen(QColor(25, 45, 90));
  painter.drawText(QRect(textArea.left(), textArea.top(), textArea.width(), titleHeight),
                   Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Orbalis"));
  // Copied from the title to keep its family and style hint; only weight, width and size change.
  QFont subtitle = title;
  subtitle.setBold(false);
  subtitle.setStretch(QFont::Condensed);
  subtitle.setPixelSize(qMax(8, lineHeight - 3));
  painter.setFont(subtitle);
  painter.setPen(QColor(50, 60, 80));
  const int firstLine = textArea.top() + titleHeight + 1;
  painter.drawText(QRect(textArea.left(), firstLine, textArea.width(), lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Аналоговый вычислитель"));
  painter.drawText(QRect(textArea.left(), firstLine + lineHeight, textArea.width(), lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kWorkbenchVersion));
  return image;
}

QImage MadeInRussiaImage(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  const int third = size.height() / 3;
  painter.fillRect(QRect(0, 0, size.width(), third), QColor(255, 255, 255));
  painter.fillRect(QRect(0, third, size.width(), third), QColor(0, 57, 166));
  // The last stripe takes the rest of the division: a height of 50 gives 16, 16 and 18.
  painter.fillRect(QRect(0, 2 * third, size.width(), size.height() - 2 * third),
                   QColor(213, 43, 30));
  painter.setPen(QColor(90, 90, 90));
  painter.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
  return image;
}

InfoBanner::InfoBanner(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("imgInfo"));
  // The widget and the picture share one size, so the pixmap is shown unscaled.
  const QSize size(Twips(4740), Twips(1060));
  resize(size);
  setPixmap(QPixmap::fromImage(InfoBannerImage(size)));
  setToolTip(QStringLiteral("Orbalis"));
}

}  // namespace orbalis
