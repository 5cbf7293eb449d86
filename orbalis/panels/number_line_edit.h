#pragma once
// A text field for numbers that drops every key the workbench does not accept there: digits,
// ".", ",", Backspace and, where allowed, "-". A paste, from the keyboard, the context menu or the
// selection, is filtered the same way: the refused characters are dropped. Texts the program
// sets itself are not filtered.

#include <QLineEdit>
#include <QString>

class QMenu;

namespace orbalis {

class NumberLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  enum class Keys {
    Unsigned,  ///< digits, ".", ",", Backspace: the coefficient fields
    Signed,    ///< the same and "-": initial condition, limits, run parameters
  };

  explicit NumberLineEdit(Keys keys, QWidget* parent = nullptr);

  Keys AcceptedKeys() const { return keys_; }

  /// True when a typed character `c` may enter a field accepting `keys`.
  static bool Accepts(QChar c, Keys keys);
  /// `text` with every character the field would refuse removed.
  static QString Filtered(const QString& text, Keys keys);

  /// The field's context menu, with its paste entry (object name "edit-paste") filtered.
  /// The caller owns it.
  QMenu* CreateFilteredContextMenu();
  /// Inserts the clipboard's text, less the refused characters, as a paste would.
  void PasteFiltered();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  void InsertFiltered(const QString& text);

  Keys keys_;
};

}  // namespace orbalis
