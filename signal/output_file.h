#pragma once
// The one rule by which every program of the suite replaces a file: the new content goes into a
// temporary file beside the target, named "." + the target's name + ".partial", and takes the
// target's name by one rename only once it is complete. A failure, a kill or a power cut
// therefore leaves the earlier file byte for byte (plus at most that temporary file, which the
// next write of the same target removes). Targets that are not regular files are refused; a
// symbolic link is written through (its final target is replaced, the link stays a link).

#include <string>
#include <string_view>

#include "signal/signal_header.h"

namespace signalfile {

/// The temporary name a write of `target` uses: "." + bare name + ".partial" in its folder.
std::string PartialFileName(const std::string& target);

/// "Не удалось создать файл PATH: <reason>" for an errno met while making a file.
std::string CreateFailedMessage(const std::string& path, int error);
/// "Не удалось записать файл PATH: нет места на диске." or "Ошибка записи в файл PATH.".
std::string WriteFailedMessage(const std::string& path, int error);

/// A file being written under its temporary name. Nothing reaches the target before Commit;
/// destroying an uncommitted file removes the temporary file and leaves the target as it was.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Abandon(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;

  /// Checks the target and creates the temporary file. Refused, with the path in the message:
  /// an existing target that is a folder, a device, a named pipe or a socket; an existing file
  /// that may not be written; a folder that may not be written (also the folder holding a link).
  IoResult Open(const std::string& path);
  /// Appends `bytes`; on failure the errno is kept in `*error` when given.
  IoResult Write(std::string_view bytes, int* error = nullptr);
  /// Closes the temporary file and renames it over the target. `sync` first forces the bytes
  /// to the disk (small files whose loss would cost the user work: schemes, settings, .zel).
  IoResult Commit(bool sync);
  /// Closes and removes the temporary file; the target stays as it was.
  void Abandon();

  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;    ///< as given, for messages
  std::string target_;  ///< the final target after following links
  std::string temp_;
};

/// Replaces `path` with `bytes` by the rule above, synced before the rename.
IoResult ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace signalfile
