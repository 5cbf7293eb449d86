// TForm1: following the slots' files, the files the generator hands over, and printing.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <algorithm>

#include "signal/platform_file.h"
#include "vizor/drawing/vector_picture.h"
#include "vizor/ui/main_window.h"
#include "vizor/viewport/readouts.h"

namespace vizor {
namespace {

// The look that comes anyway: a replaced or grown file is read within this and the spacing of
// FileFollower even where the system reports no change (network folders).
constexpr int kPollMs = 200;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Two names of one file: the same path once links and dots are resolved, or, for a name that
// cannot be resolved, the same absolute path.
bool SameFile(const std::string& a, const std::string& b) {
  const QFileInfo first(Text(a));
  const QFileInfo second(Text(b));
  const QString canonicalFirst = first.canonicalFilePath();
  const QString canonicalSecond = second.canonicalFilePath();
  if (!canonicalFirst.isEmpty() && !canonicalSecond.isEmpty())
    return canonicalFirst == canonicalSecond;
#ifdef _WIN32
  const Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive;
#else
  const Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
#endif
  return QDir::cleanPath(first.absoluteFilePath())
             .compare(QDir::cleanPath(second.absoluteFilePath()), sensitivity) == 0;
}

void Append(FollowResult& into, FollowResult&& from) {
  into.reloaded.insert(into.reloaded.end(), from.reloaded.begin(), from.reloaded.end());
  for (std::string& message : from.messages) into.messages.push_back(std::move(message));
}

}  // namespace

void TForm1::SetUpFollowing() {
  watcher_ = new QFileSystemWatcher(this);
  checkSoon_ = new QTimer(this);
  checkSoon_->setSingleShot(true);
  checkSoon_->setInterval(0);
  connect(checkSoon_, &QTimer::timeout, this, &TForm1::FollowFiles);
  const auto soon = [this] { checkSoon_->start(); };
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, soon);
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, soon);
  pollTimer_ = new QTimer(this);
  pollTimer_->setInterval(kPollMs);
  connect(pollTimer_, &QTimer::timeout, this, &TForm1::FollowFiles);
  clock_.start();
  UpdateFollowTimer();
}

bool TForm1::FollowsFiles() const { return n30_->isChecked(); }

void TForm1::N30Click(bool follow) {
  if (follow) checkSoon_->start();
  WatchSlotFiles();
}

void TForm1::UpdateFollowTimer() {
  bool followed = false;
  for (int slot = 1; slot <= kSlotCount && !followed; ++slot)
    followed = !field_.SourcePath(slot).empty();
  // Idle, with nothing to look at, the window is not woken at all.
  const bool needed = (FollowsFiles() && followed) || !handed_.empty();
  if (needed && !pollTimer_->isActive()) pollTimer_->start();
  if (!needed) pollTimer_->stop();
}

int TForm1::SlotShowing(const std::string& path) const {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const std::string& source = field_.SourcePath(slot);
    if (!source.empty() && SameFile(source, path)) return slot;
  }
  return 0;
}

widgets::LinkAnswer TForm1::TakeHandedFile(const std::string& path) {
  if (!QFileInfo(Text(path)).isAbsolute() ||
      signalfile::platform::Stamp(path).kind != signalfile::platform::FileKind::Regular)
    return widgets::LinkAnswer::Error;
  int freeSlots = 0;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (!field_.Loaded(slot)) ++freeSlots;
  }
  bool pending = false;
  for (const std::string& earlier : handed_) {
    if (SameFile(earlier, path)) {
      pending = true;
    } else if (SlotShowing(earlier) == 0) {
      --freeSlots;  // a slot the earlier file will take
    }
  }
  const bool taken = pending || SlotShowing(path) != 0 || freeSlots > 0;
  // Even when no slot is free it is named, so that the window says which file it could not open.
  if (!pending) handed_.push_back(path);
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  checkSoon_->start();
  UpdateFollowTimer();
  return taken ? widgets::LinkAnswer::Ok : widgets::LinkAnswer::Full;
}

void TForm1::FollowFiles() {
  // Never inside another operation's dialog or menu: the next look comes by the timer.
  if (following_ || QApplication::activeModalWidget() != nullptr ||
      QApplication::activePopupWidget() != nullptr)
    return;
  following_ = true;
  const std::int64_t now = clock_.elapsed();
  FollowResult result;
  std::vector<std::string> toOpen;
  for (const std::string& path : std::exchange(handed_, {})) {
    // A file shown already is read again if it changed, whether its slot is followed or not.
    if (const int slot = SlotShowing(path)) {
      Append(result, follower_.Check(now, progress_.get(), slot));
    } else {
      toOpen.push_back(path);
    }
  }
  if (FollowsFiles()) Append(result, follower_.Check(now, progress_.get()));
  for (const int slot : result.reloaded) {
    if (const TFunction* function = field_.Function(slot))
      SlotLoaded(slot, LegendText(*function, field_.SourcePath(slot)));
  }
  if (!result.reloaded.empty()) ReScale();
  if (!result.messages.empty()) {
    std::string text;
    for (const std::string& message : result.messages) {
      if (!text.empty()) text += "\n";
      text += message;
    }
    dialogs_.ShowError(text);
  }
  if (!toOpen.empty()) OpenFiles(toOpen);
  WatchSlotFiles();
  following_ = false;
}

void TForm1::WatchSlotFiles() {
  if (watcher_ == nullptr) return;
  QStringList files;
  QStringList folders;
  if (FollowsFiles()) {
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      const std::string& path = field_.SourcePath(slot);
      if (path.empty()) continue;
      const QFileInfo file(Text(path));
      // The folder too: a file replaced by rename is a new file, which a watch on the old one
      // does not see.
      if (!files.contains(file.absoluteFilePath())) files << file.absoluteFilePath();
      if (!folders.contains(file.absolutePath())) folders << file.absolutePath();
    }
  }
  auto keep = [this](const QStringList& watched, const QStringList& wanted) {
    QStringList gone;
    for (const QString& path : watched) {
      if (!wanted.contains(path)) gone << path;
    }
    if (!gone.isEmpty()) watcher_->removePaths(gone);
    QStringList added;
    for (const QString& path : wanted) {
      if (!watched.contains(path) && QFileInfo::exists(path)) added << path;
    }
    if (!added.isEmpty()) watcher_->addPaths(added);
  };
  keep(watcher_->files(), files);
  keep(watcher_->directories(), folders);
  UpdateFollowTimer();
}

void TForm1::N34Click() {
  dialogs_.PrintPicture([this](QPrinter& printer) { PrintPage(printer); });
}

void TForm1::PrintPage(QPrinter& printer) {
  QPainter painter(&printer);
  const QRectF page(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
  const std::vector<std::string> lines = {
      "по Оси X: " + WidthReadout(field_.Position),
      "по Оси Y: " + HeightReadout(field_.Position),
  };
  std::vector<LegendRow> rows;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (field_.Loaded(slot))
      rows.push_back({SlotColour(slot), slotLabels_[slot]->text().toStdString()});
  }
  PaintPrintPage(field_, painter, page, lines, rows);
}

}  // namespace vizor
