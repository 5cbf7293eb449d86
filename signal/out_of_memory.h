#pragma once
// The messages of an operation that ran out of memory. Every load, run and redraw catches
// std::bad_alloc and ends with one of them, leaving the program and its data as they were.

#include <string_view>

namespace signalfile {

/// How every one of the messages below begins.
inline constexpr std::string_view kOutOfMemoryStart = "Недостаточно памяти";

/// Any operation of a command-line program, or one without a message of its own.
inline constexpr const char* kOutOfMemory = "Недостаточно памяти: операция не выполнена.";
/// Loading a file; the path follows.
inline constexpr const char* kOutOfMemoryLoading = "Недостаточно памяти для загрузки файла ";
/// A run of the workbench or the generator.
inline constexpr const char* kOutOfMemoryRun =
    "Недостаточно памяти для вычислений: вычисления остановлены.";
/// Starting a window program that cannot get the memory for its window.
inline constexpr const char* kOutOfMemoryStartUp = "Недостаточно памяти для запуска программы.";
/// Writing a file (the picture's PNG); the path follows.
inline constexpr const char* kOutOfMemorySaving = "Недостаточно памяти для записи файла ";
/// Drawing the oscilloscope's picture.
inline constexpr const char* kOutOfMemoryRedraw =
    "Недостаточно памяти для перерисовки картинки: картинка не обновлена.";

/// True for a message above, for callers that must tell a lack of memory from other reports.
inline bool IsOutOfMemoryMessage(std::string_view message) {
  return message.substr(0, kOutOfMemoryStart.size()) == kOutOfMemoryStart;
}

}  // namespace signalfile
