// The three windows as real processes on a lab computer with odd folders, looked into by the
// install test's probe plugin (its dialogs answered, its window and disabled actions printed): a
// work folder and an installed tree under names in Windows-1251 bytes, and the oscilloscope's
// file arguments of which some fail. Every window started here meets the others at an oscilloscope
// link of the test's own (OwnRuntimeFolder), never at the user's.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "orbalis/core/options.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProcessOutcome;
using testsupport::ReadFileBytes;
using testsupport::RunProcess;
using testsupport::WriteFileBytes;
using Args = std::vector<std::string>;

// "Лабораторная", "Программы" and "Проба" in Windows-1251: no UTF-8 text has these bytes.
const std::string kWorkFolder = "\xcb\xe0\xe1\xee\xf0\xe0\xf2\xee\xf0\xed\xe0\xff";
const std::string kPrefix = "\xcf\xf0\xee\xe3\xf0\xe0\xec\xec\xfb";
const std::string kOtherFolder = "\xcf\xf0\xee\xe1\xe0";

// What the probe saw of one window program's run.
struct Probed {
  ProcessOutcome end;
  std::string seen;  ///< the probe's lines

  bool Has(const std::string& text) const { return seen.find(text) != std::string::npos; }
  // The object names of the actions that were disabled at the end.
  std::string ActionsOff() const {
    const std::size_t at = seen.find("actions off: ");
    if (at == std::string::npos) return "(no window)";
    return " " + seen.substr(at + 13, seen.find('\n', at) - at - 13) + " ";
  }
};

// A folder of this test program's own, owner only, given to every window started here as its
// XDG_RUNTIME_DIR, where the oscilloscope's link lives: so a generator started here hands its file
// to an oscilloscope the test started, never to one the user has open. Removed at the end.
const fs::path& OwnRuntimeFolder() {
  static const struct Folder {
    Folder() {
      fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::replace);
    }
    testsupport::TempDir dir;
  } folder;
  return folder.dir.path();
}

// Whether `done` comes true within a minute.
bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Whether an oscilloscope listens in the test's own runtime folder: the socket of its link.
bool OwnLinkListens() {
  for (const auto& entry : fs::directory_iterator(OwnRuntimeFolder())) {
    if (entry.is_socket()) return true;
  }
  return false;
}

Probed Probe(const Args& args, const std::string& folder, const std::string& log,
             const std::string& clicks = {}) {
  Probed probed;
  probed.end = RunProcess(
      args.front(), Args(args.begin() + 1, args.end()),
      {.folder = folder,
       .environment = {"QT_QPA_PLATFORM=offscreen", "QT_PLUGIN_PATH=" WINDOW_PROBE_PLUGINS,
                       "QT_QPA_GENERIC_PLUGINS=windowprobe", "WINDOW_PROBE_LOG=" + log,
                       "WINDOW_PROBE_CLICK=" + clicks,
                       "XDG_RUNTIME_DIR=" + OwnRuntimeFolder().string()}});
  probed.seen = ReadFileBytes(log);
  fs::remove(log);
  return probed;
}

class WindowFaults : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.File(name); }
  std::string Log() const { return dir_.File("probe.txt"); }

  // An installed tree under `prefix`: the three windows in bin/, the generator's tables in
  // share/analog-suite/, as `cmake --install` lays them out.
  void Install(const std::string& prefix) {
    fs::create_directories(testsupport::Utf8Path(prefix + "/bin"));
    fs::create_directories(testsupport::Utf8Path(prefix + "/share/analog-suite"));
    for (const std::string program : {ORBALIS_PATH, ZEL_PATH, VIZOR_PATH}) {
      fs::copy_file(program, prefix + "/bin/" + fs::path(program).filename().string());
    }
    for (const std::string table : {"syntax.dat", "semantic.dat"}) {
      fs::copy_file(std::string(ZEL_TABLE_DIR) + "/" + table,
                    prefix + "/share/analog-suite/" + table);
    }
  }

  testsupport::TempDir dir_;
};

