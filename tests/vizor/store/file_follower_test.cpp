// Following the slots' files on a clock of the test's own: what is read again, when, and what is
// said once.
#include "vizor/store/file_follower.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "signal/output_file.h"
#include "tests/support/recording_errors.h"
#include "tests/support/temp_dir.h"
#include "tests/vizor/store/signal_bytes.h"

namespace {

using testsupport::BinaryHeader;
using testsupport::Singles;

// The text ends in a whole line, so a file made from it can be read at once; tests get a torn end
// by appending to it. For {"1", "2"} the data part is "1\r\n2\r\n", two samples 0.1 s apart at
// Freq=10.
std::string Text(const std::vector<std::string>& samples) {
  std::string text = "[INIT]\r\nRemark=lab\r\nFreq=10\r\n[DATA]\r\n";
  for (const std::string& s : samples) text += s + "\r\n";
  return text;
}

// Replaces `path` as every writer of the suite does: a new file renamed over the old one.
void Replace(const std::string& path, const std::string& bytes) {
  // A failed ASSERT leaves this helper but not the test that called it, which runs on.
  ASSERT_TRUE(signalfile::ReplaceFile(path, bytes)) << path;
}

// Grows the file in place, unlike Replace, which puts a new file under the name. Binary mode keeps
// "\r\n" and the bytes of the singles as given, and the stream closes on return, so the next Check
// finds the bytes in the file.
void Append(const std::string& path, const std::string& bytes) {
  std::ofstream out(testsupport::Utf8Path(path), std::ios::binary | std::ios::app);
  out << bytes;
}

// The store is built on `errors` and the follower on the store, so the members are declared in
// that order. Members are built top down and destroyed bottom up; another order would let a
// constructor use an object not yet built.
class FileFollowerTest : public ::testing::Test {
 protected:
  FileFollowerTest() : field(errors), follower(field) {}

  // Loads `bytes` as `name` into slot 1.
  std::string Load(const char* name, const std::string& bytes) {
    const std::string path = dir.File(name);
    testsupport::WriteFileBytes(path, bytes);
    // EXPECT, because ASSERT returns no value and cannot stand in a function that returns a
    // string. LoadIntoSlot answers with the slot it filled, here 1.
    EXPECT_EQ(field.LoadIntoSlot(1, path, nullptr), 1);
    return path;
  }
  // The test hands in the time in milliseconds, so waits are checked to the exact millisecond
  // without sleeping.
  vizor::FollowResult Check(std::int64_t at) { return follower.Check(at, nullptr); }
  std::int32_t Count() const { return field.Function(1)->Count(); }

