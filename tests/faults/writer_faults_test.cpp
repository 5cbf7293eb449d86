// The writers on a crowded lab computer, each a real process: two or three writers of one target
// at once, names near the system's limit, and something in the way of the temporary file. The
// target only ever holds the earlier file or the whole file of a run that reported success.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "signal/output_file.h"
#include "tests/faults/lab_scheme.h"
#include "tests/faults/writer.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "zel/description/formula_description.h"

namespace {

namespace fs = std::filesystem;
using faulttest::Writer;
using testsupport::NamesIn;
using testsupport::ProcessOutcome;
using testsupport::ReadFileBytes;
using testsupport::RunProcess;
using testsupport::WriteFileBytes;
using Args = std::vector<std::string>;

const std::string kEarlier = "the earlier file, which may be replaced only by a whole one";

// One kind of writer: the arguments of its racing runs of `program` (each writing `target` with
// content of its own where the program allows it).
struct WriterKind {
  const char* name;
  std::string program;
  std::vector<Args> runs;
  std::string target;
};

std::vector<WriterKind> WriterKinds() {
  std::vector<WriterKind> kinds = {
      {"zel-gen",
       ZEL_GEN_PATH,
       {{"--remark", "first", "--freq", "32767", "--end", "60", "Cos(t)", "t.dbn"},
        {"--remark", "second", "--freq", "32767", "--end", "50", "Sin(t)", "t.dbn"},
        {"--remark", "third", "--freq", "32767", "--end", "40", "t", "t.dbn"}},
       "t.dbn"},
      {"zel-gen text",
       ZEL_GEN_PATH,
       {{"--remark", "first", "--freq", "32767", "--end", "20", "Cos(t)", "t.dxt"},
        {"--remark", "second", "--freq", "32767", "--end", "15", "Sin(t)", "t.dxt"},
        {"--remark", "third", "--freq", "32767", "--end", "10", "t", "t.dxt"}},
       "t.dxt"},
      {"orbalis-run", ORBALIS_RUN_PATH, {{"lab.skm"}, {"lab.skm"}, {"lab.skm"}}, "lab-1.dbn"},
  };
#ifdef VIZOR_RENDER_PATH
  kinds.push_back(
      {"vizor-render",
       VIZOR_RENDER_PATH,
       {{"-o", "t.png", "a.dbn"}, {"-o", "t.png", "b.dbn"}, {"-o", "t.png", "a.dbn", "b.dbn"}},
       "t.png"});
#endif
  return kinds;
}

class WriterFaults : public ::testing::Test {
 protected:
  std::string Folder() const { return dir_.path().string(); }

  // The scheme and the large signals the writers read.
  void WriteInputs() {
    faulttest::WriteRampScheme(dir_.File("lab.skm"), "3000", orbalis::FileFormat::Binary);
    ASSERT_EQ(
        RunProcess(ZEL_GEN_PATH, {"--freq", "32767", "--end", "30", "Sin(t)", "a.dbn"}, Folder())
            .exitCode,
        0);
    ASSERT_EQ(RunProcess(ZEL_GEN_PATH, {"--freq", "32767", "--end", "30", "t", "b.dbn"}, Folder())
                  .exitCode,
              0);
  }

  testsupport::TempDir dir_;
};

// The sizes `path` shows from now until `done`, polled as fast as the test can.
class SizeWatch {
 public:
  explicit SizeWatch(std::string path)
      : path_(std::move(path)), thread_([this] {
          while (!done_) {
            struct stat info {};
            if (::stat(path_.c_str(), &info) == 0) sizes_.insert(info.st_size);
            ++polls_;
          }
        }) {}

  std::set<off_t> Stop() {
    done_ = true;
    thread_.join();
    return sizes_;
  }
  long polls() const { return polls_; }

