/*
 * Paints the whole group box itself instead of leaving it to the style: two offset rectangles,
 * then a gap in the top line, then the caption.
 */
#include "orbalis/panels/panel_frame.h"

#include <QPainter>
#include <algorithm>

namespace orbalis {

PanelFrame::PanelFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void PanelFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const int top = metrics.height() / 2;
  int bottom = height() - 1;
  // y() counts from the parent's top. A 300-pixel frame at y = 100 in a parent 350 high ends at
  // row 249, not 299.
  if (const QWidget* owner = parentWidget()) bottom = std::min(bottom, owner->height() - y() - 1);
  const int right = width() - 1;

  // The etched look: a dark rectangle with a light one one pixel to the lower right.
  const QColor dark = palette().color(QPalette::Dark);
  const QColor light = palette().color(QPalette::Light);
  // Light goes first, so dark wins where the rectangles cross.
  painter.setPen(light);
  painter.drawRect(1, top + 1, right - 1, bottom - top - 1);
  painter.setPen(dark);
  painter.drawRect(0, top, right - 1, bottom - top - 1);

  const QString caption = title();
  if (caption.isEmpty()) return;
  const QRect captionRect(kCaptionLeft, 0, metrics.horizontalAdvance(caption), metrics.height());
  // Erases the line behind the caption, so it must follow the rectangles.
  painter.fillRect(captionRect.adjusted(-2, 0, 2, 0), palette().color(backgroundRole()));
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}

}  // namespace orbalis
