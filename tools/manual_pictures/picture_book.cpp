/*
 * Grabs windows into PNG files and tracks which of the requested pictures were made. An open
 * window is grabbed directly; a modal one is grabbed by a timer running inside the dialog's own
 * event loop, then closed so that the blocked call can return. Failures are printed and kept in
 * one flag while the run goes on.
 */
#include "tools/manual_pictures/picture_book.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace manualpictures {

PictureBook::PictureBook(QString folder, std::set<QString> wanted)
    : folder_(std::move(folder)), wanted_(std::move(wanted)) {}

void PictureBook::Save(QWidget& widget, const QString& name) {
  if (wanted_.count(name) == 0) return;
  QApplication::processEvents();
  const QImage image = widget.grab().toImage();
  const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
  if (image.isNull() || !image.save(path, "PNG")) {
    std::fprintf(stderr, "manual_pictures: cannot write %s\n", path.toUtf8().constData());
    ok_ = false;
    return;
  }
  saved_.insert(name);
}

namespace {

/// The modal dialog or pop-up menu on top, if any.
QWidget* ShownOnTop() {
  // The popup comes first because a menu opened over a modal dialog lies above it.
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  return QApplication::activeModalWidget();
}

void Close(QWidget& shown, const QString& button) {
  if (!button.isEmpty()) {
    if (auto* named = shown.findChild<QAbstractButton*>(button)) {
      named->click();
      return;
    }
    // A wrong button name is only reported: the window must still close below, or the caller's
    // open() would stay blocked.
    std::fprintf(stderr, "manual_pictures: no button %s in %s\n", button.toUtf8().constData(),
                 shown.objectName().toUtf8().constData());
  }
  if (auto* box = qobject_cast<QMessageBox*>(&shown); box && box->defaultButton()) {
    box->defaultButton()->click();
  } else if (auto* dialog = qobject_cast<QDialog*>(&shown)) {
    dialog->reject();
  } else {
    shown.close();
  }
}

}  // namespace

bool PictureBook::SaveModal(const QString& name, const std::function<void()>& open,
                            const QString& button) {
  bool seen = false;
  QTimer look;
  look.setInterval(10);
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* shown = ShownOnTop();
    if (shown == nullptr || !shown->isVisible()) return;
    // Stopped before Save, whose processEvents could otherwise fire this timer again and re-enter
    // the lambda.
    look.stop();
    seen = true;
    Save(*shown, name);
    // Runs even when Save skipped an unwanted name, so the scene's later steps still follow.
    Close(*shown, button);
  });
  look.start();
  open();
  look.stop();
  if (!seen) {
    std::fprintf(stderr, "manual_pictures: no dialog came up for %s\n", name.toUtf8().constData());
    ok_ = false;
  }
  return seen;
}

std::set<QString> PictureBook::Missing() const {
  std::set<QString> missing;
  for (const QString& name : wanted_) {
    if (saved_.count(name) == 0) missing.insert(name);
  }
  return missing;
}

bool PictureBook::WriteList() const {
  QFile list(QDir(folder_).filePath(QStringLiteral("pictures.txt")));
  if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  for (const QString& name : saved_) list.write((name + QStringLiteral(".png\n")).toUtf8());
  // Flushing here turns a failed buffered write into a false result.
  return list.flush();
}

}  // namespace manualpictures
