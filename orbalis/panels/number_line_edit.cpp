#include "orbalis/panels/number_line_edit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "orbalis/panels/number_field_keys.h"

namespace orbalis {

NumberLineEdit::NumberLineEdit(Keys keys, QWidget* parent) : QLineEdit(parent), keys_(keys) {
  // A drop could bring any text; the workbench's number fields take none.
  setAcceptDrops(false);
}

bool NumberLineEdit::Accepts(QChar c, Keys keys) {
  return NumberFieldAccepts(c.unicode(), keys == Keys::Signed);
}

QString NumberLineEdit::Filtered(const QString& text, Keys keys) {
  QString kept;
  for (const QChar c : text) {
    if (c != QLatin1Char('\b') && Accepts(c, keys)) kept.append(c);
  }
  return kept;
}

void NumberLineEdit::InsertFiltered(const QString& text) {
  if (isReadOnly()) return;
  const QString kept = Filtered(text, keys_);
  if (!kept.isEmpty()) insert(kept);
}

void NumberLineEdit::PasteFiltered() { InsertFiltered(QGuiApplication::clipboard()->text()); }

void NumberLineEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    PasteFiltered();
    event->accept();
    return;
  }
  const QString text = event->text();
  // Keys without a character (arrows, Delete, Home) and control keys (copy, undo, select all)
  // bring nothing into the field and keep their usual meaning.
  const bool printable = !text.isEmpty() && text.at(0).isPrint();
  if (printable) {
    for (const QChar c : text) {
      if (!Accepts(c, keys_)) {
        event->accept();  // dropped before it reaches the field
        return;
      }
    }
  }
  QLineEdit::keyPressEvent(event);
}

QMenu* NumberLineEdit::CreateFilteredContextMenu() {
  QMenu* menu = createStandardContextMenu();
  // The standard menu's paste entry carries QLineEdit's own translated caption.
  const QString pasteCaption = QLineEdit::tr("&Paste");
  for (QAction* action : menu->actions()) {
    if (action->text().section(QLatin1Char('\t'), 0, 0) == pasteCaption) {
      action->setObjectName(QStringLiteral("edit-paste"));
      action->disconnect();
      connect(action, &QAction::triggered, this, &NumberLineEdit::PasteFiltered);
    }
  }
  return menu;
}

void NumberLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateFilteredContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
  event->accept();
}

void NumberLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
    // The selection paste of X11 desktops.
    InsertFiltered(clipboard->text(QClipboard::Selection));
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void NumberLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString kept = Filtered(event->commitString(), keys_);
  if (kept == event->commitString()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
  event->accept();
}

}  // namespace orbalis
