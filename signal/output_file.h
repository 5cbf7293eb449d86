#pragma once
// The one rule by which every program of the suite replaces a file: the new content goes into a
// temporary file of its own beside the target, named "." + the target's name + "." + the writer's
// process id + "-" + a number of the write + ".partial", and takes the target's name by one
// rename only once it is complete. A failure, a kill or a power cut therefore leaves the earlier
// file byte for byte (plus at most that temporary file, which the next write of the same target
// removes once its writer has gone); writers of one target at the same time each write a whole
// file of their own, and the target holds one of them in the end. Targets that are not regular
// files are refused; a symbolic link is written through (its final target is replaced, the link
// stays a link).

#include <string>
#include <string_view>
#include <vector>

#include "signal/signal_header.h"

namespace signalfile {

/// How many temporary names a write tries before it reports what is in the way.
inline constexpr int kTemporaryNameTries = 8;

/// The temporary name of the write number `serial` of `target` by the process `writer`:
/// "." + bare name + "." + writer + "-" + serial + ".partial" in the target's folder. A bare name
/// too long for that within the system's 255 bytes is cut (at a character) to fit.
std::string TemporaryFileName(const std::string& target, long writer, unsigned serial);
/// The process whose temporary file of `target` the bare name `name` is, or 0 when `name` is not
/// one of its temporary names.
long WriterOfTemporaryFile(const std::string& target, std::string_view name);

/// The temporary files of `target` there are now, of any writer (full paths).
std::vector<std::string> TemporaryFilesOf(const std::string& target);

/// "Не удалось создать файл PATH: <reason>" for an errno met while making a file (the folder of
/// the path that is a file, for ENOTDIR).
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
