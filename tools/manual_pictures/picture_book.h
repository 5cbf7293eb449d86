#pragma once
// The pictures of the manual being made: which ones were asked for, where they go, and the
// grabbing of a window or of a modal dialog or pop-up menu as the program draws it offscreen.

#include <QString>
#include <functional>
#include <set>

class QWidget;

namespace manualpictures {

class PictureBook {
 public:
  /// `folder` receives NAME.png for every name in `wanted`, and the list "pictures.txt".
  PictureBook(QString folder, std::set<QString> wanted);

  /// Saves `widget` as drawn now as NAME.png, when NAME was asked for.
  void Save(QWidget& widget, const QString& name);
  /// Runs `open`, which shows a modal dialog or a pop-up menu and returns once it is closed.
  /// The dialog is saved as NAME.png once it is shown; then `close` closes it (none: the
  /// button named `button` is clicked, else the default button of a message box, else the
  /// dialog is rejected or the menu closed). False when no dialog came up.
  bool SaveModal(const QString& name, const std::function<void()>& open,
                 const QString& button = {});

  /// The names asked for that were not saved.
  std::set<QString> Missing() const;
  /// Writes "pictures.txt", one saved name per line; false on a write failure.
  bool WriteList() const;
  /// False when a picture could not be written.
  bool Ok() const { return ok_; }

 private:
  QString folder_;
  std::set<QString> wanted_;
  std::set<QString> saved_;
  bool ok_ = true;
};

}  // namespace manualpictures
