/*
 * Paints the check box by hand: the style draws the indicator alone, then the painter writes the
 * caption word-wrapped in the rectangle that TextRect leaves beside it. Keyboard focus is framed
 * around the text actually drawn.
 */
#include "orbalis/panels/wrapping_check_box.h"

#include <QPainter>
#include <QStyleOption>

namespace orbalis {

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent) {}

QRect WrappingCheckBox::TextRect() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
  QRect text = rect();
  // right() is the last pixel inside a QRect, hence the + 1: an indicator over pixels 0 to 12 with
  // a spacing of 6 puts the text at 19.
  text.setLeft(indicator.right() + 1 + spacing);
  return text;
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  // The indicator at the top of the box, level with the first line of the caption.
  QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  const int lineHeight = fontMetrics().height();
  // With a 17 pixel line and a 13 pixel indicator the top is 2; an indicator taller than the line
  // would give a negative top, so 0 is the least.
  indicator.moveTop(qMax(0, (lineHeight - indicator.height()) / 2));
  option.rect = indicator;
  style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);

  const QRect textRect = TextRect();
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  QRect used;
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                   text(), &used);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = used.adjusted(-1, 0, 1, 0);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

// The whole widget takes clicks, so the wrapped lines under the first one toggle the box too.
bool WrappingCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

}  // namespace orbalis
