#include "orbalis/core/scheme_files.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "signal/cp1251.h"
#include "signal/number_text.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

namespace orbalis {
namespace {

using testsupport::Le16;
using testsupport::LeDouble;
using testsupport::LeFloat;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// Builds the data file of an external input: fields of 20, 40 and 40 bytes, then 2 + 1 + 4 bytes,
// which makes a head of 107, followed by 1001 floats of 4 bytes, 4111 in total. The tests rely on
// the remark, the function text and the end time of 10 read back from it.
std::string SineFile(const std::string& remark) {
  // Windows-1251 holds a Cyrillic letter in one byte where UTF-8 needs two. Unconverted, "рядом"
  // would take 10 bytes instead of 5 and push the fields behind it out of place.
  std::string bytes = signalfile::ToCp1251(signalfile::FitText(remark, 20)) +
                      signalfile::FitText("SIN(t)", 40) + std::string(40, ' ') + Le16(100) +
                      std::string(1, '\0') + LeFloat(0.0f);
  // The values are a constant 0.5 whatever the function text says; no test here looks at them.
  for (int i = 0; i < 1001; ++i) bytes += LeFloat(0.5f);
  return bytes;
}

// Everything a scheme file stores, compared field by field.
void ExpectSameScheme(const Scheme& a, const Scheme& b) {
  EXPECT_EQ(a.BlockCount, b.BlockCount);
  EXPECT_EQ(a.LineCount, b.LineCount);
  EXPECT_EQ(a.WatchCount, b.WatchCount);
  EXPECT_EQ(a.Parameters.TStart, b.Parameters.TStart);
  EXPECT_EQ(a.Parameters.TEnd, b.Parameters.TEnd);
  EXPECT_EQ(a.Parameters.ComputeStep, b.Parameters.ComputeStep);
  EXPECT_EQ(a.Parameters.DisplayStep, b.Parameters.DisplayStep);
  EXPECT_EQ(a.Parameters.SaveData, b.Parameters.SaveData);
  EXPECT_EQ(a.Parameters.OutputFormat, b.Parameters.OutputFormat);
  // The smaller count bounds the loop, so when the counts differ the test reports that above and
  // does not ask for a block one scheme lacks. Blocks and slots are numbered from 1.
  for (int n = 1; n <= std::min(a.BlockCount, b.BlockCount); ++n) {
    SCOPED_TRACE("block " + std::to_string(n));
    const Block& x = a.BlockAt(n);
    const Block& y = b.BlockAt(n);
    EXPECT_EQ(x.GetPosition(), y.GetPosition());
    EXPECT_EQ(x.GetBlockName(), y.GetBlockName());
    EXPECT_EQ(x.GetBlockType(), y.GetBlockType());
    EXPECT_EQ(x.GetWatchNum(), y.GetWatchNum());
    EXPECT_EQ(x.GetNU(), y.GetNU());
    EXPECT_EQ(x.GetBlockMax(), y.GetBlockMax());
    EXPECT_EQ(x.GetBlockMin(), y.GetBlockMin());
    for (int s = 1; s <= SlotCount; ++s) {
      EXPECT_EQ(x.GetInputs(s), y.GetInputs(s)) << "slot " << s;
      EXPECT_EQ(x.GetK(s), y.GetK(s)) << "slot " << s;
    }
    EXPECT_EQ(x.GetFileName(), y.GetFileName());
  }
}

// Gives each test a fresh folder, dialog script and pair of objects under test. Messages and paths
// left by one step stay visible to the next within a test, which is why many tests clear or refill
// them midway.
class SchemeFilesTest : public ::testing::Test {
 protected:
  // Sorting moves inputs to other slots on load, which would break slot by slot comparison with
  // the saved scheme. The one test about sorting turns it back on.
  SchemeFilesTest() { options.MakeSortLines = false; }

  // Integrator № 1 fed by itself, a limiter "предел" fed by 1 and 3, an external input, an
  // inverter with a watch; run parameters typed with a point, text output, SaveData off.
  Scheme Sample() {
    // The checks here are EXPECT because the ASSERT macros return without a value and cannot be
    // used in a function that returns a Scheme.
    Scheme scheme;
    WriteFileBytes(dir.File("sine.dbn"), SineFile("sine"));
    EXPECT_TRUE(scheme.AddBlock(1, BlockType::Integrator, false, nullptr));
    EXPECT_TRUE(scheme.AddBlock(2, BlockType::Limitator, false, nullptr));
    // Block 3 takes this path as the answer to its file dialog, so it must be queued before
    // AddBlock. The file must exist by then as well.
    dialogs.paths = {dir.File("sine.dbn")};
    EXPECT_TRUE(scheme.AddBlock(3, BlockType::ExternalInput, false, &inputs));
    EXPECT_TRUE(scheme.AddBlock(4, BlockType::Invertor, false, nullptr));
    scheme.BlockAt(1).SetNU(1.25);
    scheme.BlockAt(1).SetK(1, -0.5);
    // The four lines are 1 to 1, 1 to 2, 3 to 2 and 2 to 4. The damage table depends on that
    // count, on the four blocks and on the two watches.
    EXPECT_TRUE(scheme.AddLine(1, 1, false));
    scheme.BlockAt(2).SetBlockName("предел");
    scheme.BlockAt(2).SetBlockMin(-2.0);
    scheme.BlockAt(2).SetBlockMax(3.0);
    EXPECT_TRUE(scheme.AddLine(1, 2, false));
    EXPECT_TRUE(scheme.AddLine(3, 2, false));
    // Slot 5 has no input, yet its coefficient differs from the default of 1. That shows whether
    // coefficients of unconnected slots are stored too.
    scheme.BlockAt(2).SetK(5, 9.0);
    EXPECT_TRUE(scheme.AddLine(2, 4, false));
    // Watches are numbered in the order they are added: block 4 gets watch 1 and block 1 gets
    // watch 2. The WatchTwice damage relies on block 1 not holding watch 1.
    EXPECT_TRUE(scheme.AddWatch(4));
    EXPECT_TRUE(scheme.AddWatch(1));
    // These two texts are deliberately not in a normal form, so a reader or writer that parsed and
    // reformatted them would be noticed. Their lengths, 4 and 5, also fix the offsets used further
    // down.
    scheme.Parameters.ComputeStep = "0.01";
    scheme.Parameters.DisplayStep = " 0,1x";
    scheme.Parameters.SaveData = false;
    scheme.Parameters.OutputFormat = FileFormat::Text;
    // Drops whatever building the scheme reported, so a test can count messages from zero.
    dialogs.messages.clear();
    return scheme;
  }

