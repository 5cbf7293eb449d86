// The formula description file: bytes spelled out, a round trip, and the files it refuses.
#include "zel/description/formula_description.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

using zel::FormulaDescription;

// The texts all differ from one another, so a key written from or read into the wrong field breaks
// the comparison.
FormulaDescription TwoVariableDescription() {
  FormulaDescription d;
  d.FormulaX = "Sin(t)";
  d.FormulaY = "Cos(3*t)";
  d.TwoVariables = true;
  d.Remark = "Фигура Лиссажу";
  d.FrequencyText = "8000";
  d.StartText = "0.5";
  d.EndText = "2";
  return d;
}

TEST(FormulaDescription, WritesTheBoxesAsWindows1251Lines) {
  testsupport::TempDir dir;
  const std::string path = dir.File("lissajous.zel");
  // An empty string returned by the writer means success; otherwise it holds the message.
  ASSERT_EQ(zel::WriteFormulaDescription(path, TwoVariableDescription()), "");
  EXPECT_EQ(testsupport::ReadFileBytes(path),
            "[Zel]\r\nVariables=2\r\nFunctionX=Sin(t)\r\nFunctionY=Cos(3*t)\r\n"
            "Remark=\xD4\xE8\xE3\xF3\xF0\xE0 \xCB\xE8\xF1\xF1\xE0\xE6\xF3\r\n"
            "Freq=8000\r\nStartTime=0.5\r\nEndTime=2\r\n");
  // Reading the same file back has to restore the remark from Windows-1251 to the UTF-8 it was
  // given in, since the whole descriptions are compared.
  const zel::DescriptionRead read = zel::ReadFormulaDescription(path);
  ASSERT_TRUE(read.ok) << read.message;
  EXPECT_EQ(read.description, TwoVariableDescription());
}

// The hidden Y formula of a one-variable description is not written: its FunctionY is empty, as
// in the shipped descriptions.
TEST(FormulaDescription, AOneVariableDescriptionHasAnEmptyFunctionY) {
  // FormulaY still holds "Cos(3*t)" here; the flag alone keeps it out of the bytes.
  FormulaDescription d = TwoVariableDescription();
  d.TwoVariables = false;
  std::string message;
  EXPECT_EQ(zel::DescriptionBytes(d, &message),
            "[Zel]\r\nVariables=1\r\nFunctionX=Sin(t)\r\nFunctionY=\r\n"
            "Remark=\xD4\xE8\xE3\xF3\xF0\xE0 \xCB\xE8\xF1\xF1\xE0\xE6\xF3\r\n"
            "Freq=8000\r\nStartTime=0.5\r\nEndTime=2\r\n");
  EXPECT_EQ(message, "");
  // A default-constructed description follows the same rule, so its FunctionY line is present but
  // empty.
  EXPECT_NE(zel::DescriptionBytes(FormulaDescription(), &message).find("\r\nFunctionY=\r\n"),
            std::string::npos);
  // One written before holds the hidden default; it is read as no Y formula.
  const zel::DescriptionRead older = zel::ParseDescription(
      "[Zel]\r\nVariables=1\r\nFunctionX=t\r\nFunctionY=2/t\r\nFreq=100\r\nStartTime=0\r\n"
      "EndTime=1\r\n",
      "older.zel");
  ASSERT_TRUE(older.ok) << older.message;
  // The text "2/t" in the file is dropped because Variables=1 decides, so such a file reads the
  // same as one with an empty FunctionY.
  EXPECT_EQ(older.description.FormulaY, "");
}

TEST(FormulaDescription, ReadsKeysInAnyCaseAndOrderWithLfLinesAndUnknownKeys) {
  // The blank line before the section is passed over and the unknown key Comment is ignored.
  // Spaces around the 1 of Variables do not matter, because that value is interpreted and not kept
  // as text.
  const zel::DescriptionRead read = zel::ParseDescription(
      "\n[ZEL]\nendtime=3\nfreq= 10\nFUNCTIONX= t\nComment=made by hand\nStartTime=1,5\n"
      "Variables= 1 \n",
      "hand.zel");
  ASSERT_TRUE(read.ok) << read.message;
  EXPECT_FALSE(read.description.TwoVariables);
  EXPECT_EQ(read.description.FormulaX, " t");  // values are the boxes' texts, kept as written
  EXPECT_EQ(read.description.FrequencyText, " 10");
  // The comma is kept as typed; reading a description does not turn the time into a number.
  EXPECT_EQ(read.description.StartText, "1,5");
  EXPECT_EQ(read.description.EndText, "3");
  EXPECT_EQ(read.description.FormulaY, "");  // one variable has no Y formula
  // A file without a Remark line is accepted and gives an empty remark.
  EXPECT_EQ(read.description.Remark, "");
}

