// Saving a loaded signal: the signal files read back as they were, the table parses back as
// numbers, and refusals leave an earlier file as it was.
#include "vizor/store/save_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "signal/number_text.h"
#include "tests/support/recording_errors.h"
#include "tests/support/temp_dir.h"
#include "vizor/store/load_signal_file.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

std::unique_ptr<vizor::TFunction> Sine(int count, bool pairs = false) {
  auto f = std::make_unique<vizor::TFunction>();
  f->Remark = "x − cos t";
  f->FunctionX = "(Cos(t)) − (Sin(t))";
  f->Freq = 100;
  f->StartTime = 0.37f;
  f->TwoVariable = pairs;
  for (int i = 0; i < count; ++i) {
    // The sum is taken in double and rounded to float once. The tests compare X bit for bit with
    // what the loader gives, so other arithmetic here could differ in the last bit and fail them.
    const float t = static_cast<float>(i / 100.0 + static_cast<double>(f->StartTime));
    if (pairs)
      f->Append(std::cos(i * 0.1f), std::sin(i * 0.2f) * 1e-7f);
    else
      f->Append(t, std::sin(t) * 1234.5f);
  }
  return f;
}

// Loads with the same loader the program uses. A failure here is recorded but does not stop the
// caller, so callers assert Count before they index samples.
std::unique_ptr<vizor::TFunction> LoadBack(const std::string& path) {
  auto f = std::make_unique<vizor::TFunction>();
  testsupport::RecordingErrors errors;
  EXPECT_TRUE(vizor::LoadSignalFile(*f, path, nullptr, errors));
  // The streamed part is evaluated only when the expectation fails, so front() is not reached on
  // an empty list.
  EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
  return f;
}

// The fixture shares its name with the function under test, which is why the tests must write
// vizor::SaveSignal: inside a TEST_F body the bare name means this class.
class SaveSignal : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(SaveSignal, BinaryFileReadsBackEqual) {
  for (const bool pairs : {false, true}) {
    const auto f = Sine(2500, pairs);
    // The last sample carries NaN in Y, and in the pairs case in X too. NaN is unequal to itself,
    // so the loop below stops one short and the last Y is checked with isnan.
    f->Append(pairs ? NAN : f->Sample(f->Count() - 1).X + 0.01f, NAN);  // kept as it is
    const std::string path = dir.File(pairs ? "pairs.dbn" : "sine.dbn");
    ASSERT_TRUE(vizor::SaveSignal(*f, path, ',', "x"));
    const auto loaded = LoadBack(path);
    const vizor::TFunction& back = *loaded;
    EXPECT_EQ(back.Remark, "x - cos t           ");  // the minus the code page lacks as "-"
    // The binary header pads its texts with blanks: the formula has 19 characters and 21 blanks
    // fill it to 40, as the remark's 9 are filled to 20.
    EXPECT_EQ(back.FunctionX, "(Cos(t)) - (Sin(t))" + std::string(21, ' '));
    EXPECT_EQ(back.Freq, 100);
    EXPECT_EQ(back.TwoVariable, pairs);
    EXPECT_EQ(back.StartTime, 0.37f);
    ASSERT_EQ(back.Count(), f->Count());
    for (int i = 0; i < f->Count() - 1; ++i) {
      EXPECT_EQ(back.Sample(i).X, f->Sample(i).X) << i;
      EXPECT_EQ(back.Sample(i).Y, f->Sample(i).Y) << i;
    }
    EXPECT_TRUE(std::isnan(back.Sample(f->Count() - 1).Y));
    // The header takes 20 + 40 + 40 + 2 + 1 + 4 = 107 bytes. A time signal stores Y alone, 4 bytes
    // a sample, so its X is rebuilt on loading; a pair takes 8. With 2501 samples that makes 10111
    // and 20115 bytes.
    EXPECT_EQ(ReadFileBytes(path).size(), 107u + (pairs ? 8u : 4u) * f->Count());
  }
}

