// The suite's programs as a user's script meets them on a full disk, under a kill and with
// unusual targets: every writer leaves either the earlier file byte for byte or its complete new
// content, never anything else under the target's name, and refuses targets that are not files.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "signal/output_file.h"
#include "tests/faults/lab_scheme.h"
#include "tests/faults/writer.h"
#include "tests/support/process.h"
#include "tests/support/scripted_dialogs.h"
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

// One writing program run: the program, its arguments and the file it writes, relative to the
// test folder.
class ProgramFaults : public ::testing::Test {
 protected:
  // Sets the mode to 0715, since replacing is the default of fs::permissions. A user other than
  // the owner can then enter the folder and list it but not create files in it.
  void SetUp() override {
    fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_exec |
                                     fs::perms::others_exec | fs::perms::others_read);
  }

  std::string Folder() const { return dir_.path().string(); }

  // lab.skm: the ramp scheme run from 0 to `tEnd` into the given layout, with both steps 0,01
  // unless told.
  void WriteScheme(const std::string& tEnd, orbalis::FileFormat format,
                   const std::string& computeStep = "0,01",
                   const std::string& displayStep = "0,01") {
    // The name is always lab.skm, so a second call replaces the first scheme unless that was
    // renamed in between.
    faulttest::WriteRampScheme(dir_.File("lab.skm"), tEnd, format, computeStep, displayStep);
  }

  // The writers of the suite; `size` chooses a short or a long write.
  std::vector<Writer> Writers(bool longWrite) {
    // These values go with the end times in WriteInputs, so change them together. The --step count
    // is twice the steps of the scheme: 2000 / 0,01 = 200000 against 400000 for the short write,
    // 6000 / 0,01 = 600000 against 1200000 for the long one.
    const std::string freq = longWrite ? "32767" : "10000";
    const std::string end = longWrite ? "12" : "20";
    const std::string steps = longWrite ? "1200000" : "400000";
    // Each target must be the name the program itself arrives at: zel-gen gets it as an argument,
    // while orbalis-run derives it from the scheme's name, lab.skm giving lab-1.dbn. The word
    // "step" in a name also matters, because the test of refused targets skips writers by it.
    std::vector<Writer> writers = {
        {"zel-gen binary",
         ZEL_GEN_PATH,
         {"--freq", freq, "--end", end, "Cos(t)", "keep.dbn"},
         "keep.dbn"},
        {"zel-gen text",
         ZEL_GEN_PATH,
         {"--freq", freq, "--end", end, "Cos(t)", "keep.dxt"},
         "keep.dxt"},
        {"orbalis-run binary", ORBALIS_RUN_PATH, {"lab.skm"}, "lab-1.dbn"},
        {"orbalis-run text", ORBALIS_RUN_PATH, {"text.skm"}, "text-1.dxt"},
        {"orbalis-run step by step", ORBALIS_RUN_PATH, {"--step", steps, "lab.skm"}, "lab-1.dbn"},
        {"orbalis-run text step by step",
         ORBALIS_RUN_PATH,
         {"--step", steps, "text.skm"},
         "text-1.dxt"},
    };
#ifdef VIZOR_RENDER_PATH
    writers.push_back(
        {"vizor-render", VIZOR_RENDER_PATH, {"-o", "keep.png", "sine.dbn"}, "keep.png"});
#endif
    return writers;
  }

  // The scheme files and the input signal the writers read.
  void WriteInputs(bool longWrite) {
    const std::string end = longWrite ? "6000" : "2000";
    // The text scheme is written first and moved to text.skm, because the binary one then takes
    // the name lab.skm. Its output follows the new name, text-1.dxt.
    WriteScheme(end, orbalis::FileFormat::Text);
    fs::rename(dir_.File("lab.skm"), dir_.File("text.skm"));
    WriteScheme(end, orbalis::FileFormat::Binary);
    // The picture writer reads this signal. It is not the target of a writer, so it stays the same
    // through all runs.
    ASSERT_EQ(RunProcess(ZEL_GEN_PATH, {"--end", "6", "Sin(t)", "sine.dbn"}, Folder()).exitCode, 0);
  }

  // GoogleTest builds a new fixture object for each test, so no test sees files of another.
  testsupport::TempDir dir_;
};

