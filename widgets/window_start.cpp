#include "widgets/window_start.h"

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
    : QApplication(argc, argv), program_(program) {}

bool WindowApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    EndOutOfMemory(program_);
  }
}

}  // namespace widgets
