// The three windows and vizor-render under an address-space limit (`ulimit -v`), stepped from
// 64 MB up until they start: every run ends by itself, with status 0 (the window shown, the
// picture written) or status 1 and "Недостаточно памяти…", never by a signal and never in a hang.
// The programs are built without the sanitizers for this (an address-space limit leaves a
// sanitized program no room at all), in a build folder of their own when the suite's is
// sanitized.
//
// Below some limit the system cannot even load and initialise the toolkit's libraries (the
// loader's "error while loading shared libraries", or the libraries' own abort): nothing of the
// programs runs there. That floor is found as the lowest limit at which "PROGRAM --version" runs,
// and the steps below it are not judged.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "signal/out_of_memory.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ProcessOutcome;
using testsupport::RunProcess;
using Args = std::vector<std::string>;

constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;
// The steps past the first start: the windows' first loads and redraws take more.
constexpr int kWorkedRuns = 6;

ProcessOutcome RunLimited(const Args& args, const std::string& folder, std::uint64_t megabytes,
                          std::vector<std::string> environment = {}) {
  return RunProcess(args.front(), Args(args.begin() + 1, args.end()),
                    {.folder = folder,
                     .environment = std::move(environment),
                     .limits = {.addressSpaceLimit = megabytes * kMegabyte},
                     .secondsAllowed = 40});
}

// Whether the libraries of `program` can be loaded and initialised under the limit at all.
bool LibrariesLoad(const std::string& program, const std::string& folder, std::uint64_t megabytes) {
  return RunLimited({program, "--version"}, folder, megabytes).exitCode == 0;
}

struct Sweep {
  std::uint64_t floor = 0;    ///< the lowest limit tried at which the libraries load
  std::uint64_t started = 0;  ///< the lowest limit at which the program did its work
};

// Runs `args` under limits from 64 MB up by `step` until it has done its work `kWorkedRuns` times;
// `didWork` tells a run that did it.
Sweep StepUp(const Args& args, const std::string& folder, std::uint64_t step,
             const std::vector<std::string>& environment,
             const std::function<bool(const ProcessOutcome&)>& didWork) {
  Sweep sweep;
  int workedRuns = 0;
  for (std::uint64_t megabytes = 64; megabytes <= 512 && workedRuns < kWorkedRuns;
       megabytes += step) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    if (sweep.floor == 0) {
      if (!LibrariesLoad(args.front(), folder, megabytes)) continue;
      sweep.floor = megabytes;
    }
    const ProcessOutcome end = RunLimited(args, folder, megabytes, environment);
    EXPECT_FALSE(end.timedOut) << "still running after 40 s: " << end.errors;
    EXPECT_EQ(end.signal, 0) << end.errors;
    EXPECT_EQ(end.errors.find("libpng"), std::string::npos) << end.errors;
    if (end.exitCode == 0 && didWork(end)) {
      if (sweep.started == 0) sweep.started = megabytes;
      ++workedRuns;
      continue;
    }
    EXPECT_EQ(end.exitCode, 1) << end.errors;
    EXPECT_NE(end.errors.find(signalfile::kOutOfMemoryStart), std::string::npos) << end.errors;
  }
  EXPECT_NE(sweep.floor, 0u) << "the libraries never loaded";
  EXPECT_NE(sweep.started, 0u) << "never started";
  return sweep;
}

TEST(AddressSpace, TheWindowsStartOrSayTheyLackMemory) {
  testsupport::TempDir dir;
  const std::string folder = dir.path().string();
  // A signal as long as one slot holds.
  ASSERT_EQ(
      RunProcess(ZEL_GEN_PATH, {"--freq", "32767", "--end", "32", "Sin(t)", "big.dbn"}, folder)
          .exitCode,
      0);
  // The oscilloscope also with eight of them to load once its window is up: under the lower
  // limits that start, the later loads say they lack memory and the window goes on.
  Args full(9, "big.dbn");
  full.front() = "vizor";
  const std::vector<Args> windows = {{"orbalis"}, {"zel"}, {"vizor"}, full};
  int loadsRefused = 0;
  for (Args args : windows) {
    SCOPED_TRACE(args.front() + " with " + std::to_string(args.size() - 1) + " files");
    args.front() = std::string(PLAIN_PROGRAMS) + "/" + args.front();
    const std::string log = dir.File("probe.txt");
    const auto windowShown = [&](const ProcessOutcome&) {
      const std::string seen = testsupport::ReadFileBytes(log);
      std::filesystem::remove(log);
      if (seen.find(signalfile::kOutOfMemoryLoading) != std::string::npos) ++loadsRefused;
      return seen.find("\nwindow ") != std::string::npos;
    };
    const Sweep sweep = StepUp(args, folder, 2,
                               {"QT_QPA_PLATFORM=offscreen", "QT_PLUGIN_PATH=" PLAIN_PROBE_PLUGINS,
                                "QT_QPA_GENERIC_PLUGINS=windowprobe", "WINDOW_PROBE_LOG=" + log},
                               windowShown);
    std::filesystem::remove(log);
    std::printf("%s with %zu files: libraries load from %d MB, the window starts from %d MB\n",
                args.front().c_str(), args.size() - 1, static_cast<int>(sweep.floor),
                static_cast<int>(sweep.started));
  }
  EXPECT_GT(loadsRefused, 0) << "no load ran out of memory in a window that had started";
}

TEST(AddressSpace, ThePictureIsWrittenOrTheProgramSaysItLacksMemory) {
  testsupport::TempDir dir;
  const std::string folder = dir.path().string();
  // A second of the generator's fastest rate: large enough to need memory for its signal.
  ASSERT_EQ(
      RunProcess(ZEL_GEN_PATH, {"--freq", "32767", "--end", "20", "Sin(t)", "big.dbn"}, folder)
          .exitCode,
      0);
  // Steps of 1 MB pass through the limits at which the load, the drawing and the encoding of
  // the PNG run out in turn.
  const Sweep sweep =
      StepUp({std::string(PLAIN_PROGRAMS) + "/vizor-render", "-o", "p.png", "big.dbn"}, folder, 1,
             {}, [&](const ProcessOutcome&) {
               return testsupport::ReadFileBytes(dir.File("p.png")).size() > 1000;
             });
  std::printf("vizor-render: libraries load from %d MB, the picture is written from %d MB\n",
              static_cast<int>(sweep.floor), static_cast<int>(sweep.started));
}

}  // namespace