TEST_F(WindowFaults, WindowsWorkInFoldersNamedInWindows1251) {
  const std::string work = Path(kWorkFolder);
  const std::string other = Path(kOtherFolder);
  const std::string prefix = Path(kPrefix);
  fs::create_directory(work);
  fs::create_directory(other);
  Install(prefix);

  // The workbench reads the settings of its work folder: no generator, the oscilloscope in
  // tools/ there.
  orbalis::Options options;
  options.ZelPath = "";
  options.VizorPath = "tools/vizor";
  ASSERT_EQ(orbalis::SaveOptions(work, options), "");
  fs::create_directory(work + "/tools");
  WriteFileBytes(work + "/tools/vizor", "a stand-in");
  const Probed read = Probe({prefix + "/bin/orbalis"}, work, Log());
  EXPECT_EQ(read.end.exitCode, 0) << read.seen;
  EXPECT_NE(read.ActionsOff().find(" mnuRunZel "), std::string::npos) << read.seen;
  EXPECT_EQ(read.ActionsOff().find(" mnuRunVizor "), std::string::npos) << read.seen;
  EXPECT_FALSE(read.Has("dialog Ошибка")) << read.seen;

  // Without settings it finds the generator and the oscilloscope beside itself.
  const Probed beside = Probe({prefix + "/bin/orbalis"}, other, Log());
  EXPECT_EQ(beside.end.exitCode, 0) << beside.seen;
  EXPECT_EQ(beside.ActionsOff().find(" mnuRunZel "), std::string::npos) << beside.seen;
  EXPECT_EQ(beside.ActionsOff().find(" mnuRunVizor "), std::string::npos) << beside.seen;

  // The oscilloscope opens a file of the work folder and finds the generator beside itself.
  ASSERT_EQ(
      RunProcess(ZEL_GEN_PATH, {"--remark", "lab", "--end", "1", "t", "lab.dbn"}, work).exitCode,
      0);
  const Probed vizor = Probe({prefix + "/bin/vizor", "lab.dbn"}, work, Log());
  EXPECT_EQ(vizor.end.exitCode, 0) << vizor.seen;
  EXPECT_EQ(vizor.ActionsOff().find(" N3 "), std::string::npos) << vizor.seen;
  EXPECT_NE(vizor.seen.find(" | lab"), std::string::npos) << vizor.seen;
  EXPECT_FALSE(vizor.Has("dialog Ошибка")) << vizor.seen;

  // The generator reads its tables from the installed data folder: File -> New, the output file
  // its dialog offers, "Сгенерировать...". The toolkit's dialog cannot show a folder whose name
  // is not UTF-8, the generator's own here, and starts in the nearest one above it: the file
  // chosen there is written there.
  const Probed zel = Probe({prefix + "/bin/zel"}, work, Log(), "cmdNew,cmdGenerate");
  EXPECT_EQ(zel.end.exitCode, 0) << zel.seen;
  EXPECT_TRUE(zel.Has("dialog Генератор: Done")) << zel.seen;
  EXPECT_EQ(ReadFileBytes(Path(" Untitled.dbn")).size(), 107u + 101 * 4) << zel.seen;
  // "Вывести на Осцилограф после генерирования" is checked: with no oscilloscope at the test's
  // own link, the generator starts one beside itself with the file, which listens at that link
  // (and so never at the user's) until the probe it inherits ends it.
  EXPECT_TRUE(WaitFor(OwnLinkListens)) << "no oscilloscope listens at the test's own link";
  EXPECT_TRUE(WaitFor([] { return !OwnLinkListens(); })) << "the oscilloscope did not end";
  // It logs beside the generator: its window, and the rescale question of the file it opened.
  const std::string started = zel.seen + ReadFileBytes(Log());
  EXPECT_NE(started.find("\nwindow Осцилограф"), std::string::npos) << started;
  EXPECT_NE(started.find("\ndialog Переустановка масштаба"), std::string::npos) << started;
}

TEST_F(WindowFaults, FilesThatFailTakeNoSlotOfTheOscilloscope) {
  const std::string folder = dir_.path().string();
  ASSERT_EQ(::mkfifo(Path("pipe.dbn").c_str(), 0644), 0);
  fs::create_directory(Path("folder.dbn"));
  Args args = {VIZOR_PATH, "pipe.dbn", "folder.dbn", "missing.dbn"};
  for (int i = 1; i <= 9; ++i) {
    const std::string name = "f0" + std::to_string(i);
    ASSERT_EQ(RunProcess(ZEL_GEN_PATH, {"--remark", name, "--end", "1", "t", name + ".dbn"}, folder)
                  .exitCode,
              0);
    if (i <= 8) args.push_back(name + ".dbn");
  }
  const Probed eight = Probe(args, folder, Log());
  EXPECT_EQ(eight.end.exitCode, 0) << eight.seen;
  for (const std::string failed : {"pipe.dbn", "folder.dbn", "missing.dbn"})
    EXPECT_TRUE(eight.Has(failed)) << eight.seen;
  EXPECT_FALSE(eight.Has("Нет свободных мест")) << eight.seen;
  for (int i = 1; i <= 8; ++i)
    EXPECT_TRUE(eight.Has("| f0" + std::to_string(i))) << i << "\n" << eight.seen;

  // A ninth file finds no slot, and is named.
  args.push_back("f09.dbn");
  const Probed nine = Probe(args, folder, Log());
  EXPECT_TRUE(nine.Has("Нет свободных мест для загружаемой функции. Не открыты файлы: f09.dbn"))
      << nine.seen;
  EXPECT_TRUE(nine.Has("| f08")) << nine.seen;
}

}  // namespace
