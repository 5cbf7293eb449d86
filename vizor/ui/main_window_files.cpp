// TForm1: signal files named beforehand, from the command line or dropped on the window.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "vizor/ui/main_window.h"

namespace vizor {
namespace {

// The Open command's questions answered for a file named beforehand: its path instead of the
// open-file dialog, and no rescale prompt (the caller asks it once, for the last file opened).
class NamedFile : public SlotDialogs {
 public:
  NamedFile(SlotDialogs& window, std::string path) : window_(window), path_(std::move(path)) {}

  std::optional<std::string> ChooseSignalFile() override { return path_; }
  void SlotLoaded(int slot, const std::string& legendText) override {
    window_.SlotLoaded(slot, legendText);
    loadedSlot_ = slot;
  }
  bool AskRescale() override { return false; }

  int LoadedSlot() const { return loadedSlot_; }

 private:
  SlotDialogs& window_;
  std::string path_;
  int loadedSlot_ = 0;
};

// The local files among dropped data.
std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  }
  return files;
}

}  // namespace

void TForm1::OpenFiles(const std::vector<std::string>& paths) {
  std::size_t freeSlots = 0;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (!field_.Loaded(slot)) ++freeSlots;
  }
  SlotDialogs& window = *this;
  int lastSlot = 0;
  for (std::size_t i = 0; i < paths.size() && i < freeSlots; ++i) {
    NamedFile file(window, paths[i]);
    if (field_.OpenSignal(0, file, progress_.get())) lastSlot = file.LoadedSlot();
  }
  if (lastSlot != 0) {
    if (AskRescale()) field_.FitToFunction(lastSlot);
    ReScale();
  }
  if (paths.size() > freeSlots) {
    std::string names;
    for (std::size_t i = freeSlots; i < paths.size(); ++i) {
      if (!names.empty()) names += ", ";
      names += paths[i];
    }
    dialogs_.ShowError(std::string(kNoFreeSlot) + ". Не открыты файлы: " + names);
  }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const std::vector<std::string> files = LocalFiles(event->mimeData());
  if (files.empty()) return;
  event->acceptProposedAction();
  // After the drop has ended: the files' dialogs are modal and must not hold up the drag's source.
  QMetaObject::invokeMethod(
      this, [this, files] { OpenFiles(files); }, Qt::QueuedConnection);
}

}  // namespace vizor
