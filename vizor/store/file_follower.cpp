/*
 * Decides from file stamps when a loaded slot must be read again, and gathers the slots reloaded
 * and the messages to show. Check passes each wanted slot to CheckSlot, whose State remembers the
 * stamp met last, since when it has stood, and any text still held back. Time comes only from
 * `nowMs`, so whatever is put off comes out on a later Check, and the caller must keep calling.
 */
#include "vizor/store/file_follower.h"

#include <cerrno>

#include "signal/oscilloscope_reader.h"
#include "signal/signal_header.h"

namespace vizor {
namespace {

namespace platform = signalfile::platform;

// The messages of one reload, each once, in order.
class HeldErrors : public ErrorDialog {
 public:
  // Repeats are dropped, and so is anything after the first four different messages.
  void ShowError(const std::string& message) override {
    for (const std::string& earlier : messages) {
      if (earlier == message) return;
    }
    if (messages.size() < kMostKept) messages.push_back(message);
  }
  std::string Joined() const {
    std::string text;
    for (const std::string& message : messages) {
      if (!text.empty()) text += "\n";
      text += message;
    }
    return text;
  }
  std::vector<std::string> messages;

 private:
  static constexpr std::size_t kMostKept = 4;
};

// Other errors, such as refused access, do not count as gone and go on to the reload.
bool Gone(const platform::FileStamp& stamp) {
  return stamp.error == ENOENT || stamp.error == ENOTDIR;
}

}  // namespace

std::string FileGoneMessage(const std::string& path) {
  return "Файл " + path + " удалён или переименован. " + kOldSignalKept;
}

bool EndIsWhole(const std::string& path, const platform::FileStamp& stamp) {
  if (stamp.kind != platform::FileKind::Regular) return true;  // the reader refuses it anyway
  if (signalfile::IsOscilloscopeBinary(path)) {
    // The size is compared first so that the subtraction cannot go below zero. Six bytes after the
    // header leave a remainder of 2: a sample is cut.
    return stamp.size >= signalfile::kBinaryHeaderSize &&
           (stamp.size - signalfile::kBinaryHeaderSize) % 4 == 0;
  }
  if (stamp.size == 0) return false;
  int error = 0;
  const int fd = platform::OpenForReading(path, error);
  if (fd < 0) return true;  // the reload says why
  char last = 0;
  const bool read =
      platform::SeekTo(fd, stamp.size - 1) && platform::Read(fd, &last, 1, error) == 1;
  platform::Close(fd, error);
  // A failed read counts as whole, so that it does not hold up the reload.
  return !read || last == '\n';
}

FollowResult FileFollower::Check(std::int64_t nowMs, ProgressSink* progress, int slot) {
  FollowResult result;
  for (int k = 1; k <= kSlotCount; ++k) {
    if (slot == 0 || slot == k) CheckSlot(k, nowMs, progress, result);
  }
  return result;
}

void FileFollower::CheckSlot(int slot, std::int64_t nowMs, ProgressSink* progress,
                             FollowResult& result) {
  State& state = states_[slot];
  const std::string& path = field_.SourcePath(slot);
  if (path.empty()) {
    state = State{};
    return;
  }
  if (state.function != field_.Function(slot) || state.path != path) {
    // Opened since the last look: followed from its stamp as read.
    state = State{};
    state.function = field_.Function(slot);
    state.path = path;
    // Set back by one spacing so that the first change is not held up.
    state.loadedAt = nowMs - kReloadSpacingMs;
  }

  const platform::FileStamp now = platform::Stamp(path);
  // Any change of stamp starts the standstill afresh.
  if (!state.seenOnce || now != state.seen) {
    state.seenOnce = true;
    state.seen = now;
    state.seenAt = nowMs;
  }
  const std::int64_t still = nowMs - state.seenAt;
  auto showHeld = [&] {
    if (state.held.empty() || still < kSettleMs) return;
    result.messages.push_back(std::move(state.held));
    state.held.clear();
  };

  // This version has been read or has already failed, so only a held message may be due. Without
  // the failed stamp a bad file would be read again on every check.
  if (now == field_.SourceStamp(slot) || (state.failed && now == state.failedStamp)) {
    state.goneSaid = false;
    showHeld();
    return;
  }
  if (Gone(now)) {
    state.held.clear();
    if (!state.goneSaid && still >= kSettleMs) {
      result.messages.push_back(FileGoneMessage(path));
      state.goneSaid = true;
    }
    return;
  }
  // A file made anew (by rename, as the suite's writers make them) is read at once; one that
  // keeps growing in place at most every kReloadSpacingMs.
  const platform::FileStamp& read = field_.SourceStamp(slot);
  const bool anew = now.identity != read.identity || now.device != read.device;
  // Nothing is recorded on these early returns; the stamp still differs, so the next Check tries
  // again.
  if (!anew && nowMs - state.loadedAt < kReloadSpacingMs) return;
  if (still < kTornEndMs && !EndIsWhole(path, now)) return;

  HeldErrors errors;
  const bool reloaded = field_.ReloadSlot(slot, errors, progress);
  state.loadedAt = nowMs;
  state.goneSaid = false;
  state.held = errors.Joined();
  if (reloaded) {
    // Without this the next Check could take the reloaded signal for a newly opened one and drop
    // the held message.
    state.function = field_.Function(slot);
    state.failed = false;
    result.reloaded.push_back(slot);
  } else {
    state.failed = true;
    // `now` was taken before the reading, so a file changed meanwhile has another stamp and is
    // tried again.
    state.failedStamp = now;
    if (!state.held.empty()) state.held += state.held.back() == '.' ? " " : ". ";
    state.held += kOldSignalKept;
  }
  // Shown at once if the file had already settled, otherwise by a later Check.
  showHeld();
}

}  // namespace vizor
