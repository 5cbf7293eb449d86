// TForm1: signal files named beforehand, from the command line or dropped on the window.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "vizor/ui/main_window.h"
#include "widgets/file_system_paths.h"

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
    if (url.isLocalFile()) files.push_back(widgets::PathFromQt(url.toLocalFile()));
  }
  return files;
}

}  // namespace

void TForm1::OpenFiles(const std::vector<std::string>& paths) {
  SlotDialogs& window = *this;
  int lastSlot = 0;
  const std::vector<std::string> left = OpenIntoFreeSlots(field_, paths, [&](const auto& path) {
    NamedFile file(window, path);
    if (field_.OpenSignal(0, file, progress_.get())) lastSlot = file.LoadedSlot();
  });
  if (lastSlot != 0) {
    if (AskRescale()) field_.FitToFunction(lastSlot);
    ReScale();
  }
  if (!left.empty()) {
    std::string names;
    for (const std::string& path : left) {
      if (!names.empty()) names += ", ";
      names += path;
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
