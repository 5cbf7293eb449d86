// The programs as a user meets them with large and odd inputs: a sparse 2 GB file without a
// line break in either layout, millions of header lines, a named pipe, times that cannot
// advance and numbers beyond the double range. Each is a separate process, its peak memory
// compared with the same program on an empty file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "orbalis/core/scheme.h"
#include "orbalis/core/scheme_files.h"
#include "tests/support/process.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ProcessOutcome;
using testsupport::RunProcess;

// Room above the empty program's size that every reader must stay within.
constexpr long kBoundKb = 64 * 1024;
constexpr long long kTwoGigabytes = 2LL << 30;

class BoundedMemoryTest : public ::testing::Test {
 protected:
  std::string Sparse(const char* name, long long size) {
    const std::string path = dir.File(name);
    std::ofstream(path).close();
    EXPECT_EQ(::truncate(path.c_str(), size), 0);
    return path;
  }
  // The sanitizer's quarantine keeps freed memory for a while and would count as the reader's;
  // it is turned off for the children whose peak size is measured. (A child's peak also counts
  // this process's size when it is started, so the test reads no large file itself.)
  ProcessOutcome Run(const char* program, const std::vector<std::string>& args) {
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string sanitizer = std::string("ASAN_OPTIONS=") +
                                  (options != nullptr ? options : "") +
                                  ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
    return RunProcess(program, args, dir.path().string(), {sanitizer});
  }
  // A scheme of one external input on `input`, watched; the questions are answered No. The
  // block is set up without reading the file here: a child's peak size starts from this
  // process's size at the time it is started.
  std::string InputScheme(const std::string& input, const char* name) {
    orbalis::Scheme scheme;
    EXPECT_TRUE(scheme.AddBlock(1, orbalis::BlockType::Integrator, false, nullptr));
    orbalis::Block& block = scheme.BlockAt(1);
    block.SetBlockType(orbalis::BlockType::ExternalInput);
    block.SetBlockName("in");
    block.SetFileName(input);
    block.SetFileNameType(2);
    EXPECT_TRUE(scheme.AddWatch(1));
    scheme.Parameters.TEnd = "1";
    const std::string path = dir.File(name);
    EXPECT_EQ(files.WriteSchemeFile(scheme, path), "");
    return path;
  }

  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
  orbalis::Options options;
  orbalis::InputFiles inputs{dialogs, options, dir.path().string(), ','};
  orbalis::SchemeFiles files{dialogs, options, inputs};
};

TEST_F(BoundedMemoryTest, TheOscilloscopeReadsTwoGigabytesWithoutALineBreakInBoundedMemory) {
  Sparse("empty.dxt", 0);
  const ProcessOutcome empty = Run(VIZOR_RENDER_PATH, {"-o", "e.png", "empty.dxt"});
  ASSERT_EQ(empty.exitCode, 0) << empty.errors;
  for (const char* name : {"huge.dxt", "huge.dbn"}) {
    Sparse(name, kTwoGigabytes);
    const ProcessOutcome huge = Run(VIZOR_RENDER_PATH, {"-o", "h.png", name});
    EXPECT_FALSE(huge.timedOut) << name;
    // The binary file holds more samples than a signal can: not loaded whole, a failure.
    EXPECT_EQ(huge.exitCode, std::string(name) == "huge.dbn" ? 1 : 0)
        << name << ": " << huge.errors;
    EXPECT_LE(huge.maxRssKb, empty.maxRssKb + kBoundKb) << name;
  }
}

TEST_F(BoundedMemoryTest, TheWorkbenchReplaysTwoGigabytesWithoutALineBreakInBoundedMemory) {
  Sparse("empty.dxt", 1);
  const std::string small = InputScheme(dir.File("empty.dxt"), "small.skm");
  const ProcessOutcome empty = Run(ORBALIS_RUN_PATH, {small});
  ASSERT_EQ(empty.exitCode, 0) << empty.errors;

  const std::string scheme = InputScheme(Sparse("huge.dxt", kTwoGigabytes), "huge.skm");
  const ProcessOutcome huge = Run(ORBALIS_RUN_PATH, {scheme});
  EXPECT_FALSE(huge.timedOut);
  EXPECT_EQ(huge.exitCode, 0) << huge.errors;
  // No sample in the file: the input holds its NU, as for the one-byte file.
  EXPECT_EQ(testsupport::ReadFileBytes(dir.File("huge-1.dbn")).substr(107),
            testsupport::ReadFileBytes(dir.File("small-1.dbn")).substr(107));
  EXPECT_LE(huge.maxRssKb, empty.maxRssKb + kBoundKb);
}

TEST_F(BoundedMemoryTest, MillionsOfHeaderLinesKeepOneValueEach) {
  const std::string path = dir.File("keys.dxt");
  {
    std::ofstream out(path, std::ios::binary);
    out << "[Init]\r\n";
    const std::string lines = [] {
      std::string block;
      for (int i = 0; i < 1000; ++i) block += "Remark=a remark of some length\r\n";
      return block;
    }();
    for (int i = 0; i < 3000; ++i) out << lines;
    out << "Freq=100\r\n\r\n[Data]\r\n1\r\n2\r\n";
  }
  Sparse("empty.dxt", 1);
  const ProcessOutcome empty = Run(ORBALIS_RUN_PATH, {InputScheme(dir.File("empty.dxt"), "e.skm")});
  ASSERT_EQ(empty.exitCode, 0) << empty.errors;
  const ProcessOutcome keys = Run(ORBALIS_RUN_PATH, {InputScheme(path, "keys.skm")});
  EXPECT_EQ(keys.exitCode, 0) << keys.errors;
  EXPECT_LE(keys.maxRssKb, empty.maxRssKb + kBoundKb);
  const ProcessOutcome shown = Run(VIZOR_RENDER_PATH, {"-o", "k.png", path});
  EXPECT_EQ(shown.exitCode, 0) << shown.errors;
}

TEST_F(BoundedMemoryTest, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
  for (const char* name : {"pipe.dxt", "pipe.dbn", "pipe.skm"}) {
    ASSERT_EQ(::mkfifo(dir.File(name).c_str(), 0600), 0);
  }
  const ProcessOutcome shown = Run(VIZOR_RENDER_PATH, {"-o", "p.png", "pipe.dxt", "pipe.dbn"});
  EXPECT_FALSE(shown.timedOut);
  EXPECT_EQ(shown.errors, "Не удалось открыть файл pipe.dxt.\nНе удалось открыть файл pipe.dbn.\n");
  const ProcessOutcome run = Run(ORBALIS_RUN_PATH, {"pipe.skm"});
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 1);
}

TEST_F(BoundedMemoryTest, ALiteralBeyondTheDoubleRangeIsNoSilentZero) {
  const ProcessOutcome outcome =
      Run(ZEL_GEN_PATH, {"t+1" + std::string(320, '0'), dir.File("out.dbn")});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.errors, "Результат вне диапазона чисел одинарной точности\n");
}

}  // namespace
