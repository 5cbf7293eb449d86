/*
 * Draws the window's small pictures with QPainter, so no image files are loaded. ToolIcon() calls
 * Draw() twice, once per button state; Draw() picks the colours for the state, paints the symbol
 * and, for the disabled state, lays it over a white shadow. The glyphs and the error picture are
 * drawn separately on surfaces of their own size. QPixmap needs a running QGuiApplication, so none
 * of these functions may be called before it exists.
 */
#include "vizor/ui/tool_pictures.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace vizor {
namespace {

constexpr int kPictureSize = 19;

// The handle starts just inside the lens's lower right and runs 5 pixels diagonally: centre 7 and
// radius 5 give a line from (11, 11) to (16, 16), still within the 19-pixel picture.
void DrawMagnifier(QPainter& p, const QColor& ink, int cx, int cy, int r) {
  p.setPen(QPen(ink, 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPoint(cx, cy), r, r);
  p.setPen(QPen(ink, 2));
  p.drawLine(cx + r - 1, cy + r - 1, cx + r + 4, cy + r + 4);
}

void DrawArrow(QPainter& p, const QColor& ink, int dx, int dy) {
  // An arrow through the middle pointing along (dx, dy).
  const QPoint c(9, 9);
  const QPoint tip = c + QPoint(dx * 7, dy * 7);
  const QPoint tail = c - QPoint(dx * 6, dy * 6);
  p.setPen(QPen(ink, 2));
  // The shaft stops 2 pixels short of the tip, so its thick end does not blunt the point.
  p.drawLine(tail, tip - QPoint(dx * 2, dy * 2));
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  // Swapping dx and dy gives a perpendicular only for the four axis directions, so (dx, dy) must
  // be a unit step along one axis. For (1, 0) the tip is (16, 9), the base (11, 9), and the head's
  // corners are (11, 14) and (11, 4).
  const QPoint side(dy * 5, dx * 5);
  const QPoint base = tip - QPoint(dx * 5, dy * 5);
  p.drawPolygon(QPolygon({tip, base + side, base - side}));
}

// One state of a picture; `disabled` draws it in grey with a white shadow.
QPixmap Draw(ToolPicture picture, bool disabled) {
  QPixmap pixmap(kPictureSize, kPictureSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  // In the disabled state all three colours become the same grey, so the drawing code below needs
  // no branches of its own.
  const QColor ink = disabled ? QColor(128, 128, 128) : QColor(0, 0, 0);
  const QColor accent = disabled ? QColor(128, 128, 128) : QColor(0, 0, 160);
  const QColor red = disabled ? QColor(128, 128, 128) : QColor(200, 0, 0);
  switch (picture) {
    case ToolPicture::ZoomIn:
      DrawMagnifier(p, ink, 7, 7, 5);
      p.setPen(QPen(accent, 1));
      // Both strokes cross at the lens's centre (7, 7); ZoomOut draws just the horizontal one.
      p.drawLine(5, 7, 9, 7);
      p.drawLine(7, 5, 7, 9);
      break;
    case ToolPicture::ZoomOut:
      DrawMagnifier(p, ink, 7, 7, 5);
      p.setPen(QPen(accent, 1));
      p.drawLine(5, 7, 9, 7);
      break;
    case ToolPicture::Restore: {
      QFont font = p.font();
      font.setPixelSize(9);
      font.setBold(true);
      p.setFont(font);
      p.setPen(accent);
      p.drawText(QRect(0, 0, kPictureSize, kPictureSize), Qt::AlignCenter, QStringLiteral("1:1"));
      p.setPen(ink);
      p.drawRect(1, 3, 16, 12);
      break;
    }
    case ToolPicture::RectZoom:
      p.setPen(QPen(accent, 1, Qt::DotLine));
      p.drawRect(1, 1, 15, 11);
      DrawMagnifier(p, ink, 10, 10, 3);
      break;
    case ToolPicture::Cancel:
      // Smoothing is switched on for the slanted strokes of the cross; the other symbols keep hard
      // pixel edges.
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(red, 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(4, 4, 14, 14);
      p.drawLine(14, 4, 4, 14);
      break;
    case ToolPicture::Up:
      DrawArrow(p, accent, 0, -1);
      break;
    case ToolPicture::Left:
      DrawArrow(p, accent, -1, 0);
      break;
    case ToolPicture::Down:
      DrawArrow(p, accent, 0, 1);
      break;
    case ToolPicture::Right:
      DrawArrow(p, accent, 1, 0);
      break;
    case ToolPicture::Centre:
      p.setPen(QPen(ink, 1));
      p.drawLine(9, 1, 9, 17);
      p.drawLine(1, 9, 17, 9);
      p.setPen(QPen(red, 1));
      p.drawEllipse(QPoint(9, 9), 5, 5);
      break;
  }
  // Painting has to end before the pixmap is returned or converted to an image.
  p.end();
  if (!disabled) return pixmap;
  // The disabled state: the grey picture over its white shadow, one pixel down and right.
  QPixmap shadowed(kPictureSize, kPictureSize);
  shadowed.fill(Qt::transparent);
  QPainter s(&shadowed);
  QImage white = pixmap.toImage();
  for (int y = 0; y < white.height(); ++y) {
    for (int x = 0; x < white.width(); ++x) {
      // Every pixel touched at all becomes opaque white, including the half-transparent edges of
      // the smoothed cross. Untouched pixels stay transparent.
      if (qAlpha(white.pixel(x, y)) != 0) white.setPixel(x, y, qRgba(255, 255, 255, 255));
    }
  }
  // The shadow goes first so that the grey picture covers it, leaving white visible only along the
  // lower right edges. What the shift pushes past the picture's border is clipped.
  s.drawImage(1, 1, white);
  s.drawPixmap(0, 0, pixmap);
  s.end();
  return shadowed;
}

}  // namespace

QIcon ToolIcon(ToolPicture picture) {
  QIcon icon;
  // With a pixmap of its own for Disabled, the icon does not fall back on the style's greying of
  // the normal one.
  icon.addPixmap(Draw(picture, false), QIcon::Normal);
  icon.addPixmap(Draw(picture, true), QIcon::Disabled);
  return icon;
}

QPixmap LoadedSlotGlyph() {
  QPixmap glyph(9, 9);
  glyph.fill(Qt::transparent);
  QPainter p(&glyph);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // The point at (1, 4) lies midway between the corners at heights 0 and 8, which centres the
  // triangle in the nine rows.
  p.drawPolygon(QPolygon({QPoint(1, 4), QPoint(7, 0), QPoint(7, 8)}));
  return glyph;
}

// Same size as the loaded glyph, so swapping one for the other does not change the space taken.
QPixmap FreeSlotGlyph() {
  QPixmap glyph(9, 9);
  glyph.fill(Qt::transparent);
  return glyph;
}

QPixmap ErrorPicture() {
  QImage image(152, 227, QImage::Format_RGB888);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 227);
  sky.setColorAt(0.0, QColor(40, 60, 120));
  sky.setColorAt(1.0, QColor(150, 170, 210));
  // A new QImage has undefined contents and this format has no alpha, so the gradient must cover
  // the whole area before anything else is drawn.
  p.fillRect(image.rect(), sky);
  // A screen with a broken trace and a warning sign in front of it.
  p.setPen(QPen(QColor(30, 30, 30), 3));
  p.setBrush(QColor(20, 40, 20));
  p.drawRoundedRect(16, 24, 120, 90, 8, 8);
  p.setPen(QPen(QColor(90, 230, 90), 2));
  QPainterPath trace;
  trace.moveTo(24, 70);
  // The curve ends at x = 70, the red cross spans 74 to 86 and the dotted line resumes at 92, so
  // the three parts of the trace do not touch.
  trace.cubicTo(40, 40, 56, 40, 70, 70);
  p.drawPath(trace);
  p.setPen(QPen(QColor(230, 60, 60), 2));
  p.drawLine(74, 60, 86, 82);
  p.drawLine(86, 60, 74, 82);
  p.setPen(QPen(QColor(90, 230, 90), 2, Qt::DotLine));
  p.drawLine(92, 70, 128, 70);
  p.setPen(QPen(QColor(120, 0, 0), 3));
  p.setBrush(QColor(250, 210, 40));
  p.drawPolygon(QPolygon({QPoint(76, 130), QPoint(136, 214), QPoint(16, 214)}));
  QFont font = p.font();
  font.setPixelSize(52);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(120, 0, 0));
  // The text box ends at y = 214, the base of the triangle, and is centred on x = 76 below its
  // apex, so the mark stands inside the sign.
  p.drawText(QRect(16, 140, 120, 74), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("!"));
  p.end();
  return QPixmap::fromImage(image);
}

}  // namespace vizor