  // Writes the sample directly, without a dialog, an overwrite question or a success report. An
  // empty result from WriteSchemeFile means success; otherwise it holds the error text.
  std::string SaveSample(const std::string& name) {
    Scheme scheme = Sample();
    const std::string path = dir.File(name);
    EXPECT_EQ(files.WriteSchemeFile(scheme, path), "");
    return path;
  }

  // The order of these members matters: inputs and files are built from dialogs, options and the
  // folder, so those must be declared first. Tests change options after construction and expect
  // both objects to notice.
  TempDir dir;
  testsupport::ScriptedDialogs dialogs;
  Options options;
  InputFiles inputs{dialogs, options, dir.path().string(), ','};
  SchemeFiles files{dialogs, options, inputs};
};

// Pins the file format byte by byte with the default run parameters, so a change of layout fails
// here even if saving and loading still agree with each other.
TEST_F(SchemeFilesTest, OneIntegratorIs112BytesSpelledOut) {
  Scheme scheme;
  ASSERT_TRUE(scheme.AddBlock(1, BlockType::Integrator, false, nullptr));
  const std::string path = dir.File("one.skm");
  dialogs.paths = {path};
  ASSERT_TRUE(files.SaveScheme(scheme));

  // Length 8, the signature, then one byte each for the counts of blocks, lines and watches: 2 + 8
  // + 3 = 13. The explicit length of 3 is needed because a plain literal would end at the first
  // zero byte.
  std::string expected = Le16(8) + "Orbalis2" + std::string("\x01\x00\x00", 3);
  // Start time, end time, compute step and display step are stored as text with a 2-byte length
  // each: 3 + 4 + 6 + 5 = 18 bytes.
  expected += Le16(1) + "0" + Le16(2) + "10" + Le16(4) + "0,01" + Le16(3) + "0,1";
  // SaveData on, then binary output, one byte each.
  expected += std::string("\x01\x01", 2);
  expected += std::string("\x01", 1) + Le16(3) + "\xB9 1";    // Position, "№ 1" in Windows-1251
  expected += std::string("\x01\x00", 2);                     // Integrator, no watch
  expected += LeDouble(0.0) + LeDouble(1.0) + LeDouble(0.0);  // NU, BlockMax, BlockMin
  // Five slots of 9 bytes: the number of the source block, 0 for none, and the coefficient.
  for (int s = 0; s < 5; ++s) expected += std::string(1, '\0') + LeDouble(1.0);
  expected += Le16(0);  // no file name
  // 13 + 18 + 2 for the head, then 6 + 2 + 24 + 45 + 2 = 79 for the block, gives 112. Checking the
  // expected string first tells a mistake in the test from one in the writer.
  ASSERT_EQ(expected.size(), 112u);
  EXPECT_EQ(ReadFileBytes(path), expected);
  EXPECT_EQ(scheme.SchemeFileName, path);
  EXPECT_EQ(SchemeTitle(scheme.SchemeFileName), "Orbalis - [one]");
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SchemeFilesTest, SaveDialogAndTitles) {
  Scheme scheme = Sample();
  // An empty path is the script's way of cancelling the dialog. A cancelled save returns false
  // without a message and leaves the scheme's name alone.
  dialogs.paths = {""};
  EXPECT_FALSE(files.SaveScheme(scheme));
  ASSERT_EQ(dialogs.saveRequests.size(), 1u);
  const FileDialogRequest& request = dialogs.saveRequests[0];
  EXPECT_EQ(request.title, "Сохранение схемы в файле");
  EXPECT_EQ(request.filter, "Файлы схем Orbalis (*.skm)|*.skm");
  EXPECT_EQ(request.folder, dir.path().string());
  EXPECT_EQ(request.fileName, "Untitled.skm");
  EXPECT_EQ(scheme.SchemeFileName, "Untitled.skm");
  EXPECT_TRUE(dialogs.messages.empty());
  // Sample has already put sine.dbn in the folder, so it is the second operand that holds here: no
  // Untitled.skm was written.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()) ||
              !std::filesystem::exists(dir.File("Untitled.skm")));

