#include "widgets/window_start.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "signal/out_of_memory.h"
#include "signal/platform_file.h"

namespace widgets {
namespace {

void Say(const char* program, const char* message) {
  std::fprintf(stderr, "%s: %s\n", program, message);
  std::fflush(stderr);
}

// The toolkit paints large areas in pieces on the threads of the global pool and waits for all
// pieces: a thread that cannot be started when memory is short makes it wait for ever. So the
// pool's few threads are started now, while the memory is there, and kept for the program's
// life; false when they could not all be started.
bool KeepPaintingThreads() {
  QThreadPool* const pool = QThreadPool::globalInstance();
  const int threads = std::clamp(QThread::idealThreadCount(), 1, 4);
  pool->setMaxThreadCount(threads);
  pool->setExpiryTimeout(-1);
  QSemaphore started;
  QSemaphore release;
  QSemaphore finished;
  for (int i = 0; i < threads; ++i) {
    pool->start([&] {
      started.release();
      release.acquire();
      finished.release();
    });
  }
  const bool all = started.tryAcquire(threads, 10000);
  release.release(threads);
  // The pieces that did start end at once; one that never started stays queued for ever, so
  // the program must end.
  if (all) finished.acquire(threads);
  return all;
}

}  // namespace

bool RoomToStart(const char* program) {
  signalfile::platform::UseLittleAddressSpacePerThread();
  if (signalfile::platform::AddressSpaceLeft(kWindowStartRoom)) return true;
  Say(program, signalfile::kOutOfMemoryStartUp);
  return false;
}

void EndOutOfMemory(const char* program) {
  Say(program, signalfile::kOutOfMemory);
  // Nothing more is asked of the memory: what is being written stays under its temporary name
  // and never reaches its target.
  std::_Exit(1);
}

WindowApplication::WindowApplication(int& argc, char** argv, const char* program)
    : QApplication(argc, argv), program_(program) {
  if (!KeepPaintingThreads()) {
    Say(program, signalfile::kOutOfMemoryStartUp);
    std::_Exit(1);
  }
}

bool WindowApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    EndOutOfMemory(program_);
  }
}

}  // namespace widgets
