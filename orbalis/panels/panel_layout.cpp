#include "orbalis/panels/panel_layout.h"

#include <QApplication>
#include <QPalette>

namespace orbalis {

QColor ButtonFaceColor() {
  return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

void SetFieldBackground(QWidget* field, const QColor& color) {
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, color);
  field->setPalette(palette);
}

void UseControlFont(QWidget* widget) {
  QFont font = widget->font();
  font.setPointSize(kControlPointSize);
  // The captions were laid out for a narrow system font; a condensed face keeps them in place.
  font.setStretch(QFont::Condensed);
  widget->setFont(font);
}

}  // namespace orbalis