  EXPECT_EQ(SchemeTitle("Untitled.skm"), "Orbalis - [Untitled]");
  EXPECT_EQ(SchemeTitle("/home/u/lab1.skm"), "Orbalis - [lab1]");
  EXPECT_EQ(SchemeName("/home/u/схема.skm"), "схема");
}

// The path typed has no extension. The scheme takes the completed path as its name, while the
// message shows the bare name without folder or extension.
TEST_F(SchemeFilesTest, SavingAddsTheExtensionAndReportsSuccessWhenAsked) {
  options.MsgOpenSave = true;
  Scheme scheme = Sample();
  dialogs.paths = {dir.File("лаб")};
  ASSERT_TRUE(files.SaveScheme(scheme));
  EXPECT_EQ(scheme.SchemeFileName, dir.File("лаб.skm"));
  // Utf8Path is needed for the Cyrillic name: on Windows a path built from a narrow string is read
  // in the system code page, not as UTF-8.
  EXPECT_TRUE(std::filesystem::exists(testsupport::Utf8Path(dir.File("лаб.skm"))));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Сохранение схемы в файле");
  EXPECT_EQ(dialogs.messages[0].text, "Файл " + FileNameInMessage("лаб") + " успешно сохранен.");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
}

// A message names a file as the file system does where names are case-sensitive; on Windows,
// whose names are not, in upper case as the workbench has always shown them there.
std::string AsShown(const std::string& path) {
#ifdef _WIN32
  return UpperText(path);
#else
  return path;
#endif
}

// Walks through seven messages in one session and compares the whole list, so their order is
// checked too. The expected names come from AsShown and not from FileNameInMessage, which keeps
// the check independent of the function that the other tests use.
TEST_F(SchemeFilesTest, MessagesNameFilesAsTheFileSystemDoes) {
  options.MsgOpenSave = true;
  const std::string path = dir.File("Лаб.skm");
  // An existing file at the target is what triggers the overwrite question; its content does not
  // matter.
  WriteFileBytes(path, "old");
  Scheme scheme = Sample();
  WriteFileBytes(dir.File("Синус.dbn"), SineFile("s"));
  dialogs.paths = {dir.File("Синус.dbn")};
  ASSERT_TRUE(scheme.AddBlock(5, BlockType::ExternalInput, false, &inputs));
  dialogs.messages.clear();
  dialogs.paths = {path};
  dialogs.answers = {MessageAnswer::Yes};
  ASSERT_TRUE(files.SaveScheme(scheme));
  ASSERT_TRUE(files.LoadSchemeFrom(scheme, path));
  WriteFileBytes(dir.File("Junk.skm"), "not a scheme");
  // The refused file leaves the blocks in place, so block 5 is still there for the check of its
  // missing file below.
  EXPECT_FALSE(files.LoadSchemeFrom(scheme, dir.File("Junk.skm")));
  std::filesystem::remove(testsupport::Utf8Path(dir.File("Синус.dbn")));
  EXPECT_EQ(inputs.CheckInputFiles(scheme), 1);
  // This load adds two messages, the success report first and then the missing input. The input
  // files are therefore reconnected after the success has been reported.
  ASSERT_TRUE(files.LoadSchemeFrom(scheme, path));
  const std::string bad = dir.File("Данные.txt");
  WriteFileBytes(bad, "1");
  dialogs.paths = {bad};
  // The refusal comes back in the result of AddBlock and not as a dialog message, so it does not
  // appear in the list below.
  EXPECT_EQ(scheme.AddBlock(1, BlockType::ExternalInput, false, &inputs).message,
            "Файл " + AsShown(bad) + " имеет неправильный формат.");

  std::vector<std::string> texts;
  for (const auto& m : dialogs.messages) texts.push_back(m.text);
  const std::string shownName = AsShown("Лаб");
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Файл " + AsShown(path) + " уже существует.\r\nПерезаписать его ?",
                       "Файл " + shownName + " успешно сохранен.",
                       "Файл " + shownName + " успешно загружен.",
                       "Загружаемый файл " + AsShown(dir.File("Junk.skm")) +
                           " либо не файл схемы, либо старого формата.\r\nЗагрузить невозможно.",
                       "Файл " + AsShown(dir.File("Синус.dbn")) +
                           " не найден.\r\nСоответствующий блок будет удален.",
                       "Файл " + shownName + " успешно загружен.",
                       "Файл " + AsShown(dir.File("Синус.dbn")) +
                           " не существует, либо имеет неправильный формат.\r\n"
                           "Соответствующий блок \"s\" будет удален."}));
#ifndef _WIN32
  // A literal with its capital letter kept, so this case does not depend on AsShown being right.
  EXPECT_EQ(texts[1], "Файл Лаб успешно сохранен.");
#endif
}

TEST_F(SchemeFilesTest, OverwriteQuestionAndNoTraceOfTheOldFile) {
  const std::string path = dir.File("lab.skm");
  // 5000 bytes is far more than the sample needs. Writing over the old file without shortening it
  // would leave a tail of "z", which a load would not notice because bytes after the last block
  // are ignored.
  WriteFileBytes(path, std::string(5000, 'z'));
  Scheme scheme = Sample();

  dialogs.paths = {path};
  dialogs.answers = {MessageAnswer::No};
  // Answering No must leave both the old file and the scheme's name as they were.
  EXPECT_FALSE(files.SaveScheme(scheme));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Сообщение");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(dialogs.messages[0].text,
            "Файл " + FileNameInMessage(path) + " уже существует.\r\nПерезаписать его ?");
  EXPECT_EQ(ReadFileBytes(path), std::string(5000, 'z'));
  EXPECT_EQ(scheme.SchemeFileName, "Untitled.skm");

  dialogs.paths = {path};
  dialogs.answers = {MessageAnswer::Yes};
  ASSERT_TRUE(files.SaveScheme(scheme));
  // Comparing the whole file also proves that its length is right, with nothing left of the old
  // content.
  EXPECT_EQ(ReadFileBytes(path), SchemeFileBytes(scheme));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2)
      << "only sine.dbn and lab.skm, no temporary file left";
}