TEST(FormulaDescription, RefusesTextsTheLayoutCannotKeep) {
  FormulaDescription d;
  // Written out, this remark would become two lines, and the second, "lines", has no "=", which
  // the reader refuses. The writer therefore refuses first and creates no file.
  d.Remark = "two\nlines";
  testsupport::TempDir dir;
  const std::string path = dir.File("bad.zel");
  EXPECT_NE(zel::WriteFormulaDescription(path, d), "");
  EXPECT_FALSE(std::filesystem::exists(path));
}

// One refused file. The name becomes part of the test's name, so it may hold letters, digits and
// underscores alone; reason is the end of the message, after the fixed words with the file name.
struct BadFile {
  const char* name;
  std::string bytes;
  const char* reason;
};

class MalformedDescription : public ::testing::TestWithParam<BadFile> {};

TEST_P(MalformedDescription, IsRefusedWithItsReason) {
  // Parsing works on bytes in memory; "f.zel" is the name the message shows, and no such file is
  // needed.
  const zel::DescriptionRead read = zel::ParseDescription(GetParam().bytes, "f.zel");
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.message,
            std::string("Файл описания функции f.zel не прочитан: ") + GetParam().reason);
}

// The lines a one-variable description needs besides [Zel] and Variables. Sharing them lets most
// cases below differ from a good file in one thing.
const std::string kBody = "FunctionX=t\r\nFreq=100\r\nStartTime=0\r\nEndTime=1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedDescription,
    ::testing::Values(
        BadFile{"Empty", "", "нет строки [Zel]"},
        BadFile{"NoSection", "Variables=1\r\n" + kBody, "первая строка должна быть [Zel]"},
        BadFile{"SignalFile", "[Init]\r\nRemark=x\r\n", "первая строка должна быть [Zel]"},
        BadFile{"LineWithoutEquals", "[Zel]\r\nVariables=1\r\nFunctionX t\r\n",
                "в строке 3 нет знака \"=\""},
        // A lone CR ends a line too, so no value can hold one.
        BadFile{"LoneCarriageReturn", "[Zel]\r\nVariables=1\r\nFunctionX=t\rR\r\n" + kBody,
                "в строке 4 нет знака \"=\""},
        BadFile{"NoVariables", "[Zel]\r\n" + kBody, "нет строки Variables="},
        BadFile{"BadVariables", "[Zel]\r\nVariables=3\r\n" + kBody,
                "Variables должно быть 1 или 2"},
        BadFile{"NoFreq", "[Zel]\r\nVariables=1\r\nFunctionX=t\r\nStartTime=0\r\nEndTime=1\r\n",
                "нет строки Freq="},
        BadFile{"NoY", "[Zel]\r\nVariables=2\r\n" + kBody,
                "нет строки FunctionY= для функции двух переменных"},
        BadFile{"Repeated", "[Zel]\r\nVariables=1\r\nfreq=5\r\n" + kBody, "ключ Freq повторяется"},
        BadFile{"Binary", std::string("[Zel]\r\nVariables=1\0\r\n", 20) + kBody,
                "файл содержит нулевые байты и не является текстовым"},
        BadFile{"TooLarge", "[Zel]\r\n" + std::string(70000, ' '), "файл слишком велик"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32  // named pipes of this kind are POSIX
// Opening a pipe for reading normally blocks until someone opens it for writing, and nobody does
// here, so a reader that simply opened it would hang the test. Mode 0600 lets the owner read, so
// the refusal is not a matter of permissions.
TEST(FormulaDescription, ANamedPipeOrAFolderIsRefusedWithoutWaiting) {
  testsupport::TempDir dir;
  const std::string pipe = dir.File("pipe.zel");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  zel::DescriptionRead read = zel::ReadFormulaDescription(pipe);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.message, "Не удалось открыть файл " + pipe + ".");
  std::filesystem::create_directory(dir.File("folder.zel"));
  read = zel::ReadFormulaDescription(dir.File("folder.zel"));
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.message, "Не удалось открыть файл " + dir.File("folder.zel") + ": это папка.");
}
#endif

// A file that does not exist gives a result with ok false and a message, not an exception.
TEST(FormulaDescription, MissingFileIsRefused) {
  testsupport::TempDir dir;
  const zel::DescriptionRead read = zel::ReadFormulaDescription(dir.File("none.zel"));
  EXPECT_FALSE(read.ok);
  EXPECT_NE(read.message.find("файл не открывается"), std::string::npos);
}

}  // namespace
