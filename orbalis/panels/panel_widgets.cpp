/*
 * Builds single child widgets at places given in twips and returns plain pointers; the parent
 * passed in owns each widget and deletes it.
 */
#include "orbalis/panels/panel_widgets.h"

#include "orbalis/panels/panel_layout.h"

namespace orbalis {

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                 int width) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  // With the height of a text field and vertical centring, a label lines up with a field placed at
  // the same `top`.
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  PlaceTwips(label, left, top, width, kTextFieldHeight);
  return label;
}

QLineEdit* AddTextField(QWidget* parent, const char* name, int left, int top, int width) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  PlaceTwips(field, left, top, width, kTextFieldHeight);
  return field;
}

NumberLineEdit* AddNumberField(QWidget* parent, const char* name, NumberLineEdit::Keys keys,
                               int left, int top, int width) {
  auto* field = new NumberLineEdit(keys, parent);
  field->setObjectName(QString::fromLatin1(name));
  PlaceTwips(field, left, top, width, kTextFieldHeight);
  return field;
}

// `length` runs along the orientation and the other side is 30 twips, 2 pixels: a horizontal line
// of 1500 twips is 100 by 2 pixels. The line gets no object name.
QFrame* AddEtchedLine(QWidget* parent, Qt::Orientation orientation, int left, int top, int length) {
  auto* line = new QFrame(parent);
  line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  if (orientation == Qt::Horizontal) {
    PlaceTwips(line, left, top, length, 30);
  } else {
    PlaceTwips(line, left, top, 30, length);
  }
  return line;
}

}  // namespace orbalis