// The folder "missing" does not exist, so the write fails. The name may change only after a
// successful write; otherwise the scheme would carry the name of a file that is not there.
TEST_F(SchemeFilesTest, FailedSaveNamesThePathAndKeepsTheName) {
  Scheme scheme = Sample();
  const std::string path = dir.File("missing/lab.skm");
  dialogs.paths = {path};
  EXPECT_FALSE(files.SaveScheme(scheme));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
  EXPECT_NE(dialogs.messages[0].text.find(path), std::string::npos);
  EXPECT_EQ(scheme.SchemeFileName, "Untitled.skm");
}

TEST_F(SchemeFilesTest, RoundTripKeepsEveryStoredFieldAndTheTextsAsTyped) {
  // Sample runs twice, here and inside SaveSample, and builds the same scheme both times, so this
  // copy can stand for what was written.
  const Scheme saved = Sample();
  const std::string path = SaveSample("round.skm");
  Scheme loaded;
  dialogs.paths = {path};
  ASSERT_TRUE(files.LoadScheme(loaded));
  ExpectSameScheme(loaded, saved);
  EXPECT_EQ(loaded.Parameters.ComputeStep, "0.01");
  EXPECT_EQ(loaded.Parameters.DisplayStep, " 0,1x");
  EXPECT_EQ(loaded.SchemeFileName, path);
  // The external input took its file's values again.
  EXPECT_EQ(loaded.BlockAt(3).GetInputFn(), "SIN(t)");
  // The end time is not stored in the scheme file; it can only come from sine.dbn. It equals the
  // scheme's end time of "10", so no question about a mismatch is asked and the message list stays
  // empty.
  EXPECT_EQ(loaded.BlockAt(3).GetEndTime(), 10.0);
  EXPECT_EQ(loaded.BlockAt(3).GetFileNameType(), 1);
  EXPECT_TRUE(dialogs.messages.empty());

  // The last request is the one made by this load; building the samples asked for the input file
  // before it.
  const FileDialogRequest& request = dialogs.openRequests.back();
  EXPECT_EQ(request.title, "Восстановление схемы из файла");
  EXPECT_EQ(request.filter, "Файлы схем Orbalis (*.skm)|*.skm");
  EXPECT_EQ(request.folder, dir.path().string());
  EXPECT_EQ(request.fileName, "Untitled.skm");
  EXPECT_TRUE(request.mustExist);
}

TEST_F(SchemeFilesTest, LoadSortsWhenAskedAndReportsSuccess) {
  const std::string path = SaveSample("sorted.skm");
  // Sorting is switched on after the file has been written, so the new slots below can only be the
  // work of the load.
  options.MakeSortLines = true;
  options.MsgOpenSave = true;
  Scheme loaded;
  ASSERT_TRUE(files.LoadSchemeFrom(loaded, path));
  // Limiter 2 fed by 1 and 3: spread to slots 2 and 4, the left neighbour first.
  EXPECT_EQ(loaded.BlockAt(2).GetInputs(2), 1);
  EXPECT_EQ(loaded.BlockAt(2).GetInputs(4), 3);
  // The coefficient of the unconnected slot 5 stays where it was although the inputs moved.
  EXPECT_EQ(loaded.BlockAt(2).GetK(5), 9.0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Восстановление схемы из файла");
  EXPECT_EQ(dialogs.messages[0].text, "Файл " + FileNameInMessage("sorted") + " успешно загружен.");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
}

TEST_F(SchemeFilesTest, CancelledLoadChangesNothing) {
  Scheme scheme = Sample();
  const std::string before = SchemeFileBytes(scheme);
  // Sample used up the only path in the script, so the dialog returns none, which counts as a
  // cancel.
  EXPECT_FALSE(files.LoadScheme(scheme));
  EXPECT_EQ(SchemeFileBytes(scheme), before);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SchemeFilesTest, FileWithoutTheSignatureKeepsTheBlocksUnderUntitled) {
  Scheme scheme = Sample();
  scheme.SchemeFileName = dir.File("current.skm");
  const std::string before = SchemeFileBytes(scheme);
  const std::string path = dir.File("old.skm");
  // Differs from a valid start only in the last character of the signature.
  WriteFileBytes(path, Le16(8) + "Orbalis1" + std::string(40, '\0'));
  dialogs.paths = {path};
  EXPECT_FALSE(files.LoadScheme(scheme));
  EXPECT_EQ(SchemeFileBytes(scheme), before);
  // A file without the signature resets the name but keeps the blocks, whereas a damaged file that
  // has the signature keeps the name as well. SchemeFileBytes does not cover the name, hence the
  // separate check.
  EXPECT_EQ(scheme.SchemeFileName, "Untitled.skm");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(dialogs.messages[0].text,
            "Загружаемый файл " + FileNameInMessage(path) +
                " либо не файл схемы, либо старого формата.\r\nЗагрузить невозможно.");
}

// One wrong start of a file. The name becomes the suffix of the test's name, so it may hold
// letters and digits only and must be unique in the table.
struct Signature {
  const char* name;
  std::string bytes;  ///< the start of the file; a valid scheme's bytes follow
};

class SignatureRefused : public SchemeFilesTest, public ::testing::WithParamInterface<Signature> {};

// Only the length 8 and the eight characters "Orbalis2", letter case included, make a scheme file.
TEST_P(SignatureRefused, KeepsTheBlocksUnderUntitled) {
  Scheme stored;
  ASSERT_TRUE(stored.AddBlock(1, BlockType::Integrator, false, nullptr));
  // Cuts off the 2 length bytes and 8 characters of the signature. The rest is valid, so the start
  // put in front of it is the sole reason for a refusal.
  const std::string body = SchemeFileBytes(stored).substr(10);
  const std::string path = dir.File("other.skm");
  WriteFileBytes(path, GetParam().bytes + body);
  Scheme scheme = Sample();
  scheme.SchemeFileName = dir.File("current.skm");
  const std::string before = SchemeFileBytes(scheme);
  EXPECT_FALSE(files.LoadSchemeFrom(scheme, path));
  EXPECT_EQ(SchemeFileBytes(scheme), before);
  EXPECT_EQ(scheme.SchemeFileName, "Untitled.skm");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "Загружаемый файл " + FileNameInMessage(path) +
                " либо не файл схемы, либо старого формата.\r\nЗагрузить невозможно.");
}