// A name with ".dbn" in any letter case is a binary file that the oscilloscope, which knows it
// only by ".dbn" in lower case, opens again: "X.DBN" is written as "X.dbn".
TEST_F(SaveSignal, ABinaryNameInAnyCaseOpensAgainWithTheSameSamples) {
  const auto f = Sine(500);
  const std::string reference = dir.File("reference.dbn");
  ASSERT_TRUE(vizor::SaveSignal(*f, reference, '.', "x"));
  for (const std::string chosen : {"X.DBN", "Y.Dbn", "z.dbn"}) {
    SCOPED_TRACE(chosen);
    // The chosen name has to pass through SignalSavePath before saving, since SaveSignal itself
    // refuses a name such as "RESULT.DBN".
    const std::string path = vizor::SignalSavePath(dir.File(chosen));
    EXPECT_EQ(path, dir.File(chosen.substr(0, 2) + "dbn"));
    ASSERT_TRUE(vizor::SaveSignal(*f, path, '.', "x"));
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(reference));
    const auto back = LoadBack(path);
    ASSERT_EQ(back->Count(), f->Count());
    for (int i = 0; i < f->Count(); ++i) {
      EXPECT_EQ(back->Sample(i).X, f->Sample(i).X) << i;
      EXPECT_EQ(back->Sample(i).Y, f->Sample(i).Y) << i;
    }
  }
  // The other names keep their letters.
  EXPECT_EQ(vizor::SignalSavePath("/a/X.DXT"), "/a/X.DXT");
  EXPECT_EQ(vizor::SignalSavePath("/a/X.CSV"), "/a/X.CSV");
  // Only the file's own ending may change: rewriting the folder's ".DBN" would point at a
  // different folder.
  EXPECT_EQ(vizor::SignalSavePath("/A.DBN/x.dxt"), "/A.DBN/x.dxt");
  EXPECT_EQ(vizor::SignalSavePath("X.TXT"), "X.TXT");
}

// The text layout holds seven significant digits: that is what reads back.
TEST_F(SaveSignal, TextFileReadsBackToSevenDigits) {
  const auto f = Sine(300);
  const std::string path = dir.File("sine.dxt");
  ASSERT_TRUE(vizor::SaveSignal(*f, path, '.', "x"));
  const std::string text = ReadFileBytes(path);
  EXPECT_EQ(text.substr(0, 8), "[Init]\r\n");
  // The number is written without its leading zero, and a blank line parts the header from the
  // data.
  EXPECT_NE(text.find("\r\nFreq= 100\r\nStartTime= .37\r\n\r\n[data]\r\n"), std::string::npos);
  const auto loaded = LoadBack(path);
  const vizor::TFunction& back = *loaded;
  // Unlike the binary remark, the text remark comes back in upper case and without padding.
  EXPECT_EQ(back.Remark, "X - COS T");
  EXPECT_EQ(back.StartTime, 0.37f);
  ASSERT_EQ(back.Count(), f->Count());
  for (int i = 0; i < f->Count(); ++i) {
    EXPECT_EQ(back.Sample(i).X, f->Sample(i).X) << i;
    // Rounding to seven significant digits errs by at most 5e-7 of the value, and rounding to
    // float adds about 6e-8, so 6e-7 is a tight bound.
    EXPECT_NEAR(back.Sample(i).Y, f->Sample(i).Y, 6e-7 * std::abs(f->Sample(i).Y)) << i;
  }
}

// The table as a spreadsheet in the user's language reads it: parsed back here with that
// language's field separator and decimal mark.
struct TableCase {
  char decimal;
  // SaveSignal is given the decimal mark alone; the separator it must pair with that mark is
  // stated here as the expected result.
  char field;
};

// SaveSignal is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class SaveTable : public SaveSignal, public ::testing::WithParamInterface<TableCase> {};

// Cuts the text at CR LF and each line at the separator, paying no heed to quotes, so a separator
// inside a quoted heading also cuts it.
std::vector<std::vector<std::string>> Fields(const std::string& text, char field) {
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    if (end == std::string::npos) break;
    std::vector<std::string> row;
    std::string line = text.substr(at, end - at);
    std::size_t from = 0;
    // A line with n separators gives n + 1 fields. For "5;" the first turn pushes "5" and the
    // second an empty string, which is how the empty cell of a NaN shows up.
    for (std::size_t sep = line.find(field);; sep = line.find(field, from)) {
      row.push_back(line.substr(from, sep == std::string::npos ? std::string::npos : sep - from));
      if (sep == std::string::npos) break;
      from = sep + 1;
    }
    rows.push_back(row);
    at = end + 2;
  }
  return rows;
}

