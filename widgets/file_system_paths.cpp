#include "widgets/file_system_paths.h"

#include <QFile>
#include <mutex>
#include <vector>

#include "signal/platform_file.h"

namespace widgets {
namespace {

// The bytes of the folders whose names Qt cannot hold, as Qt shows them.
struct ShownFolder {
  std::string bytes;
  QString shown;
};

std::mutex shownLock;
std::vector<ShownFolder> shownFolders;  // the last few only: a window shows few folders

QString Decode(const std::string& path) {
#ifdef _WIN32
  return QString::fromStdString(path);
#else
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
#endif
}

std::string Encode(const QString& path) {
#ifdef _WIN32
  return path.toStdString();
#else
  return QFile::encodeName(path).toStdString();
#endif
}

// Remembers `bytes` when Qt's text for it does not give the same bytes back.
QString Show(const std::string& bytes) {
  QString shown = Decode(bytes);
  if (Encode(shown) == bytes) return shown;
  const std::lock_guard lock(shownLock);
  for (const ShownFolder& folder : shownFolders) {
    if (folder.bytes == bytes) return shown;
  }
  if (shownFolders.size() == 16) shownFolders.erase(shownFolders.begin());
  shownFolders.push_back({bytes, shown});
  return shown;
}

bool Within(const QString& path, const QString& folder) {
  return path.startsWith(folder) &&
         (path.size() == folder.size() || path[folder.size()] == QLatin1Char('/') ||
          folder.endsWith(QLatin1Char('/')));
}

}  // namespace

std::string CurrentFolder() { return signalfile::platform::CurrentFolder(); }

std::string ProgramFolder() { return signalfile::platform::ProgramFolder(nullptr); }

QString PathToQt(const std::string& path) { return Show(path); }

QString DialogFolder(const std::string& folder) {
  std::string candidate = folder.empty() ? CurrentFolder() : folder;
  for (;;) {
    const QString shown = Decode(candidate);
    if (Encode(shown) == candidate) return shown;
    while (candidate.size() > 1 && (candidate.back() == '/' || candidate.back() == '\\'))
      candidate.pop_back();
    const std::size_t separator = candidate.find_last_of("/\\");
    if (separator == std::string::npos) return {};
    candidate.resize(separator == 0 ? 1 : separator);
  }
}

std::string PathFromQt(const QString& path) {
  Show(CurrentFolder());
  Show(ProgramFolder());
  // The longest folder shown that holds the path gives its bytes back.
  const std::lock_guard lock(shownLock);
  const ShownFolder* best = nullptr;
  for (const ShownFolder& folder : shownFolders) {
    if (Within(path, folder.shown) && (best == nullptr || folder.shown.size() > best->shown.size()))
      best = &folder;
  }
  if (best == nullptr) return Encode(path);
  return best->bytes + Encode(path.mid(best->shown.size()));
}

}  // namespace widgets