const std::string kEarlier = "the earlier file, which must survive byte for byte";

// An unlimited run first shows how long the complete file is, and the limits are then placed
// inside that length. Every limited run must fail and leave both the target's bytes and the
// folder's list of names as they were.
TEST_F(ProgramFaults, AFullDiskAtAnyOffsetKeepsTheEarlierFile) {
  WriteInputs(false);
  for (const Writer& writer : Writers(false)) {
    SCOPED_TRACE(writer.name);
    const std::string target = dir_.File(writer.target);
    const ProcessOutcome whole = RunProcess(writer.program, writer.args, Folder());
    ASSERT_EQ(whole.exitCode, 0) << whole.errors;
    const auto size = static_cast<rlim_t>(fs::file_size(target));
    // Keeps the limits below distinct and rising: with 5000 bytes they are 1, 107, 1666, 2501 and
    // 4999. A file of 300 bytes would put size / 3 below 107.
    ASSERT_GT(size, 1000u);
    WriteFileBytes(target, kEarlier);
    // Taken after the unlimited run, so the list already holds the target and any other file a
    // successful run makes.
    const std::set<std::string> before = NamesIn(dir_.path());
    // The last limit leaves room for all but one byte, so a failure at the very end of the write
    // has to be noticed as well.
    for (const rlim_t limit : {rlim_t{1}, rlim_t{107}, size / 3, size / 2 + 1, size - 1}) {
      SCOPED_TRACE(limit);
      const ProcessOutcome end = RunProcess(
          writer.program, writer.args, {.folder = Folder(), .limits = {.fileSizeLimit = limit}});
      EXPECT_EQ(end.exitCode, 1) << end.errors;
      // The search begins at the target's name because the words before it depend on the moment of
      // failure: the generator says "создать" when the header does not fit and "записать" when a
      // later block does not.
      EXPECT_NE(end.errors.find(writer.target + ": нет места на диске."), std::string::npos)
          << end.errors;
      EXPECT_EQ(ReadFileBytes(target), kEarlier);
      EXPECT_EQ(NamesIn(dir_.path()), before) << "no partial file is left";
    }
  }
}

