/*
 * Runs one job at a time on a worker thread that raises a mutex-guarded flag when done, which
 * Start waits on for a limited time and Ended polls afterwards, until Collect joins the thread.
 */
#include "orbalis/core/background_work.h"

#include <new>
#include <system_error>

namespace orbalis {

BackgroundWork::~BackgroundWork() { Collect(); }

bool BackgroundWork::Start(std::function<void()> work, std::chrono::milliseconds patience) {
  // An earlier job is joined first, since assigning to a joinable std::thread terminates the
  // program.
  Collect();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ended_ = false;
  }
  // Kept in the member, so RunHere still has the work when the thread constructor throws.
  work_ = std::move(work);
  try {
    thread_ = std::thread([this] {
      work_();
      const std::lock_guard<std::mutex> lock(mutex_);
      ended_ = true;
      endedSignal_.notify_all();
    });
  } catch (const std::system_error&) {
    return RunHere();
  } catch (const std::bad_alloc&) {
    return RunHere();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (!endedSignal_.wait_for(lock, patience, [this] { return ended_; })) return false;
  lock.unlock();
  Collect();
  return true;
}

bool BackgroundWork::RunHere() {
  // No thread to be had: the work is done here, as it was before there were threads.
  work_();
  const std::lock_guard<std::mutex> lock(mutex_);
  ended_ = true;
  return true;
}

bool BackgroundWork::Ended() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return ended_;
}

void BackgroundWork::Collect() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace orbalis
