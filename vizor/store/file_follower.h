#pragma once
// Following the files of the loaded slots: a slot whose file has been replaced (the suite's
// writers replace by rename) or has grown is read again in its place, keeping its colour and
// the view; a file that cannot be read any more leaves the old signal and is said once. Plain
// C++ on a clock the caller gives: the window calls Check when the file system reports a change
// and on a timer, and shows what it returns.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "signal/platform_file.h"
#include "vizor/store/progress_sink.h"
#include "vizor/store/tfield.h"

namespace vizor {

/// A slot is read again at most this often while its file keeps changing in place (on Windows,
/// where a file's identity is not looked at, also while it is replaced again and again).
inline constexpr std::int64_t kReloadSpacingMs = 100;
/// How long a file must stand still before what its reload had to say is shown, and how long a
/// file must stay away before it counts as gone (a writer may remove it and create it anew).
inline constexpr std::int64_t kSettleMs = 300;
/// A file whose end looks cut (a text file without a line end at the end, a binary file with a
/// part of a sample) is taken to be still being written, and is read as it is only once it has
/// stood still this long.
inline constexpr std::int64_t kTornEndMs = 1000;

/// Said once when a followed file has gone; the slot keeps its signal.
std::string FileGoneMessage(const std::string& path);
/// Follows the reasons of a reload that failed.
inline constexpr const char* kOldSignalKept = "На экране оставлена прежняя функция.";

/// Whether the end of a file with this stamp is whole for the oscilloscope's reader: a text
/// file's last byte is a line end; a binary file holds its header and whole 4-byte values.
bool EndIsWhole(const std::string& path, const signalfile::platform::FileStamp& stamp);

struct FollowResult {
  std::vector<int> reloaded;          ///< slots read again: their legend and the picture change
  std::vector<std::string> messages;  ///< to show once, together
};

class FileFollower {
 public:
  /// `field` must outlive the follower.
  explicit FileFollower(TField& field) : field_(field) {}

  /// Looks at the files of the loaded slots (`slot` 0) or of one slot at `nowMs`, a steady
  /// clock in milliseconds, and reads again those that changed since they were read. A file
  /// whose stamp is the one it was read with, or the one a failed reload met, is not read.
  FollowResult Check(std::int64_t nowMs, ProgressSink* progress, int slot = 0);

 private:
  struct State {
    const TFunction* function = nullptr;  ///< the signal this state is about
    std::string path;
    bool seenOnce = false;
    signalfile::platform::FileStamp seen;  ///< the stamp met last
    std::int64_t seenAt = 0;               ///< since when it has been `seen`
    std::int64_t loadedAt = 0;
    bool failed = false;
    signalfile::platform::FileStamp failedStamp;  ///< the version a reload could not read
    std::string held;                             ///< what the last reload said, not yet shown
    bool goneSaid = false;
  };

  void CheckSlot(int slot, std::int64_t nowMs, ProgressSink* progress, FollowResult& result);

  TField& field_;
  std::array<State, kSlotCount + 1> states_{};
};

}  // namespace vizor