// One undisturbed run per writer gives the complete content and the time it takes. Three runs are
// then killed at random moments within that time, and a last undisturbed run must clean up after
// them.
TEST_F(ProgramFaults, AKillAtARandomMomentLeavesTheEarlierFileOrTheWholeNewOne) {
  WriteInputs(true);
  std::random_device device;
  // The seed goes into the trace, so a failure report shows which sequence of moments led to it.
  const unsigned seed = device();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  int killedMidway = 0;  // kills that came before the new file took the target's name
  for (const Writer& writer : Writers(true)) {
    SCOPED_TRACE(writer.name);
    const std::string target = dir_.File(writer.target);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(RunProcess(writer.program, writer.args, Folder()).exitCode, 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    // The comparisons below need a writer to produce the same bytes on every run with the same
    // arguments.
    const std::string complete = ReadFileBytes(target);
    WriteFileBytes(target, kEarlier);
    const std::set<std::string> before = NamesIn(dir_.path());
    for (int round = 0; round < 3; ++round) {
      // Stopping at nine tenths of the measured time makes it likelier that the kill comes before
      // the program ends: a run of 200000 us is killed between 0 and 180000 us.
      const std::chrono::microseconds moment(
          std::uniform_int_distribution<long long>(0, took.count() * 9 / 10)(random));
      SCOPED_TRACE("killed after " + std::to_string(moment.count()) + " us");
      const ProcessOutcome end =
          RunProcess(writer.program, writer.args, {.folder = Folder(), .killAfter = moment});
      const std::string now = ReadFileBytes(target);
      EXPECT_TRUE(now == kEarlier || now == complete) << now.size() << " bytes";
      // Both conditions are needed: a kill after the new file took the name leaves the complete
      // content, and a program that ended by itself was not interrupted.
      if (now == kEarlier && end.killed) ++killedMidway;
      std::set<std::string> after = NamesIn(dir_.path());
      const std::vector<std::string> left = signalfile::TemporaryFilesOf(target);
      EXPECT_LE(left.size(), 1u) << "earlier leftovers are removed by the next write";
      // Leftovers are reduced to bare file names, the form NamesIn returns, and taken out, so that
      // the comparison with the earlier list finds other stray files only.
      for (const std::string& file : left) after.erase(fs::path(file).filename());
      EXPECT_EQ(after, before) << "at most the temporary file beside the target";
      // A round that got as far as the new content would otherwise hide in the next round whether
      // the target had been replaced.
      WriteFileBytes(target, kEarlier);
    }
    // The next whole write removes what a killed one left.
    EXPECT_EQ(RunProcess(writer.program, writer.args, Folder()).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(target), complete);
    EXPECT_TRUE(signalfile::TemporaryFilesOf(target).empty());
    WriteFileBytes(target, kEarlier);
  }
  // Guards against a test that passes without testing: if every kill came too late, the checks
  // above would hold trivially. The count runs over all writers together, not over each one.
  EXPECT_GT(killedMidway, 0) << "no kill came before a write ended";
}

// SIGINT and SIGTERM stop orbalis-run between its steps, whenever they come: it drops its files,
// keeps the earlier ones byte for byte and exits as a shell reports the signal, 128 + its number.
TEST_F(ProgramFaults, OrbalisRunStoppedBySigintOrSigtermKeepsTheEarlierFiles) {
  // A signal the test was started with ignored (a background job) would be ignored by the child.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  // The end time keeps the program running well past the latest signal. With a display step of 1
  // there are 10000 computing steps to each displayed one.
  WriteScheme("1000000", orbalis::FileFormat::Binary, "0,0001", "1");  // 10^10 steps
  const std::string target = dir_.File("lab-1.dbn");
  struct Stop {
    int signal;
    // SIGINT is 2 and SIGTERM is 15, which gives 130 and 143.
    int exitCode;
    const char* name;
  };
  for (const Stop stop : {Stop{SIGINT, 130, "SIGINT"}, Stop{SIGTERM, 143, "SIGTERM"}}) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"lab.skm"},
          std::vector<std::string>{"--step", "100000000", "lab.skm"}}) {
      // The earlier moment must still leave the program time to start and install its handlers,
      // since before that the signal's default action would end it without a message.
      for (const int milliseconds : {500, 1500}) {
        SCOPED_TRACE(std::string(stop.name) + " after " + std::to_string(milliseconds) + " ms, " +
                     args.front());
        WriteFileBytes(target, kEarlier);
        const std::set<std::string> before = NamesIn(dir_.path());
        const ProcessOutcome end = RunProcess(ORBALIS_RUN_PATH, args,
                                              {.folder = Folder(),
                                               .killAfter = std::chrono::milliseconds(milliseconds),
                                               .killSignal = stop.signal});
        EXPECT_TRUE(end.killed);
        EXPECT_EQ(end.exitCode, stop.exitCode) << end.errors;
        // The message shows that the program handled the signal itself and left by its own exit
        // path.
        EXPECT_NE(end.errors.find(std::string("остановлен сигналом ") + stop.name),
                  std::string::npos)
            << end.errors;
        EXPECT_EQ(ReadFileBytes(target), kEarlier);
        EXPECT_EQ(NamesIn(dir_.path()), before) << "no partial file is left";
      }
    }
  }
}

// Makes a named pipe, a folder or a socket at `path`; returns what the refusal calls it.
std::string MakeNode(const std::string& kind, const std::string& path) {
  if (kind == "fifo") {
    // EXPECT is used here because the ASSERT macros return without a value and so do not compile
    // in a function that returns a string.
    EXPECT_EQ(::mkfifo(path.c_str(), 0666), 0);
    return "это именованный канал, а не обычный файл.";
  }
  if (kind == "folder") {
    fs::create_directory(path);
    return "это папка.";
  }
  // Binding creates the socket's entry in the folder, and closing the descriptor does not remove
  // it, so the node stays until the caller deletes it.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zeroed structure keeps a terminator after the copy. The path has to fit into sun_path, 107
  // characters on Linux, or the node would appear under a shortened name.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
  ::close(fd);
  return "это сокет, а не обычный файл.";
}

