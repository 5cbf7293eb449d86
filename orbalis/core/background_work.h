#pragma once
// One piece of work on a thread of its own, for a caller that would rather not wait for it: the
// caller waits a while and, when the work is not done by then, goes on and asks later whether
// it has ended. The work must leave alone what the caller touches meanwhile, and the reverse.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orbalis {

class BackgroundWork {
 public:
  BackgroundWork() = default;
  /// Waits for work still under way.
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  /// Runs `work` on a thread of its own and waits up to `patience` for it. True when it ended in
  /// that time: it is collected then, as by Collect. False: it goes on, Busy until collected.
  /// Without a thread to be had the work runs on the caller's thread (true).
  bool Start(std::function<void()> work, std::chrono::milliseconds patience);
  /// True from a Start that returned false up to Collect.
  bool Busy() const { return thread_.joinable(); }
  /// True when the work has ended (or none is under way).
  bool Ended() const;
  /// Waits for the end of the work and lets its thread go; everything it did is then seen.
  void Collect();

 private:
  bool RunHere();

  std::function<void()> work_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable endedSignal_;
  bool ended_ = true;
};

}  // namespace orbalis