TEST_P(SaveTable, ParsesBackAsNumbers) {
  for (const bool pairs : {false, true}) {
    auto f = Sine(1000, pairs);
    f->Append(pairs ? 1.0f : 20.0f, NAN);
    const std::string path = dir.File(pairs ? "p.csv" : "s.csv");
    // The title holds a semicolon and quotes, so the heading has to be quoted and its inner quotes
    // doubled.
    ASSERT_TRUE(vizor::SaveSignal(*f, path, GetParam().decimal, "x − cos; \"t\""));
    const std::string text = ReadFileBytes(path);
    // The UTF-8 mark comes first and is cut off before splitting, or it would stick to the first
    // heading.
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    const auto rows = Fields(text.substr(3), GetParam().field);
    ASSERT_EQ(rows.size(), 1u + f->Count());
    if (pairs) {
      EXPECT_EQ(rows[0], (std::vector<std::string>{"\"X\"", "\"Y\""}));
    } else {
      const std::string name = GetParam().field == ';' ? "\"x − cos" : "\"x − cos; \"\"t\"\"\"";
      EXPECT_EQ(rows[0][0], "\"t\"");
      // With ';' as separator the plain split cuts this heading in two, so it is compared whole
      // only for ','.
      if (GetParam().field == ',') EXPECT_EQ(rows[0][1], name);
    }
    for (int i = 0; i < f->Count(); ++i) {
      const std::vector<std::string>& row = rows[i + 1];
      ASSERT_EQ(row.size(), 2u) << i;
      const char other = GetParam().decimal == ',' ? '.' : ',';
      EXPECT_EQ(row[0].find(other), std::string::npos) << row[0];
      double x = 0.0;
      ASSERT_EQ(signalfile::ReadTypedNumber(row[0], x), signalfile::TypedNumber::Number) << row[0];
      EXPECT_EQ(static_cast<float>(x), f->Sample(i).X) << i;  // the shortest text that reads back
      if (i + 1 == f->Count()) {
        EXPECT_EQ(row[1], "");  // not a number: an empty cell
        continue;
      }
      double y = 0.0;
      ASSERT_EQ(signalfile::ReadTypedNumber(row[1], y), signalfile::TypedNumber::Number) << row[1];
      EXPECT_EQ(static_cast<float>(y), f->Sample(i).Y) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, SaveTable,
                         ::testing::Values(TableCase{',', ';'}, TableCase{'.', ','}),
                         [](const auto& info) {
                           // A test name may hold only letters, digits and underscores, so the
                           // marks themselves cannot serve as names.
                           return std::string(info.param.decimal == ',' ? "Comma" : "Point");
                         });

TEST_F(SaveSignal, RefusalsLeaveAnEarlierFileAsItWas) {
  const std::string earlier = "earlier contents";
  auto f = Sine(10);
  struct Case {
    std::string name;
    std::string reason;
  };
  f->Append(1.0f, NAN);
  // The signal holds a NaN in each case, yet "result.dbn.dxt" must be refused for its name: that
  // check has to win over the one on the samples.
  const Case refused[] = {
      {"result.txt", "имя файла должно оканчиваться на .dbn, .dxt или .csv"},
      {"result.dxt",
       "среди отсчётов есть не числа, а текстовый файл их не хранит; сохраните её в .dbn или .csv"},
      // Names the oscilloscope would read in the other layout.
      {"result.dbn.dxt",
       "в имени есть \".dbn\", и осциллограф прочтёт текстовый файл как двоичный; выберите имя "
       "без \".dbn\""},
      {"RESULT.DBN",
       "осциллограф прочтёт его как текстовый: двоичным он считает только файл, в имени которого "
       "есть \".dbn\" строчными буквами"},
  };
  for (const Case& c : refused) {
    const std::string path = dir.File(c.name);
    WriteFileBytes(path, earlier);
    const signalfile::IoResult saved = vizor::SaveSignal(*f, path, '.', "x");
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.message, "Не удалось сохранить функцию в файл " + path + ": " + c.reason);
    EXPECT_EQ(ReadFileBytes(path), earlier);
  }
  // 40000 is above 32767, the largest signed 16-bit number.
  f->Freq = 40000;  // a text file may say so; the binary header's field may not
  const std::string path = dir.File("fast.dbn");
  WriteFileBytes(path, earlier);
  const signalfile::IoResult saved = vizor::SaveSignal(*f, path, '.', "x");
  EXPECT_FALSE(saved);
  EXPECT_NE(saved.message.find("40000"), std::string::npos) << saved.message;
  EXPECT_EQ(ReadFileBytes(path), earlier);
  const std::string nowhere = dir.File("no/such/folder/a.csv");
  const signalfile::IoResult missing = vizor::SaveSignal(*f, nowhere, '.', "x");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.message.find(nowhere), std::string::npos) << missing.message;
  // The layout follows the ending of the last path component in any letter case; a folder's ending
  // does not count.
  EXPECT_EQ(vizor::SaveLayoutOf("/a.b/c.DXT"), vizor::SaveLayout::Text);
  EXPECT_EQ(vizor::SaveLayoutOf("/a.dbn/c"), std::nullopt);
}

}  // namespace