TEST_F(ProgramFaults, TargetsThatAreNotFilesAreRefusedWithThePath) {
  WriteInputs(false);
  for (const std::string kind : {"fifo", "folder", "socket"}) {
    SCOPED_TRACE(kind);
    for (const Writer& writer : Writers(false)) {
      // The step by step writers have the same targets as the plain runs of orbalis-run.
      if (writer.name.find("step") != std::string::npos) continue;
      SCOPED_TRACE(writer.name);
      const std::string target = dir_.File(writer.target);
      const std::string reason = MakeNode(kind, target);
      const ProcessOutcome end = RunProcess(writer.program, writer.args, Folder());
      EXPECT_EQ(end.exitCode, 1);
      EXPECT_NE(end.errors.find("Не удалось создать файл " + writer.target + ": " + reason),
                std::string::npos)
          << end.errors;
      // The status is read without following links, so it describes the node itself. An unchanged
      // type shows that the writer did not put a regular file in its place.
      const fs::file_status status = fs::symlink_status(target);
      EXPECT_EQ(status.type(), kind == "fifo"     ? fs::file_type::fifo
                               : kind == "folder" ? fs::file_type::directory
                                                  : fs::file_type::socket);
      // Frees the name for the next kind. A folder can be removed this way only while it is empty.
      fs::remove(target);
    }
    // The small files' saves follow the same rule.
    const std::string zel = dir_.File("lab.zel");
    const std::string reason = MakeNode(kind, zel);
    // This save runs inside the test process and returns its message without the line break that
    // the programs print.
    EXPECT_EQ(zel::WriteFormulaDescription(zel, zel::FormulaDescription()),
              "Не удалось создать файл " + zel + ": " + reason);
    fs::remove(zel);
  }
  // A device: nothing is written to it and it stays a device.
  const ProcessOutcome generator =
      RunProcess(ZEL_GEN_PATH, {"--end", "0.1", "t", "/dev/full"}, Folder());
  EXPECT_EQ(generator.exitCode, 1);
  // Writing to /dev/full fails for lack of space, so a message about a device shows that the
  // refusal came before any write.
  EXPECT_EQ(generator.errors,
            "Не удалось создать файл /dev/full: это устройство, а не обычный файл.\n");
#ifdef VIZOR_RENDER_PATH
  const ProcessOutcome picture =
      RunProcess(VIZOR_RENDER_PATH, {"-o", "/dev/full", "sine.dbn"}, Folder());
  EXPECT_EQ(picture.exitCode, 1);
  EXPECT_EQ(picture.errors,
            "Не удалось создать файл /dev/full: это устройство, а не обычный файл.\n");
#endif
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(ProgramFaults, ALinkIsWrittenThroughAndStaysALink) {
  fs::create_directory(dir_.path() / "real");
  const std::string real = dir_.File("real/target.dbn");
  WriteFileBytes(real, kEarlier);
  // A relative link is resolved from the folder that holds it, here the test folder.
  fs::create_symlink("real/target.dbn", dir_.path() / "link.dbn");
  // A link whose file does not exist yet makes that file.
  fs::create_symlink("real/new.dxt", dir_.path() / "dangling.dxt");
  ASSERT_EQ(RunProcess(ZEL_GEN_PATH, {"--end", "1", "t", "link.dbn"}, Folder()).exitCode, 0);
  ASSERT_EQ(RunProcess(ZEL_GEN_PATH, {"--end", "1", "t", "dangling.dxt"}, Folder()).exitCode, 0);
  ASSERT_EQ(RunProcess(ZEL_GEN_PATH, {"--end", "1", "t", "plain.dbn"}, Folder()).exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "link.dbn"));
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "dangling.dxt"));
  // plain.dbn comes from the same arguments without a link, so equal bytes mean the linked file
  // received the complete content.
  EXPECT_EQ(ReadFileBytes(real), ReadFileBytes(dir_.File("plain.dbn")));
  EXPECT_EQ(ReadFileBytes(dir_.File("real/new.dxt")).rfind("[Init]", 0), 0u);
  // The exact set also shows that no temporary file remains beside the real files.
  EXPECT_EQ(NamesIn(dir_.path() / "real"), (std::set<std::string>{"new.dxt", "target.dbn"}));
}