// The cases vary the length and the text separately. LongerLength and ShorterLength are consistent
// in themselves, 9 and 7 characters for lengths 9 and 7, so they fail only because the length is
// not 8. The negative and the huge length must be refused without trying to read that many bytes.
INSTANTIATE_TEST_SUITE_P(Files, SignatureRefused,
                         ::testing::Values(Signature{"LowerCase", Le16(8) + "orbalis2"},
                                           Signature{"LongerLength", Le16(9) + "Orbalis2 "},
                                           Signature{"ShorterLength", Le16(7) + "Orbalis"},
                                           Signature{"NegativeLength", Le16(-8) + "Orbalis2"},
                                           Signature{"LengthBeyondTheFile", Le16(30000)}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SchemeFilesTest, OptionBytesAreOneAndZero) {
  Scheme scheme = Sample();  // SaveData off, text output
  const std::string path = dir.File("options.skm");
  ASSERT_EQ(files.WriteSchemeFile(scheme, path), "");
  // Header 13, then the texts "0", "10", "0.01", " 0,1x": the option bytes at 33 and 34.
  EXPECT_EQ(ReadFileBytes(path).substr(33, 2), std::string("\x00\x00", 2));
  scheme.Parameters.SaveData = true;
  // Writing to the same path again asks nothing: the overwrite question belongs to SaveScheme, not
  // to WriteSchemeFile.
  ASSERT_EQ(files.WriteSchemeFile(scheme, path), "");
  EXPECT_EQ(ReadFileBytes(path).substr(33, 2), std::string("\x01\x00", 2));

  // On reading, 1 selects binary output and any other byte text.
  std::string bytes = ReadFileBytes(path);
  // Byte 34 is the output format. An unknown value there is read as text and does not make the
  // file damaged, unlike an unknown block type.
  bytes[34] = '\x02';
  WriteFileBytes(path, bytes);
  Scheme loaded;
  ASSERT_TRUE(files.LoadSchemeFrom(loaded, path));
  EXPECT_TRUE(loaded.Parameters.SaveData);
  EXPECT_EQ(loaded.Parameters.OutputFormat, FileFormat::Text);
}

// Offsets into the sample file: header 13, then the four texts "0", "10", "0.01", " 0,1x"
// (2 + 1, 2 + 2, 2 + 4, 2 + 5), then the two option bytes: block 1 starts at 35.
constexpr std::size_t kFirstBlock = 35;
// Block 1 "№ 1": Position 1, name 2 + 3, type, watch, three doubles: slot 1 at 35 + 32.
constexpr std::size_t kBlock1Slot1 = kFirstBlock + 32;

// One change to the sample file that keeps its size, so the bytes behind it stay at their offsets.
struct Damage {
  const char* name;
  std::size_t offset;
  std::string bytes;  ///< written over the sample file at `offset`
};

class SchemeFileDamaged : public SchemeFilesTest, public ::testing::WithParamInterface<Damage> {};

// A damaged file is refused with a message and the scheme in memory stays exactly as it was.
TEST_P(SchemeFileDamaged, LeavesTheSchemeUntouched) {
  std::string bytes = ReadFileBytes(SaveSample("sample.skm"));
  // Keeps the replacement inside the file. Past the end it would throw or lengthen the file
  // instead of damaging the intended field.
  ASSERT_GE(bytes.size(), GetParam().offset + GetParam().bytes.size());
  bytes.replace(GetParam().offset, GetParam().bytes.size(), GetParam().bytes);
  const std::string path = dir.File("damaged.skm");
  WriteFileBytes(path, bytes);

  Scheme scheme;
  // A single inverter is unlike the four blocks in the file, so even a partly applied load would
  // change the bytes compared below.
  ASSERT_TRUE(scheme.AddBlock(1, BlockType::Invertor, false, nullptr));
  scheme.SchemeFileName = dir.File("mine.skm");
  const std::string before = SchemeFileBytes(scheme);
  dialogs.messages.clear();
  EXPECT_FALSE(files.LoadSchemeFrom(scheme, path));
  EXPECT_EQ(SchemeFileBytes(scheme), before);
  EXPECT_EQ(scheme.SchemeFileName, dir.File("mine.skm"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
  // rfind with position 0 is a test for a prefix. The detail after the colon differs from case to
  // case and is left open.
  EXPECT_EQ(dialogs.messages[0].text.rfind(
                "Загружаемый файл " + FileNameInMessage(path) + " поврежден: ", 0),
            0u)
      << dialogs.messages[0].text;
}

// The values are chosen against the sample's 4 blocks, 4 lines and 2 watches: source 5 and watch 3
// are one too high, and watch 1 already belongs to block 4. With a block count of 3 the bytes of
// block 4 would pass as ignored trailing data; the blocks left hold 3 lines and 1 watch against
// the stored 4 and 2, and that mismatch is what gives the file away.
INSTANTIATE_TEST_SUITE_P(Files, SchemeFileDamaged,
                         ::testing::Values(Damage{"BlockCountAbove15", 10, "\x10"},
                                           Damage{"NegativeTextLength", 13, Le16(-1)},
                                           Damage{"OverlongTextLength", 13, Le16(30000)},
                                           Damage{"NegativeNameLength", kFirstBlock + 1, Le16(-3)},
                                           Damage{"TypeZero", kFirstBlock + 6,
                                                  std::string(1, '\0')},
                                           Damage{"TypeSix", kFirstBlock + 6, "\x06"},
                                           Damage{"SourceAboveBlockCount", kBlock1Slot1, "\x05"},
                                           Damage{"WatchAboveWatchCount", kFirstBlock + 7, "\x03"},
                                           Damage{"WatchTwice", kFirstBlock + 7, "\x01"},
                                           Damage{"LineCountDisagrees", 11, "\x07"},
                                           Damage{"WatchCountDisagrees", 12, "\x01"},
                                           Damage{"FewerBlocksThanStored", 10, "\x03"}),
                         [](const auto& info) { return info.param.name; });

// Every proper prefix of a valid file is a truncated file.
TEST_F(SchemeFilesTest, EveryTruncationIsRefused) {
  const std::string bytes = ReadFileBytes(SaveSample("sample.skm"));
  const std::string path = dir.File("cut.skm");
  Scheme scheme;
  ASSERT_TRUE(scheme.AddBlock(1, BlockType::Determinator, false, nullptr));
  const std::string before = SchemeFileBytes(scheme);
  // Starts with the empty file and stops one byte short of the full one. Cuts inside the first 10
  // bytes lose the signature and later ones are damage, so only the refusal and the stored fields
  // are checked, not the name or the message.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    WriteFileBytes(path, bytes.substr(0, size));
    ASSERT_FALSE(files.LoadSchemeFrom(scheme, path)) << size;
    ASSERT_EQ(SchemeFileBytes(scheme), before) << size;
  }
}

TEST_F(SchemeFilesTest, BytesAfterTheLastBlockAreIgnored) {
  const Scheme saved = Sample();
  const std::string path = SaveSample("long.skm");
  // The block count says where the data ends, so extra bytes are no error. A wrong count must
  // therefore be caught through the line and watch counts.
  WriteFileBytes(path, ReadFileBytes(path) + "trailing");
  Scheme loaded;
  ASSERT_TRUE(files.LoadSchemeFrom(loaded, path));
  ExpectSameScheme(loaded, saved);
}

#ifndef _WIN32  // named pipes of this kind are POSIX
TEST_F(SchemeFilesTest, NamedPipeIsRefusedWithoutWaiting) {
  const std::string path = dir.File("pipe.skm");
  // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
  // here, so a loader that simply opened the path would hang the test.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  Scheme scheme = Sample();
  const std::string before = SchemeFileBytes(scheme);
  EXPECT_FALSE(files.LoadSchemeFrom(scheme, path));
  EXPECT_EQ(SchemeFileBytes(scheme), before);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "Не удалось прочитать файл " + path + ".\r\nЗагрузить невозможно.");
}
#endif

TEST_F(SchemeFilesTest, InputsWhoseFilesAreGoneAreReportedAndRemoved) {
  // Block 1 integrator fed by inputs 2 and 3, block 4 inverter fed by 3 and 1.
  Scheme scheme;
  WriteFileBytes(dir.File("a.dbn"), SineFile("A-remark"));
  WriteFileBytes(dir.File("b.dbn"), SineFile("B-remark"));
  ASSERT_TRUE(scheme.AddBlock(1, BlockType::Integrator, false, nullptr));
  // Two external inputs are added, so two paths are queued and used in this order.
  dialogs.paths = {dir.File("a.dbn"), dir.File("b.dbn")};
  ASSERT_TRUE(scheme.AddBlock(2, BlockType::ExternalInput, false, &inputs));
  ASSERT_TRUE(scheme.AddBlock(3, BlockType::ExternalInput, false, &inputs));
  ASSERT_TRUE(scheme.AddBlock(4, BlockType::Invertor, false, nullptr));
  scheme.BlockAt(2).SetBlockName("вход А");
  ASSERT_TRUE(scheme.AddLine(2, 1, false));
  ASSERT_TRUE(scheme.AddLine(3, 1, false));
  ASSERT_TRUE(scheme.AddLine(3, 4, false));
  ASSERT_TRUE(scheme.AddLine(1, 4, false));
  ASSERT_TRUE(scheme.AddWatch(3));
  ASSERT_TRUE(scheme.AddWatch(4));
  const std::string path = dir.File("two.skm");
  // The files must still exist while the scheme is built and saved; they are removed only
  // afterwards, so the loss is first met by the load.
  ASSERT_EQ(files.WriteSchemeFile(scheme, path), "");
  std::filesystem::remove(dir.File("a.dbn"));
  std::filesystem::remove(dir.File("b.dbn"));
  dialogs.messages.clear();

  Scheme loaded;
  ASSERT_TRUE(files.LoadSchemeFrom(loaded, path));
  // Each lost input is reported separately under its block's name: the first was renamed by hand,
  // the second still bears the remark of its file.
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text, "Файл " + FileNameInMessage(dir.File("a.dbn")) +
                                          " не существует, либо имеет неправильный формат.\r\n"
                                          "Соответствующий блок \"вход А\" будет удален.");
  EXPECT_EQ(dialogs.messages[1].text, "Файл " + FileNameInMessage(dir.File("b.dbn")) +
                                          " не существует, либо имеет неправильный формат.\r\n"
                                          "Соответствующий блок \"B-remark\" будет удален.");
  EXPECT_EQ(dialogs.messages[1].caption, "Ошибка");
  ASSERT_EQ(loaded.BlockCount, 2);
  EXPECT_EQ(loaded.LineCount, 1);
  EXPECT_EQ(loaded.WatchCount, 1);
  for (int s = 1; s <= SlotCount; ++s) EXPECT_EQ(loaded.BlockAt(1).GetInputs(s), 0);
  EXPECT_EQ(loaded.BlockAt(2).GetBlockType(), BlockType::Invertor);
  EXPECT_EQ(loaded.BlockAt(2).GetBlockName(), "№ 2");
  // Slot 1 held the removed block 3 and becomes empty; the line from block 1 stays in slot 2 and
  // is not moved up.
  EXPECT_EQ(loaded.BlockAt(2).GetInputs(1), 0);
  EXPECT_EQ(loaded.BlockAt(2).GetInputs(2), 1);
  EXPECT_EQ(loaded.BlockAt(2).GetWatchNum(), 1);
}