  testsupport::TempDir dir;
  testsupport::RecordingErrors errors;
  vizor::TField field;
  vizor::FileFollower follower;
};

TEST_F(FileFollowerTest, AnUnchangedFileIsNeverReadAgain) {
  const std::string path = Load("a.dxt", Text({"1", "2"}));
  const vizor::TFunction* loaded = field.Function(1);
  // Other files of the folder come and go.
  for (int t = 0; t < 50; ++t) {
    // True at t = 0, 10, 20, 30 and 40: five changes beside the followed file, over 4.9 seconds of
    // the test's clock.
    if (t % 10 == 0) Replace(dir.File("other.dxt"), Text({std::to_string(t)}));
    const vizor::FollowResult result = Check(t * 100);
    EXPECT_TRUE(result.reloaded.empty());
    EXPECT_TRUE(result.messages.empty());
  }
  EXPECT_EQ(field.Function(1), loaded);
  EXPECT_TRUE(errors.messages.empty());
}

TEST_F(FileFollowerTest, AReplacedFileIsReadAtOnceInItsSlotWithItsColourAndTheViewKept) {
  const std::string path = Load("a.dbn", BinaryHeader("a", "Sin(t)", 10, 0, 0) + Singles({1, 2}));
  // The window is set by hand before the replacement, so a reload that moved or rescaled the view
  // would change the two numbers kept below.
  ASSERT_TRUE(field.Position.SetWindow(-1, 5, 3, -5));
  const double left = field.Position.LeftTime();
  const double scale = field.Position.ValueScale();
  Check(0);
  Replace(path, BinaryHeader("b", "Cos(t)", 10, 0, 0) + Singles({3, 4, 5}));
  const vizor::FollowResult result = Check(1);
  // One millisecond after the last look: a replaced file whose end is whole does not have to stand
  // still first.
  EXPECT_EQ(result.reloaded, std::vector<int>{1});
  EXPECT_TRUE(result.messages.empty());
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(field.Function(1)->Remark.substr(0, 1), "b");
  EXPECT_EQ(field.Function(1)->Color, vizor::SlotColour(1));
  EXPECT_EQ(field.Position.LeftTime(), left);
  EXPECT_EQ(field.Position.ValueScale(), scale);
  EXPECT_EQ(field.SourcePath(1), path);
  EXPECT_TRUE(Check(2).reloaded.empty());  // now it is the file as read
#ifndef _WIN32
  // Replaced again at once: a new file, read at once too.
  Replace(path, BinaryHeader("c", "t", 10, 0, 0) + Singles({6}));
  // Two milliseconds after the last reading: kReloadSpacingMs holds back a file that grows, not
  // one that was replaced.
  EXPECT_EQ(Check(3).reloaded, std::vector<int>{1});
  EXPECT_EQ(Count(), 1);
#endif
}

TEST_F(FileFollowerTest, AGrowingFileIsReadWhenItsEndIsWholeAndAgainAsItGrows) {
  const std::string path = Load("grow.dxt", Text({"1"}));
  Check(0);
  Append(path, "2\r\n3");  // the writer is in the middle of a line
  EXPECT_TRUE(Check(200).reloaded.empty());
  EXPECT_TRUE(Check(900).reloaded.empty());  // still within kTornEndMs of the last change
  EXPECT_EQ(Count(), 1);
  Append(path, "5\r\n");
  EXPECT_EQ(Check(1000).reloaded, std::vector<int>{1});
  ASSERT_EQ(Count(), 3);
  // The "3" and the later "5" are one line, 35. A reading in between would have stored a sample of
  // 3.
  EXPECT_EQ(field.Function(1)->Sample(2).Y, 35.0f);
  // Grown again at once: read again only after kReloadSpacingMs.
  Append(path, "6\r\n");
  EXPECT_TRUE(Check(1000 + vizor::kReloadSpacingMs - 1).reloaded.empty());
  // The spacing counts from the reading at 1000 and is over exactly kReloadSpacingMs later, not
  // one millisecond after that.
  EXPECT_EQ(Check(1000 + vizor::kReloadSpacingMs).reloaded, std::vector<int>{1});
  EXPECT_EQ(Count(), 4);
  EXPECT_TRUE(errors.messages.empty());
}

// The wait counts from 10, the look that first finds the file changed. When it is over, the
// unfinished "2" is taken as a sample like the others.
TEST_F(FileFollowerTest, AFileWithoutALineEndAtTheEndIsReadOnceItStandsStill) {
  const std::string path = Load("still.dxt", Text({"1"}));
  Check(0);
  Append(path, "2");
  EXPECT_TRUE(Check(10).reloaded.empty());
  EXPECT_TRUE(Check(10 + vizor::kTornEndMs - 1).reloaded.empty());
  EXPECT_EQ(Check(10 + vizor::kTornEndMs).reloaded, std::vector<int>{1});
  EXPECT_EQ(Count(), 2);
}

TEST_F(FileFollowerTest, ABinaryFileWithPartOfAValueWaitsForTheRest) {
  const std::string path = Load("b.dbn", BinaryHeader("b", "t", 10, 0, 0) + Singles({1}));
  Check(0);
  // Half of a four-byte single: 107 + 4 + 2 = 113 bytes, which is no whole number of samples. The
  // other half makes it 115, and the next look reads the file without waiting for kTornEndMs.
  Append(path, Singles({2}).substr(0, 2));
  EXPECT_TRUE(Check(10).reloaded.empty());
  Append(path, Singles({2}).substr(2));
  EXPECT_EQ(Check(20).reloaded, std::vector<int>{1});
  EXPECT_EQ(Count(), 2);
  EXPECT_TRUE(errors.messages.empty());
}

// A replacement the reader finds damaged, or with no sample: the old signal stays, and it is said
// once the file has stood still, once.
class DamagedReplacement
    : public FileFollowerTest,
      public ::testing::WithParamInterface<std::pair<const char*, std::string>> {};

TEST_P(DamagedReplacement, KeepsTheOldSignalAndSaysSoOnce) {
  const auto& [name, bytes] = GetParam();
  const bool binary = std::string(name) == "d.dbn";
  // The signal loaded first is sound and in the same format as the damaged bytes, since both stand
  // under one name.
  const std::string path =
      Load(name, binary ? BinaryHeader("d", "t", 10, 0, 0) + Singles({1, 2}) : Text({"1", "2"}));
  const vizor::TFunction* loaded = field.Function(1);
  Check(0);
  Replace(path, bytes);
  std::vector<std::string> said;
  // The looks go on for three times kTornEndMs, so a message repeated after each wait would be
  // counted in `said`.
  for (std::int64_t t = 10; t < 10 + 3 * vizor::kTornEndMs; t += 50) {
    const vizor::FollowResult result = Check(t);
    EXPECT_TRUE(result.reloaded.empty());
    said.insert(said.end(), result.messages.begin(), result.messages.end());
  }
  EXPECT_EQ(field.Function(1), loaded);
  EXPECT_EQ(Count(), 2);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(path), std::string::npos) << said[0];
  EXPECT_NE(said[0].find(vizor::kOldSignalKept), std::string::npos) << said[0];
  EXPECT_TRUE(errors.messages.empty());  // said through the result, not the store's dialog