TEST_F(ProgramFaults, AReadOnlyFolderIsRefusedEvenThroughALink) {
  fs::create_directory(dir_.path() / "open");
  fs::create_directory(dir_.path() / "locked");
  const std::string unrelated = dir_.File("open/unrelated.dbn");
  const std::string inPlace = dir_.File("locked/writable.dbn");
  WriteFileBytes(unrelated, kEarlier);
  WriteFileBytes(inPlace, kEarlier);
  // The files and the open folder are writable for everyone, which leaves the locked folder as the
  // only cause of a refusal.
  fs::permissions(unrelated, fs::perms::all);
  fs::permissions(inPlace, fs::perms::all);
  fs::permissions(dir_.path() / "open", fs::perms::all);
  fs::create_symlink("../open/unrelated.dbn", dir_.path() / "locked/link.dbn");
  // This must follow the creation of the file and the link, since the folder accepts no new
  // entries afterwards.
  fs::permissions(dir_.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
  for (const std::string name : {"locked/link.dbn", "locked/writable.dbn"}) {
    SCOPED_TRACE(name);
    // The superuser is not held back by permission bits, so the program has to run without those
    // rights for the refusal to occur.
    const ProcessOutcome end = RunProcess(ZEL_GEN_PATH, {"--end", "1", "t", name},
                                          {.folder = Folder(), .limits = {.unprivileged = true}});
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_EQ(end.errors, "Не удалось создать файл " + name + ": нет прав на запись.\n");
  }
  EXPECT_EQ(ReadFileBytes(unrelated), kEarlier);
  EXPECT_EQ(ReadFileBytes(inPlace), kEarlier);
  EXPECT_EQ(NamesIn(dir_.path() / "open"), std::set<std::string>{"unrelated.dbn"});
  // Deleting a folder's entries needs write permission on it, so the permission is restored before
  // the cleanup.
  fs::permissions(dir_.path() / "locked", fs::perms::owner_all);
}

// The small files a window saves (a formula description here; schemes and settings share the
// code): a full disk keeps the earlier file, and a kill at any moment of saves one after another
// leaves one of the two contents whole.
TEST_F(ProgramFaults, TheDescriptionSaveKeepsTheEarlierFileOrTheWholeNewOne) {
  const std::string path = dir_.File("lab.zel");
  zel::FormulaDescription first;
  zel::FormulaDescription second;
  // The 6001 characters make the second content long, so the limits below cut it at clearly
  // different places.
  second.FormulaX = std::string(3000, '(') + "t" + std::string(3000, ')');
  second.Remark = "вторая";
  std::string message;
  const std::string firstBytes = zel::DescriptionBytes(first, &message);
  const std::string secondBytes = zel::DescriptionBytes(second, &message);
  ASSERT_EQ(zel::WriteFormulaDescription(path, first), "");
  for (const rlim_t limit :
       {rlim_t{1}, rlim_t{secondBytes.size() / 2}, rlim_t{secondBytes.size() - 1}}) {
    // The limit is set in a child, so the test process can go on writing files freely. The child's
    // answer comes back as the returned string.
    const std::string answer = testsupport::RunInChild(
        {.fileSizeLimit = limit}, [&] { return zel::WriteFormulaDescription(path, second); });
    EXPECT_EQ(answer, "Не удалось записать файл " + path + ": нет места на диске.");
    EXPECT_EQ(ReadFileBytes(path), firstBytes);
  }
  // Checked before the kills, because a killed save may leave its temporary file behind.
  EXPECT_EQ(NamesIn(dir_.path()), std::set<std::string>{"lab.zel"});

  std::random_device device;
  std::mt19937 random(device());
  for (int round = 0; round < 5; ++round) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child never leaves this loop. Alternating the contents makes every save a real change,
      // so a mixture of the two would show up as neither.
      for (int i = 0;; ++i) zel::WriteFormulaDescription(path, i % 2 == 0 ? second : first);
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(1000, 50000)(random)));
    ::kill(pid, SIGKILL);
    // Waiting for the child's end ensures that no save is still under way when the file is read,
    // and leaves no zombie process.
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string now = ReadFileBytes(path);
    EXPECT_TRUE(now == firstBytes || now == secondBytes) << now.size() << " bytes";
  }
}

}  // namespace