TEST_F(SchemeFilesTest, StoredNameWinsOverTheRemarkUnlessEmpty) {
  WriteFileBytes(dir.File("s.dbn"), SineFile("remark"));
  Scheme scheme;
  // The same file serves both blocks, but each AddBlock uses up one path.
  dialogs.paths = {dir.File("s.dbn"), dir.File("s.dbn")};
  ASSERT_TRUE(scheme.AddBlock(1, BlockType::ExternalInput, false, &inputs));
  ASSERT_TRUE(scheme.AddBlock(2, BlockType::ExternalInput, false, &inputs));
  scheme.BlockAt(1).SetBlockName("моё имя");
  scheme.BlockAt(2).SetBlockName("");
  const std::string path = dir.File("names.skm");
  ASSERT_EQ(files.WriteSchemeFile(scheme, path), "");

  Scheme loaded;
  ASSERT_TRUE(files.LoadSchemeFrom(loaded, path));
  EXPECT_EQ(loaded.BlockAt(1).GetBlockName(), "моё имя");
  EXPECT_EQ(loaded.BlockAt(2).GetBlockName(), "remark");
}

TEST_F(SchemeFilesTest, ReconnectionAsksAgainstTheLoadedRunParameters) {
  WriteFileBytes(dir.File("s.dbn"), SineFile("s"));
  Scheme scheme;
  dialogs.paths = {dir.File("s.dbn")};
  ASSERT_TRUE(scheme.AddBlock(1, BlockType::ExternalInput, false, &inputs));
  // The default end time "10" would match the file and raise no question. Storing "4" makes the
  // question appear only if the loaded parameters are in place before the input is reconnected.
  scheme.Parameters.TEnd = "4";
  const std::string path = dir.File("ask.skm");
  ASSERT_EQ(files.WriteSchemeFile(scheme, path), "");
  dialogs.messages.clear();

  Scheme loaded;
  dialogs.answers = {MessageAnswer::Yes};
  ASSERT_TRUE(files.LoadSchemeFrom(loaded, path));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "Конечное время у блока \"s\" (= 10) и у схемы (= 4) не совпадают.\r\n"
            "Исправить конечное время схемы ?");
  // Yes changes the loaded scheme in memory to the end time of the input file.
  EXPECT_EQ(loaded.Parameters.TEnd, "10");
}