  // Mended: read again.
  Replace(path,
          binary ? BinaryHeader("d", "t", 10, 0, 0) + Singles({7, 8, 9}) : Text({"7", "8", "9"}));
  // Reporting the damage does not end the following: the mended file is read at the first look
  // after it is written.
  EXPECT_EQ(Check(10 + 4 * vizor::kTornEndMs).reloaded, std::vector<int>{1});
  EXPECT_EQ(Count(), 3);
}

// Three singles in a pair file are 12 bytes: a pair of 8 and 4 left over. LoadSignalFile by itself
// keeps the whole pair and reports the rest; the follower turns such a replacement down, so that a
// whole signal is not exchanged for part of one.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedReplacement,
    ::testing::Values(
        // Pairs, the second one cut after its X.
        std::make_pair("d.dbn", BinaryHeader("d", "t", 10, 1, 0) + Singles({1, 2, 3})),
        // Lines, but no sample.
        std::make_pair("t.dxt",
                       std::string("[INIT]\r\nRemark=lab\r\n[DATA]\r\nnot a number\r\n"))));

TEST_F(FileFollowerTest, AFileThatGoesKeepsItsSignalSaysSoOnceAndIsReadWhenItComesBack) {
  const std::string path = Load("gone.dxt", Text({"1", "2"}));
  const vizor::TFunction* loaded = field.Function(1);
  Check(0);
  std::filesystem::remove(testsupport::Utf8Path(path));
  // Removed and made anew within kSettleMs: nothing is said.
  EXPECT_TRUE(Check(10).messages.empty());
  Replace(path, Text({"3"}));
  EXPECT_EQ(Check(20).reloaded, std::vector<int>{1});
  EXPECT_EQ(Count(), 1);

  // Taken again after the reload, so that the comparison below is with the signal now in the slot.
  loaded = field.Function(1);
  std::filesystem::remove(testsupport::Utf8Path(path));
  std::vector<std::string> said;
  for (std::int64_t t = 30; t < 3000; t += 50) {
    const vizor::FollowResult result = Check(t);
    EXPECT_TRUE(result.reloaded.empty());
    said.insert(said.end(), result.messages.begin(), result.messages.end());
  }
  // Sixty looks, from 30 to 2980, give this one message.
  EXPECT_EQ(said, std::vector<std::string>{vizor::FileGoneMessage(path)});
  EXPECT_EQ(field.Function(1), loaded);
  Replace(path, Text({"4", "5"}));
  EXPECT_EQ(Check(3000).reloaded, std::vector<int>{1});
  EXPECT_EQ(Count(), 2);
}

TEST_F(FileFollowerTest, OnlyTheSlotAskedForIsLookedAtAndASignalWithoutAFileIsNotFollowed) {
  const std::string first = Load("1.dxt", Text({"1"}));
  const std::string second = dir.File("2.dxt");
  testsupport::WriteFileBytes(second, Text({"2"}));
  ASSERT_EQ(field.LoadIntoSlot(2, second, nullptr), 2);
  auto made = std::make_unique<vizor::TFunction>();
  made->Append(0, 1);
  ASSERT_TRUE(field.AdoptFunction(3, std::move(made)));
  EXPECT_EQ(field.SourcePath(3), "");
  Replace(first, Text({"1", "1"}));
  Replace(second, Text({"2", "2"}));
  // The change in slot 1 is passed over here but not lost: the next call, which names no slot,
  // reads it, and does not read slot 2 again. No Check came before the replacements, so a change
  // since the loading itself is noticed too.
  EXPECT_EQ(follower.Check(0, nullptr, 2).reloaded, std::vector<int>{2});
  EXPECT_EQ(follower.Check(1, nullptr).reloaded, std::vector<int>{1});
  EXPECT_EQ(field.Function(3)->Count(), 1);
}

}  // namespace
