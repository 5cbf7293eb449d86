// orbalis-run [--yes] [--step N] [--picture FILE] SCHEME
//
// Loads a scheme file as the workbench does (settings from "Orbalis.dat" in the current folder,
// external inputs reconnected), checks the inputs, prepares the run and presses
// "Вы&числить все", or "В&ычислить пошагово" N times; the watch files are written beside the
// scheme. With --picture it writes the scheme's picture instead, as the workbench saves it. Boxes
// and questions go to standard error. Exit status: 0 the presses ran, 1 the load or the run was
// refused or an error box appeared (an external input removed, a file not written), 2 a usage
// error, 130 or 143 stopped by SIGINT or SIGTERM (the earlier watch files kept).

#ifdef ORBALIS_RUN_QT_LOCALE
#include <QGuiApplication>
#include <QString>

#include "orbalis/picture/scheme_picture.h"
#include "widgets/system_decimal_separator.h"
#endif
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "apps/command_line/command_line.h"
#include "apps/orbalis-run/console_dialogs.h"
#include "apps/orbalis-run/run_options.h"
#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "orbalis/core/run_observer.h"
#include "orbalis/core/scheme.h"
#include "orbalis/core/scheme_files.h"
#include "orbalis/core/simulation_run.h"
#include "signal/out_of_memory.h"
#include "signal/platform_file.h"
#include "signal/system_number_format.h"

namespace {

constexpr int kRan = 0;
constexpr int kRefused = 1;
constexpr int kSignalled = 128;  // + the signal's number, as a shell reports a program it ended

// The system number format's decimal separator. Where Qt is at hand it is asked, as the
// workbench window asks it, so that both write the same texts; elsewhere the system is asked.
char SystemDecimalSeparator() {
#ifdef ORBALIS_RUN_QT_LOCALE
  return widgets::SystemDecimalSeparator();
#else
  return signalfile::SystemDecimalSeparator('.');
#endif
}

// Writes the picture of `scheme` to `path`, as the workbench's "Сохранить рисунок схемы...";
// false with the message on standard error when it could not.
bool WritePicture(const orbalis::Scheme& scheme, const orbalis::Options& options, char separator,
                  const std::string& path) {
#ifdef ORBALIS_RUN_QT_LOCALE
  // The picture's texts need the toolkit's fonts; no window is shown, so no display is needed and
  // the offscreen platform will do. On Windows the system's own platform, which needs no display
  // there, draws them with the system's fonts, as the workbench window does (the offscreen one
  // would find no fonts beside an installed program).
#ifndef _WIN32
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  // Standard error carries the program's own messages for scripts; the toolkit's notes about
  // its environment (a missing runtime folder and the like) are none of them.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  });
  int argc = 1;
  char name[] = "orbalis-run";
  char* argv[] = {name, nullptr};
  const QGuiApplication app(argc, argv);
  const signalfile::IoResult written =
      orbalis::WriteSchemePicture(scheme, orbalis::PictureView(options, separator), path);
  if (written) return true;
  std::fprintf(stderr, "%s: %s\n", "orbalis-run", written.message.c_str());
#else
  (void)scheme, (void)options, (void)separator;
  std::fprintf(stderr, "%s: --picture %s: эта сборка не рисует схем (собрана без Qt)\n",
               "orbalis-run", path.c_str());
#endif
  return false;
}

std::string CurrentFolder() {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec) return std::string();
  const std::u8string utf8 = folder.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace

int main(int argc, char** argv) try {
  signalfile::platform::OpenStandardDescriptors();
  const signalfile::platform::ConsoleProgram console(argc, argv);
  orbalis::RunArguments args;
  const suite::CommandLine line = orbalis::ParseRunArguments(suite::ArgumentsOf(argc, argv), args);
  if (!line.run) return suite::Finish(line);
  // SIGINT and SIGTERM stop the run between its steps; its files are dropped.
  std::atomic<bool> stop{false};
  const signalfile::platform::StopSignals stopSignals(stop);
  const auto stopped = [&stopSignals] {
    const int number = stopSignals.Received();
    std::fprintf(stderr,
                 "orbalis-run: расчёт остановлен сигналом %s, прежние файлы меток сохранены.\n",
                 number == SIGTERM ? "SIGTERM" : "SIGINT");
    return kSignalled + number;
  };

  const std::string workDir = CurrentFolder();
  orbalis::Options options;
  if (!orbalis::LoadOptions(workDir, options)) orbalis::SetDefaultOptions(options);

  orbalis::ConsoleDialogs dialogs(stderr, args.yes);
  const char separator = SystemDecimalSeparator();
  orbalis::InputFiles inputs(dialogs, options, workDir, separator);
  orbalis::SchemeFiles files(dialogs, options, inputs);
  orbalis::Scheme scheme;
  // An external input removed because its file could not be loaded, at the load or at the
  // input check, is an error box like any other: the run goes on without it and ends in 1.
  const int errorsBefore = dialogs.errorCount();
  if (!files.LoadSchemeFrom(scheme, args.scheme)) return stop ? stopped() : kRefused;
  if (stop) return stopped();
  if (!args.picture.empty()) {
    const bool written = WritePicture(scheme, options, separator, args.picture);
    return written && dialogs.errorCount() == errorsBefore ? kRan : kRefused;
  }

  inputs.CheckInputFiles(scheme);
  // A status text, a redraw or a panel state has nothing to show without a window.
  orbalis::QuietRunObserver observer;
  orbalis::SimulationRun run(scheme, dialogs, observer, separator);
  run.SetWorkDir(workDir);
  run.StopWhen(&stop, orbalis::StopAction::KeepEarlierFiles);
  if (!run.PrepareRun()) return stop ? stopped() : kRefused;
  if (args.steps == 0) {
    run.CalculateAll();
  } else {
    for (long long press = 0; press < args.steps && !stop; ++press) {
      run.CalculateStep();
      // The window disables both run buttons once the run has finished.
      if (run.GetRunState() == orbalis::RunState::Finished) break;
      if (dialogs.errorCount() != errorsBefore) break;
    }
  }
  // A signal that came after the run had finished has nothing left to stop.
  if (run.Stopped() || (stop && run.GetRunState() != orbalis::RunState::Finished)) {
    run.DropRun();
    return stopped();
  }
  run.CancelRun();
  return dialogs.errorCount() == errorsBefore ? kRan : kRefused;
}
// Every operation catches a lack of memory itself; this ends anything else that runs out.
catch (const std::bad_alloc&) {
  std::fprintf(stderr, "%s: %s\n", "orbalis-run", signalfile::kOutOfMemory);
  return 1;
}