// Where a file named without a folder lies: beside the scheme, in the work folder, in both (two
// different files of that name), or nowhere.
enum class Lies { Beside, InWorkFolder, Both, Nowhere };

// One row of the lookup table: where the files are placed and which of them must be chosen.
struct LookupCase {
  Lies lies;
  const char* found;  ///< the remark of the file taken ("" for none)
};

// Keeps the scheme folder and the work folder apart, which the other fixture does not, so that the
// order of the lookup becomes visible.
class BareNameLookup : public ::testing::TestWithParam<LookupCase> {
 protected:
  // A scheme in its own folder whose external input is stored as "s.dbn", the work folder
  // elsewhere; the file beside the scheme has the remark "рядом", the work folder's "работа".
  void SetUp() override {
    options.MakeSortLines = false;
    Scheme scheme;
    ASSERT_TRUE(scheme.AddBlock(1, BlockType::Invertor, false, nullptr));
    // Turning an inverter into an external input gives a block with a bare file name without going
    // through the file dialog, which would need an existing file.
    scheme.BlockAt(1).SetBlockType(BlockType::ExternalInput);
    scheme.BlockAt(1).SetFileName("s.dbn");
    // With an empty stored name the block takes the remark of its file at the load, and that tells
    // the tests which of the two files was read.
    scheme.BlockAt(1).SetBlockName("");
    // A second block that needs no file, so the scheme is not empty once the input has been
    // removed.
    ASSERT_TRUE(scheme.AddBlock(2, BlockType::Integrator, false, nullptr));
    ASSERT_EQ(files.WriteSchemeFile(scheme, schemePath), "");
  }
  // Clears both places first, so it can be called again within a test to move the files. Removing
  // a file that is not there is no error.
  void Place(Lies lies) {
    std::filesystem::remove(beside);
    std::filesystem::remove(inWork);
    if (lies == Lies::Beside || lies == Lies::Both) WriteFileBytes(beside, SineFile("рядом"));
    if (lies == Lies::InWorkFolder || lies == Lies::Both)
      WriteFileBytes(inWork, SineFile("работа"));
  }
  std::string Expected(const LookupCase& c) const {
    if (c.lies == Lies::Nowhere) return "s.dbn";
    // With files in both places the one beside the scheme wins.
    return c.lies == Lies::InWorkFolder ? inWork : beside;
  }

