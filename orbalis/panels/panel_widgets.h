#pragma once
// Small builders shared by the panels and dialogs: a label, a text field, an etched line, each
// named and placed in twips.

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "orbalis/panels/number_line_edit.h"

namespace orbalis {

/// A label standing at `left`, `top` (twips), `width` twips wide and one text field high.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                 int width);

/// A plain text field of the usual height.
QLineEdit* AddTextField(QWidget* parent, const char* name, int left, int top, int width);

/// A number field of the usual height with its key filter.
NumberLineEdit* AddNumberField(QWidget* parent, const char* name, NumberLineEdit::Keys keys,
                               int left, int top, int width);

/// A decorative etched line from (left, top), `length` twips long.
QFrame* AddEtchedLine(QWidget* parent, Qt::Orientation orientation, int left, int top, int length);

}  // namespace orbalis