 private:
  std::string path_;
  std::atomic<bool> done_ = false;
  std::atomic<long> polls_ = 0;
  std::set<off_t> sizes_;
  std::thread thread_;
};

TEST_F(WriterFaults, RacingWritersOfOneTargetEachWriteAWholeFileOfTheirOwn) {
  WriteInputs();
  for (const WriterKind& kind : WriterKinds()) {
    SCOPED_TRACE(kind.name);
    const std::string target = dir_.File(kind.target);
    // Each run alone first: the whole files the target may hold.
    std::set<std::string> wholeFiles;
    std::set<off_t> allowedSizes = {static_cast<off_t>(kEarlier.size())};
    for (const Args& run : kind.runs) {
      ASSERT_EQ(RunProcess(kind.program, run, Folder()).exitCode, 0);
      wholeFiles.insert(ReadFileBytes(target));
      allowedSizes.insert(static_cast<off_t>(fs::file_size(target)));
    }
    for (const std::size_t writers : {std::size_t{2}, std::size_t{3}}) {
      for (const int apart : {0, 20}) {
        SCOPED_TRACE(std::to_string(writers) + " writers " + std::to_string(apart) + " ms apart");
        WriteFileBytes(target, kEarlier);
        const std::set<std::string> before = NamesIn(dir_.path());
        SizeWatch watch(target);
        std::vector<testsupport::StartedProcess> started;
        for (std::size_t i = 0; i < writers; ++i) {
          started.push_back(
              testsupport::StartProcess(kind.program, kind.runs[i], {.folder = Folder()}));
          std::this_thread::sleep_for(std::chrono::milliseconds(apart));
        }
        for (testsupport::StartedProcess& program : started) {
          const ProcessOutcome end = testsupport::WaitForProcess(program);
          EXPECT_EQ(end.exitCode, 0) << end.errors;
        }
        const std::set<off_t> seen = watch.Stop();
        for (const off_t size : seen) {
          EXPECT_TRUE(allowedSizes.contains(size))
              << "the target was seen at " << size
              << " bytes, neither the earlier nor a whole file";
        }
        EXPECT_GT(watch.polls(), 10);
        EXPECT_TRUE(wholeFiles.contains(ReadFileBytes(target)));
        EXPECT_EQ(NamesIn(dir_.path()), before) << "no temporary file is left";
      }
    }
  }
}

// A leftover of a writer that died is removed by the next write of the target; one of a writer
// still running is not.
TEST_F(WriterFaults, LeftoversOfDeadWritersGoAndThoseOfLiveOnesStay) {
  const std::string target = dir_.File("t.dbn");
  // A writer that is gone: a child that has ended and been waited for.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = "." + std::string("t.dbn.") + std::to_string(gone) + "-1.partial";
  const std::string oldStyle = ".t.dbn.partial";  // what earlier versions left
  // This test process is alive.
  const std::string live = ".t.dbn." + std::to_string(::getpid()) + "-99.partial";
  for (const std::string& name : {dead, oldStyle, live}) WriteFileBytes(dir_.File(name), "part");
  ASSERT_EQ(RunProcess(ZEL_GEN_PATH, {"--end", "1", "t", "t.dbn"}, Folder()).exitCode, 0);
  EXPECT_EQ(NamesIn(dir_.path()), (std::set<std::string>{live, "t.dbn"}));
  EXPECT_EQ(ReadFileBytes(target).size(), 107u + 101 * 4);
}

// ---- Names near the system's limit: 250 bytes is a valid name for every writer.

std::string NameOfLength(std::size_t bytes, const std::string& extension, bool cyrillic) {
  std::string name;
  while (name.size() + extension.size() < bytes) name += cyrillic ? "я" : "n";
  return name + extension;
}

TEST_F(WriterFaults, NamesOfTwoHundredAndFiftyBytesAreWritten) {
  for (const bool cyrillic : {false, true}) {
    SCOPED_TRACE(cyrillic ? "Cyrillic" : "Latin");
    const std::string signal = NameOfLength(250, ".dbn", cyrillic);
    const std::string text = NameOfLength(250, ".dxt", cyrillic);
    ASSERT_EQ(signal.size(), 250u);
    // The scheme's watch file "NAME-1.dbn" is the long one.
    const std::string scheme = NameOfLength(248, ".skm", cyrillic);
    const std::string watch = scheme.substr(0, scheme.size() - 4) + "-1.dbn";
    ASSERT_EQ(watch.size(), 250u);
    faulttest::WriteRampScheme(dir_.File(scheme), "1", orbalis::FileFormat::Binary);
    std::vector<Writer> writers = {
        {"zel-gen", ZEL_GEN_PATH, {"--end", "1", "t", signal}, signal},
        {"zel-gen text", ZEL_GEN_PATH, {"--end", "1", "t", text}, text},
        {"orbalis-run", ORBALIS_RUN_PATH, {scheme}, watch},
    };
#ifdef VIZOR_RENDER_PATH
    const std::string picture = NameOfLength(250, ".png", cyrillic);
    writers.push_back({"vizor-render", VIZOR_RENDER_PATH, {"-o", picture, signal}, picture});
#endif
    for (const Writer& writer : writers) {
      SCOPED_TRACE(writer.name);
      for (int round = 0; round < 2; ++round) {  // made, then replaced
        const ProcessOutcome end = RunProcess(writer.program, writer.args, Folder());
        EXPECT_EQ(end.exitCode, 0) << end.errors;
        EXPECT_GT(ReadFileBytes(dir_.File(writer.target)).size(), 100u);
      }
    }
    // The small files' saves share the rule.
    const std::string description = dir_.File(NameOfLength(250, ".zel", cyrillic));
    EXPECT_EQ(zel::WriteFormulaDescription(description, zel::FormulaDescription()), "");
    EXPECT_EQ(zel::WriteFormulaDescription(description, zel::FormulaDescription()), "");
    for (const std::string& name : NamesIn(dir_.path()))
      EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
    for (const std::string& name : NamesIn(dir_.path())) fs::remove(dir_.path() / name);
  }
}

TEST_F(WriterFaults, ANameTheSystemRefusesIsToldSo) {
  const std::string name = NameOfLength(256, ".dbn", false);
  const ProcessOutcome end = RunProcess(ZEL_GEN_PATH, {"--end", "1", "t", name}, Folder());
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.errors,
            "Не удалось создать файл " + name + ": имя слишком длинное для файловой системы.\n");
  EXPECT_TRUE(NamesIn(dir_.path()).empty());
}