  // The folders come first because the paths and the input files object are built from them.
  TempDir schemeFolder;
  TempDir workFolder;
  const std::string schemePath = schemeFolder.File("lab.skm");
  const std::string beside = schemeFolder.File("s.dbn");
  const std::string inWork = workFolder.File("s.dbn");
  testsupport::ScriptedDialogs dialogs;
  Options options;
  InputFiles inputs{dialogs, options, workFolder.path().string(), ','};
  SchemeFiles files{dialogs, options, inputs};
};

// At the load: the file beside the scheme first, then the work folder's; the block keeps the
// name stored, so a saved scheme still holds "s.dbn".
TEST_P(BareNameLookup, AtTheLoad) {
  const LookupCase& c = GetParam();
  Place(c.lies);
  Scheme loaded;
  ASSERT_TRUE(files.LoadSchemeFrom(loaded, schemePath));
  if (c.lies == Lies::Nowhere) {
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Файл " + FileNameInMessage("s.dbn") +
                                            " не существует, либо имеет неправильный формат.\r\n"
                                            "Соответствующий блок \"\" будет удален.");
    EXPECT_EQ(loaded.BlockCount, 1);
    return;
  }
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_EQ(loaded.BlockCount, 2);
  EXPECT_EQ(loaded.BlockAt(1).GetBlockName(), c.found);
  EXPECT_EQ(loaded.BlockAt(1).GetFileName(), "s.dbn");
  EXPECT_EQ(inputs.InputPath(loaded, loaded.BlockAt(1)), Expected(c));
  // The length 5 directly before the name proves that the bare name is stored. A full path ending
  // in "s.dbn" would have a larger length and a separator in front.
  EXPECT_NE(SchemeFileBytes(loaded).find(Le16(5) + "s.dbn"), std::string::npos);
}

// At the check of "Вычислить": the same lookup, whatever was found at the load.
TEST_P(BareNameLookup, AtTheCheck) {
  const LookupCase& c = GetParam();
  // The load finds both files and takes the one beside the scheme; then the files are moved. In
  // the InWorkFolder case that file is gone, so a check that remembered the earlier choice would
  // fail.
  Place(Lies::Both);
  Scheme loaded;
  ASSERT_TRUE(files.LoadSchemeFrom(loaded, schemePath));
  Place(c.lies);
  // The check returns 1 for the missing file and 0 when it is found. Its message differs from the
  // one given at a load.
  EXPECT_EQ(inputs.CheckInputFiles(loaded), c.lies == Lies::Nowhere ? 1 : 0);
  if (c.lies == Lies::Nowhere) {
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Файл " + FileNameInMessage("s.dbn") +
                                            " не найден.\r\nСоответствующий блок будет удален.");
    return;
  }
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(inputs.InputPath(loaded, loaded.BlockAt(1)), Expected(c));
}

INSTANTIATE_TEST_SUITE_P(Table, BareNameLookup,
                         ::testing::Values(LookupCase{Lies::Beside, "рядом"},
                                           LookupCase{Lies::InWorkFolder, "работа"},
                                           LookupCase{Lies::Both, "рядом"},
                                           LookupCase{Lies::Nowhere, ""}));

// Calls the lookup directly. The file holds just "x", which shows that the lookup goes by
// existence and does not read the format.
TEST(InputFilePathTest, ANameWithAFolderIsKeptAndAnUnsavedSchemeLooksInTheWorkFolder) {
  TempDir work;
  WriteFileBytes(work.File("w.dbn"), "x");
  // A name with a folder is returned as it is, even though no such file exists.
  EXPECT_EQ(InputFilePath("/nowhere/s.dbn", "/a/lab.skm", work.path().string()), "/nowhere/s.dbn");
  // An unsaved scheme has no folder of its own, so the work folder is the one place left to look.
  EXPECT_EQ(InputFilePath("w.dbn", "Untitled.skm", work.path().string()), work.File("w.dbn"));
  EXPECT_EQ(InputFilePath("w.dbn", "/nowhere/lab.skm", work.path().string()), work.File("w.dbn"));
  // When neither folder has the file, the name comes back unchanged, so a message can still show
  // it as it was stored.
  EXPECT_EQ(InputFilePath("gone.dbn", "/nowhere/lab.skm", work.path().string()), "gone.dbn");
}

}  // namespace
}  // namespace orbalis
