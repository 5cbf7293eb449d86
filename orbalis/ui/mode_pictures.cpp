/*
 * Draws the toolbar pictures with QPainter, so that no image files are needed. ModePicture
 * prepares a transparent pixmap and an antialiased painter, Draw picks the figure by its index,
 * and the small helpers above it draw the parts that several figures share. The painter's pen,
 * brush and font are shared state which the helpers change and do not put back, so the order of
 * calls within a case decides both the colours and what covers what.
 */
#include "orbalis/ui/mode_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace orbalis {
namespace {

// Side of the square in pixels. The coordinates below are absolute points on this 24 by 24 grid,
// so another size would clip the figures or leave a margin instead of scaling them.
constexpr int kSize = 24;

// The apex lies at half the height: with the defaults the corners are (5, 4), (19, 12) and (5,
// 20), so the lines of Stubs touch the left edge and the apex. The white brush stays set
// afterwards.
void Triangle(QPainter& p, double left = 5, double top = 4, double width = 14, double height = 16) {
  QPolygonF shape;
  shape << QPointF(left, top) << QPointF(left + width, top + height / 2)
        << QPointF(left, top + height);
  p.setBrush(Qt::white);
  p.drawPolygon(shape);
}

// The two left lines end at x = 5 and the right one starts at (19, 12). They are drawn before the
// body, whose fill and outline then cover the joints.
void Stubs(QPainter& p) {
  p.drawLine(QPointF(2, 8), QPointF(5, 8));
  p.drawLine(QPointF(2, 16), QPointF(5, 16));
  p.drawLine(QPointF(19, 12), QPointF(22, 12));
}

// Sets its own red pen and leaves it set, so it comes last in the cases that use it, on top of the
// finished figure.
void Cross(QPainter& p) {
  p.setPen(QPen(QColor(200, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(4, 4), QPointF(20, 20));
  p.drawLine(QPointF(20, 4), QPointF(4, 20));
}

void Connection(QPainter& p) {
  p.setPen(QPen(Qt::black, 1.6));
  p.drawLine(QPointF(4, 17), QPointF(10, 17));
  p.drawLine(QPointF(10, 17), QPointF(10, 7));
  p.drawLine(QPointF(10, 7), QPointF(20, 7));
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(4, 17), 2, 2);
  p.drawEllipse(QPointF(20, 7), 2, 2);
}

void Watch(QPainter& p) {
  p.setPen(QPen(QColor(160, 140, 0), 1.4));
  p.setBrush(QColor(255, 230, 0));
  p.drawLine(QPointF(5, 19), QPointF(5, 11));
  p.drawLine(QPointF(5, 11), QPointF(11, 9));
  p.drawEllipse(QPointF(15, 8), 6, 6);
  // drawText uses the pen, so without this the digit would take the dark yellow of the outline.
  // Its rectangle, x 9 to 21 and y 2 to 14, is the box around the circle of radius 6 at (15, 8),
  // which centres the digit there.
  p.setPen(Qt::black);
  QFont font;
  font.setPixelSize(9);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(9, 2, 12, 12), Qt::AlignCenter, QStringLiteral("1"));
}

void Draw(QPainter& p, int index) {
  p.setPen(QPen(Qt::black, 1.2));
  switch (index) {
    case 1: {  // a new, blank sheet
      QPolygonF sheet;
      sheet << QPointF(5, 2) << QPointF(15, 2) << QPointF(19, 6) << QPointF(19, 22)
            << QPointF(5, 22);
      p.setBrush(Qt::white);
      p.drawPolygon(sheet);
      p.drawLine(QPointF(15, 2), QPointF(15, 6));
      p.drawLine(QPointF(15, 6), QPointF(19, 6));
      break;
    }
    case 2: {  // an open folder
      p.setBrush(QColor(240, 200, 80));
      QPolygonF back;
      back << QPointF(2, 6) << QPointF(8, 6) << QPointF(10, 8) << QPointF(20, 8) << QPointF(20, 19)
           << QPointF(2, 19);
      p.drawPolygon(back);
      // The front is painted second and hides part of the back; both end at y = 19.
      p.setBrush(QColor(255, 225, 120));
      QPolygonF front;
      front << QPointF(5, 11) << QPointF(23, 11) << QPointF(20, 19) << QPointF(2, 19);
      p.drawPolygon(front);
      break;
    }
    case 3:  // a diskette
      p.setBrush(QColor(60, 90, 170));
      p.drawRect(QRectF(3, 3, 18, 18));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7, 3, 10, 7));
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(QRectF(6, 14, 12, 7));
      break;
    case 4: {  // integrator: a bar joined to a triangle
      Stubs(p);
      p.setBrush(Qt::white);
      QPolygonF glyph;
      // Left edge and apex are those of Triangle's defaults, so Stubs fits here too.
      glyph << QPointF(5, 4) << QPointF(9, 4) << QPointF(19, 12) << QPointF(9, 20)
            << QPointF(5, 20);
      p.drawPolygon(glyph);
      p.drawLine(QPointF(9, 4), QPointF(9, 20));
      break;
    }
    case 5:  // invertor
      Stubs(p);
      Triangle(p);
      break;
    case 6: {  // determinator
      Stubs(p);
      Triangle(p);
      QFont font;
      font.setPixelSize(7);
      p.setFont(font);
      p.drawText(QRectF(5, 7, 10, 10), Qt::AlignCenter, QStringLiteral("det"));
      break;
    }
    case 7:  // limitator: brackets inside the triangle
      Stubs(p);
      Triangle(p);
      // At x = 12 the triangle is halfway to its apex and still spans y from 8 to 16, so brackets
      // from 9 to 15 stay inside.
      p.drawLine(QPointF(8, 9), QPointF(7, 9));
      p.drawLine(QPointF(7, 9), QPointF(7, 15));
      p.drawLine(QPointF(7, 15), QPointF(8, 15));
      p.drawLine(QPointF(11, 9), QPointF(12, 9));
      p.drawLine(QPointF(12, 9), QPointF(12, 15));
      p.drawLine(QPointF(12, 15), QPointF(11, 15));
      break;
    case 8:  // external input: a source circle and its output
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(9, 12), 5, 5);
      p.drawLine(QPointF(14, 12), QPointF(22, 12));
      break;
    case 9:  // delete a block
      Stubs(p);
      Triangle(p);
      Cross(p);
      break;
    case 10:
      Connection(p);
      break;
    case 11:
      Connection(p);
      Cross(p);
      break;
    case 12:
      Watch(p);
      break;
    case 13:
      Watch(p);
      Cross(p);
      break;
    case 14: {  // calculate: a green start arrow over a time axis
      p.drawLine(QPointF(2, 21), QPointF(22, 21));
      p.setBrush(QColor(0, 170, 0));
      QPolygonF arrow;
      arrow << QPointF(7, 3) << QPointF(19, 11) << QPointF(7, 19);
      p.drawPolygon(arrow);
      break;
    }
    case 15:  // settings: three sliders
      for (int i = 0; i < 3; ++i) {
        const double y = 6 + 6 * i;
        p.drawLine(QPointF(3, y), QPointF(21, y));
        p.setBrush(QColor(180, 180, 180));
        // The knob covers the line drawn before it. (i * 2) % 3 runs 0, 2, 1, which puts the knobs
        // at x = 5, 15 and 10.
        p.drawRect(QRectF(5 + 5 * ((i * 2) % 3), y - 2.5, 4, 5));
      }
      break;
    case 16: {  // generator: a sine wave
      // drawPath fills with the current brush as well; with none, the wave stays a bare line.
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(2, 4, 20, 16));
      QPainterPath wave;
      for (int i = 0; i <= 18; ++i) {
        // One full period: i = 18 gives an angle of 2 pi and x = 21. The sine is subtracted
        // because y grows downwards, so the wave rises first.
        const QPointF point(3 + i, 12 - 5 * std::sin(i * 3.14159265 / 9));
        if (i == 0) {
          wave.moveTo(point);
        } else {
          wave.lineTo(point);
        }
      }
      p.setPen(QPen(QColor(0, 0, 200), 1.5));
      p.drawPath(wave);
      break;
    }
    case 17: {  // oscilloscope: a screen with a trace
      p.setBrush(QColor(20, 60, 20));
      p.drawRoundedRect(QRectF(2, 3, 20, 16), 2, 2);
      p.setPen(QPen(QColor(80, 255, 80), 1.4));
      p.drawLine(QPointF(4, 14), QPointF(8, 14));
      p.drawLine(QPointF(8, 14), QPointF(11, 7));
      p.drawLine(QPointF(11, 7), QPointF(14, 15));
      p.drawLine(QPointF(14, 15), QPointF(20, 10));
      // Back from the trace's green to the black outline pen for the stand.
      p.setPen(QPen(Qt::black, 1.2));
      p.drawLine(QPointF(8, 22), QPointF(16, 22));
      break;
    }
    // An index without a case draws nothing, which gives a fully transparent icon.
    default:
      break;
  }
}

}  // namespace

QIcon ModePicture(int index) {
  QPixmap pixmap(kSize, kSize);
  // A new pixmap has undefined content, so it is cleared before anything is painted.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  Draw(painter, index);
  return QIcon(pixmap);
}

}  // namespace orbalis