// ---- Something in the way.

TEST_F(WriterFaults, WhatIsInTheWayIsNamedWithItsReason) {
  // A folder with the name earlier versions gave the temporary file is no longer in the way.
  fs::create_directory(dir_.path() / ".out.dbn.partial");
  EXPECT_EQ(RunProcess(ZEL_GEN_PATH, {"--end", "1", "t", "out.dbn"}, Folder()).exitCode, 0);
  EXPECT_TRUE(fs::is_directory(dir_.path() / ".out.dbn.partial"));

  // Folders under every temporary name the writer would try.
  const auto blockTemporaryNames = [this](const std::string& target) {
    return [this, target] {
      for (int serial = 1; serial <= signalfile::kTemporaryNameTries; ++serial) {
        const std::string name = "." + target + "." + std::to_string(::getpid()) + "-" +
                                 std::to_string(serial) + ".partial";
        ::mkdir(dir_.File(name).c_str(), 0755);
      }
    };
  };
  WriteFileBytes(dir_.File("lab.dbn"), ReadFileBytes(dir_.File("out.dbn")));
  WriteFileBytes(dir_.File("out.dbn"), kEarlier);
  std::vector<Writer> writers = {
      {"zel-gen", ZEL_GEN_PATH, {"--end", "1", "t", "out.dbn"}, "out.dbn"},
  };
#ifdef VIZOR_RENDER_PATH
  writers.push_back({"vizor-render", VIZOR_RENDER_PATH, {"-o", "out.dbn", "lab.dbn"}, "out.dbn"});
#endif
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    const ProcessOutcome end =
        RunProcess(writer.program, writer.args,
                   {.folder = Folder(), .beforeStart = blockTemporaryNames(writer.target)});
    EXPECT_EQ(end.exitCode, 1);
    const std::regex expected(
        "Не удалось создать файл out\\.dbn: на месте временного файла "
        "\\.out\\.dbn\\.[0-9]+-[0-9]+\\.partial уже есть папка\\.\n");
    EXPECT_TRUE(std::regex_match(end.errors, expected)) << end.errors;
    EXPECT_EQ(ReadFileBytes(dir_.File("out.dbn")), kEarlier);
  }

  // A file where a folder of the path should be.
  WriteFileBytes(dir_.File("sub"), kEarlier);
  const ProcessOutcome end = RunProcess(ZEL_GEN_PATH, {"--end", "1", "t", "sub/out.dbn"}, Folder());
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.errors, "Не удалось создать файл sub/out.dbn: sub — это файл, а не папка.\n");
  EXPECT_EQ(ReadFileBytes(dir_.File("sub")), kEarlier);
}

}  // namespace
