#pragma once
// The start and the end of the three window programs when memory runs short: a start that cannot
// get the memory for its window ends with the message and status 1 before the toolkit begins
// (the toolkit itself crashes or waits for ever when its allocations fail), and a lack of memory
// that no operation of the program caught ends it the same way instead of a crash.

#include <QApplication>
#include <cstddef>

namespace widgets {

/// The address space a window program needs free at the start of its `main` (the toolkit's
/// start, the window and its first painting).
inline constexpr std::size_t kWindowStartRoom = std::size_t{48} << 20;

/// Called at the start of a window program's `main`, before its application object: true when
/// the window can be had; otherwise "PROGRAM: Недостаточно памяти для запуска программы." goes to
/// standard error and the program ends with status 1.
bool RoomToStart(const char* program);

/// Ends the program `program` that ran out of memory outside every operation that catches it:
/// "PROGRAM: Недостаточно памяти: операция не выполнена." on standard error, status 1.
[[noreturn]] void EndOutOfMemory(const char* program);

/// The window programs' application: an event handler that runs out of memory ends the program by
/// EndOutOfMemory. The toolkit's painting threads are started with it and kept, so that it never
/// waits for one that cannot be started later; a start without them ends as RoomToStart does.
class WindowApplication : public QApplication {
 public:
  WindowApplication(int& argc, char** argv, const char* program);
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  const char* program_;
};

}  // namespace widgets
