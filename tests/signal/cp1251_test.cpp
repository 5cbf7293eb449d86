/*
 * Checks the conversion from UTF-8 to Windows-1251 and back, then the helpers that work on file
 * names and on file dialog filters. The conversion tests state expected bytes as hex escapes, so a
 * wrong table entry shows as a byte difference. The file name tests compare plain strings, except
 * for the existence checks, which need a real file and folder in a temporary directory.
 */
#include "signal/cp1251.h"

#include <gtest/gtest.h>

#include "signal/file_names.h"
#include "tests/support/temp_dir.h"

namespace signalfile {
namespace {

TEST(Cp1251, EncodesCyrillicAndSymbols) {
  EXPECT_EQ(ToCp1251("№ 1"), "\xB9 1");
  EXPECT_EQ(ToCp1251("АЯая"), "\xC0\xDF\xE0\xFF");
  EXPECT_EQ(ToCp1251("Ёё"), "\xA8\xB8");
  EXPECT_EQ(ToCp1251("€—"), "\x88\x97");
}

TEST(Cp1251, UnmappableAndMalformedBecomeQuestionMarks) {
  // The Chinese character takes three UTF-8 bytes but gives one question mark: replacement goes by
  // character, not by byte.
  EXPECT_EQ(ToCp1251("a中b"), "a?b");
  EXPECT_EQ(ToCp1251("x\xFFy"), "x?y");
  EXPECT_EQ(ToCp1251("\xD0"), "?");  // sequence cut short
}

TEST(Cp1251, EveryByteRoundTrips) {
  std::string all;
  // The counter is an int because a byte-wide one would wrap at 255 and the loop would not end.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(ToCp1251(FromCp1251(all)), all);
  EXPECT_EQ(CharCount(FromCp1251(all)), 256u);
}

TEST(Cp1251, LeftCharsCutsWholeCharacters) {
  EXPECT_EQ(LeftChars("синус", 2), "си");
  EXPECT_EQ(LeftChars("ab", 5), "ab");
}

TEST(FileNames, EndingsIgnoreLetterCase) {
  EXPECT_TRUE(HasEnding("/home/u/Рисунок.SVG", ".svg"));
  EXPECT_TRUE(HasEnding("a.Pdf", ".pdf"));
  EXPECT_FALSE(HasEnding("a.pdf.png", ".pdf"));
  // A name shorter than the ending must be refused, not compared from before its start.
  EXPECT_FALSE(HasEnding("df", ".pdf"));
  EXPECT_TRUE(HasEnding("x", ""));
}

TEST(FileNames, SplitsAtTheLastSeparator) {
  EXPECT_EQ(BareName("/home/u/lab1.skm"), "lab1.skm");
  EXPECT_EQ(FolderPart("/home/u/lab1.skm"), "/home/u/");
  EXPECT_EQ(BareName("Untitled.skm"), "Untitled.skm");
  EXPECT_EQ(FolderPart("Untitled.skm"), "");
}

TEST(FileNames, ExistenceTestSeesFilesOnly) {
  testsupport::TempDir dir;
  const std::string file = dir.File("sine.dbn");
  EXPECT_FALSE(FileExistsWithName(file));
  testsupport::WriteFileBytes(file, "x");
  EXPECT_TRUE(FileExistsWithName(file));
  EXPECT_FALSE(FileExistsWithName(dir.path().string()));
  EXPECT_FALSE(FileExistsWithName(dir.path().string() + "/"));
  EXPECT_FALSE(FileExistsWithName(""));
  EXPECT_TRUE(FolderExists(dir.path().string()));
}

struct FilterCase {
  const char* ours;
  const char* qt;
};

class DialogFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DialogFilterTest, GivesQtsForm) { EXPECT_EQ(DialogFilter(GetParam().ours), GetParam().qt); }

// Input alternates description and patterns, split by "|". Patterns are appended in brackets when
// the description lacks them, so "Data Files|*.dbn; *.dxt" gives "Data Files (*.dbn *.dxt)".
INSTANTIATE_TEST_SUITE_P(
    Filters, DialogFilterTest,
    ::testing::Values(
        FilterCase{"Файлы схем Orbalis (*.skm)|*.skm", "Файлы схем Orbalis (*.skm)"},
        FilterCase{"Все файлы данных (*.dbn; *.dxt)|*.dbn; *.dxt|Двоичные файлы данных "
                   "(*.dbn)|*.dbn|",
                   "Все файлы данных (*.dbn *.dxt);;Двоичные файлы данных (*.dbn)"},
        FilterCase{"Запускной файл \"Генератора\" (zel)|zel",
                   "Запускной файл \"Генератора\" (zel)"},
        FilterCase{"Data Files|*.dbn; *.dxt|Text Data Files|*.dxt|Binary Data Files|*.dbn|All "
                   "Files|*.*",
                   "Data Files (*.dbn *.dxt);;Text Data Files (*.dxt);;Binary Data Files "
                   "(*.dbn);;All Files (*.*)"},
        // The description's own text stays as it is, two blanks included.
        FilterCase{"Двоичный  (*.dbn)|*.dbn|Текстовый (*.dxt)|*.dxt",
                   "Двоичный  (*.dbn);;Текстовый (*.dxt)"},
        FilterCase{"*.zel|*.zel", "*.zel (*.zel)"}, FilterCase{"", ""}, FilterCase{"|", ""}));

}  // namespace
}  // namespace signalfile
