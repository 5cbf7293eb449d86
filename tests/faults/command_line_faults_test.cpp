// The seven programs' command lines as a careless user or a script gives them, each program a real
// process: empty values, usage errors told in Russian, honest exit codes, and programs started
// with one of the standard descriptors closed. No program ever writes onto a file it was given
// to read.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/faults/lab_scheme.h"
#include "tests/faults/writer.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using faulttest::Writer;
using testsupport::NamesIn;
using testsupport::ProcessOutcome;
using testsupport::ReadFileBytes;
using testsupport::RunProcess;
using testsupport::WriteFileBytes;
using Args = std::vector<std::string>;

// Rows name a program by its key here, and the tests turn that into a path with at(), which throws
// for an unknown name. The four graphical programs exist only when VIZOR_RENDER_PATH is defined,
// so any row that names one has to stand under the same condition.
const std::map<std::string, std::string>& ProgramPaths() {
  static const std::map<std::string, std::string> paths = {
      {"zel-gen", ZEL_GEN_PATH},
      {"orbalis-run", ORBALIS_RUN_PATH},
      {"vizor-calc", VIZOR_CALC_PATH},
#ifdef VIZOR_RENDER_PATH
      {"vizor-render", VIZOR_RENDER_PATH},
      {"orbalis", ORBALIS_PATH},
      {"zel", ZEL_PATH},
      {"vizor", VIZOR_PATH},
#endif
  };
  return paths;
}

// A folder with the inputs the command lines name: two signals, a scheme and its settings.
class CommandLineFolder {
 public:
  // The signals come from the generator itself, so a broken generator shows up here first. The
  // checks are EXPECT because gtest's ASSERT macros return from the function and cannot be used in
  // a constructor; after a failure the set-up goes on.
  CommandLineFolder() {
    EXPECT_EQ(RunProcess(ZEL_GEN_PATH, {"--end", "1", "Sin(t)", "a.dbn"}, Folder()).exitCode, 0);
    EXPECT_EQ(RunProcess(ZEL_GEN_PATH, {"--end", "2", "Cos(t)", "b.dbn"}, Folder()).exitCode, 0);
    faulttest::WriteRampScheme(dir_.File("lab.skm"), "1", orbalis::FileFormat::Binary);
    // The copy is taken once all three files are written. From then on ExpectInputsKept compares
    // against it, and RemoveAllBut spares exactly the names it holds, so a new input file has to
    // be added to this list too.
    for (const std::string name : {"a.dbn", "b.dbn", "lab.skm"})
      inputs_[name] = ReadFileBytes(dir_.File(name));
  }

  std::string Folder() const { return dir_.path().string(); }
  std::string File(const std::string& name) const { return dir_.File(name); }
  const fs::path& path() const { return dir_.path(); }

  /// The inputs as they were, byte for byte, and nothing else beside them but `written`.
  void ExpectInputsKept(const std::string& written) const {
    // Names alone would not show an input that was emptied or rewritten in place, so the contents
    // are compared as well.
    for (const auto& [name, bytes] : inputs_)
      EXPECT_EQ(ReadFileBytes(dir_.File(name)), bytes) << name << " was written over";
    // Comparing whole sets catches both directions: a file the program should not have left, and
    // an expected one it failed to write. With "r.dbn" as `written` the folder must hold a.dbn,
    // b.dbn, lab.skm and r.dbn; with "" just the first three.
    std::set<std::string> expected;
    for (const auto& input : inputs_) expected.insert(input.first);
    if (!written.empty()) expected.insert(written);
    std::set<std::string> now = NamesIn(dir_.path());
    // Only one of the tests makes this link. Erasing a name that is not in the set does nothing,
    // so the same check serves folders with and without it, but it does not notice when the link
    // has gone.
    now.erase("link.dbn");
    EXPECT_EQ(now, expected);
  }

  /// Removes what a row wrote.
  void RemoveAllBut() const {
    // The link stays along with the inputs, since rows late in the table still write through it.
    // remove_all also takes a folder with its contents, should a program have made one.
    for (const std::string& name : NamesIn(dir_.path())) {
      if (!inputs_.contains(name) && name != "link.dbn") fs::remove_all(dir_.path() / name);
    }
  }

 private:
  testsupport::TempDir dir_;
  // File name to its bytes as first made; the keys double as the list of files that belong in the
  // folder.
  std::map<std::string, std::string> inputs_;
};

// ---- Empty values: every option and argument of the seven programs given "" (or "--name=").

struct EmptyValue {
  const char* row;
  // Used twice: as the key in ProgramPaths and as the name expected in the usage line.
  const char* program;
  Args args;
  // 0 when the run succeeds, 1 when the command line is accepted but the work is refused, 2 for a
  // usage error. With 2 the test also requires the usage line at the start of standard error.
  int exitCode;
  std::string problem;            ///< the end of standard error ("" for a run that succeeds)
  std::string written;            ///< the one file the run writes, "" for none
  std::string writtenStart = {};  ///< how that file begins
};

// Twenty spaces, which a file written with an empty remark begins with, right before its formula.
// The round brackets matter: with braces the string would hold two characters, code 20 and a
// space.
const std::string kUnsetRemark(20, ' ');
// What the generator says of its empty fields, as its window says it.
const std::string kEmptyFrequency =
    "Требуется числовое значение в поле \"Частота дискретизации\"\n";
// The line break belongs to the expected text, because the test matches the very end of standard
// error.
const std::string kEmptyStart = "Требуется числовое значение в поле \"Начальное время\"\n";
const std::string kEmptyEnd = "Требуется числовое значение в поле \"Конечное время\"\n";

// The table grows in up to three parts: the generator and orbalis-run, then vizor-calc, then the
// graphical programs where they are built. The rows run in this order in one shared folder, so
// none may count on a file that an earlier row wrote.
std::vector<EmptyValue> EmptyValues() {
  std::vector<EmptyValue> rows = {
      // An empty text is the text: the remark stays empty, the next argument is no value.
      {"remark",
       "zel-gen",
       {"--remark", "", "--", "Sin(t)", "r.dbn"},
       0,
       "",
       "r.dbn",
       kUnsetRemark + "Sin(t)"},
      {"remark=",
       "zel-gen",
       {"--remark=", "Sin(t)", "r.dbn"},
       0,
       "",
       "r.dbn",
       kUnsetRemark + "Sin(t)"},
      // Empty formulas and numbers reach the generator, which refuses them as its window does.
      {"formula", "zel-gen", {"", "r.dbn"}, 1, "Ошибка в формуле\n", ""},
      {"y", "zel-gen", {"--y", "", "t", "r.dbn"}, 1, "Ошибка в формуле\n", ""},
      {"y=", "zel-gen", {"--y=", "t", "r.dbn"}, 1, "Ошибка в формуле\n", ""},
      {"freq", "zel-gen", {"--freq", "", "t", "r.dbn"}, 1, kEmptyFrequency, ""},
      {"freq=", "zel-gen", {"--freq=", "t", "r.dbn"}, 1, kEmptyFrequency, ""},
      {"start", "zel-gen", {"--start", "", "t", "r.dbn"}, 1, kEmptyStart, ""},
      {"start=", "zel-gen", {"--start=", "t", "r.dbn"}, 1, kEmptyStart, ""},
      {"end", "zel-gen", {"--end", "", "t", "r.dbn"}, 1, kEmptyEnd, ""},
      {"end=", "zel-gen", {"--end=", "t", "r.dbn"}, 1, kEmptyEnd, ""},
      {"on-error",
       "zel-gen",
       {"--on-error", "", "t", "r.dbn"},
       2,
       "zel-gen: --on-error: нужно stop, skip или skip-all, а не \"\"\n",
       ""},
      {"output", "zel-gen", {"t", ""}, 2, "zel-gen: пустое имя выходного файла OUTPUT\n", ""},
      {"text=",
       "zel-gen",
       {"--text=", "t", "r.dxt"},
       2,
       "zel-gen: у параметра --text не бывает значения\n",
       ""},
      {"binary=",
       "zel-gen",
       {"--binary=", "t", "r.dbn"},
       2,
       "zel-gen: у параметра --binary не бывает значения\n",
       ""},

      {"step",
       "orbalis-run",
       {"--step", "", "lab.skm"},
       2,
       "orbalis-run: --step: нужно целое число нажатий, 1 или больше, а не \"\"\n",
       ""},
      {"step=",
       "orbalis-run",
       {"--step=", "lab.skm"},
       2,
       "orbalis-run: --step: нужно целое число нажатий, 1 или больше, а не \"\"\n",
       ""},
      {"scheme", "orbalis-run", {""}, 2, "orbalis-run: пустое имя файла схемы\n", ""},
      {"scheme after --yes",
       "orbalis-run",
       {"--yes", ""},
       2,
       "orbalis-run: пустое имя файла схемы\n",
       ""},
      {"yes=",
       "orbalis-run",
       {"--yes=", "lab.skm"},
       2,
       "orbalis-run: у параметра --yes не бывает значения\n",
       ""},
  };
  // Several rows end in the same message, whichever way the empty value was given: as a separate
  // argument, after "=", or last on the line.
  const std::string noResult = "vizor-calc: пустое имя выходного файла (-o OUTPUT)\n";
  const std::string noSignal = "vizor-calc: пустое имя файла сигнала\n";
  const std::string noTolerance = "vizor-calc: --tolerance: нужно число 0 или больше, а не \"\"\n";
  // If an empty output name were skipped, "-o", "", "a.dbn" would turn a.dbn into the output and
  // destroy it; the exit code and the check of the inputs both catch that. The row with a.DBN
  // expects the refusal to name a.dbn, not the spelling that was given.
  const std::vector<EmptyValue> measures = {
      // The input after an empty output name is an input, never the output.
      {"-o before one input", "vizor-calc", {"-o", "", "a.dbn"}, 2, noResult, ""},
      {"-o before two inputs",
       "vizor-calc",
       {"--difference", "-o", "", "a.dbn", "b.dbn"},
       2,
       noResult,
       ""},
      {"--output=", "vizor-calc", {"--output=", "a.dbn"}, 2, noResult, ""},
      {"--output= last", "vizor-calc", {"a.dbn", "--output="}, 2, noResult, ""},
      {"tolerance", "vizor-calc", {"--tolerance", "", "a.dbn", "b.dbn"}, 2, noTolerance, ""},
      {"tolerance=", "vizor-calc", {"--tolerance=", "a.dbn", "b.dbn"}, 2, noTolerance, ""},
      {"A", "vizor-calc", {""}, 2, noSignal, ""},
      {"A before B", "vizor-calc", {"", "b.dbn"}, 2, noSignal, ""},
      {"B", "vizor-calc", {"a.dbn", ""}, 2, noSignal, ""},
      {"sum=",
       "vizor-calc",
       {"--sum=", "-o", "s.dbn", "a.dbn", "b.dbn"},
       2,
       "vizor-calc: у параметра --sum не бывает значения\n",
       ""},
      // An output that is one of the inputs, by its name, another spelling or a link.
      {"output is A",
       "vizor-calc",
       {"-o", "a.dbn", "a.dbn"},
       2,
       "vizor-calc: выходной файл a.dbn совпадает с входным a.dbn\n",
       ""},
      {"output is A in capitals, written as a.dbn",
       "vizor-calc",
       {"-o", "a.DBN", "a.dbn"},
       2,
       "vizor-calc: выходной файл a.dbn совпадает с входным a.dbn\n",
       ""},
      {"output is B spelt otherwise",
       "vizor-calc",
       {"--sum", "-o", "./b.dbn", "a.dbn", "b.dbn"},
       2,
       "vizor-calc: выходной файл ./b.dbn совпадает с входным b.dbn\n",
       ""},
      {"output is a link to A",
       "vizor-calc",
       {"--difference", "-o", "link.dbn", "a.dbn", "b.dbn"},
       2,
       "vizor-calc: выходной файл link.dbn совпадает с входным a.dbn\n",
       ""},
  };
  rows.insert(rows.end(), measures.begin(), measures.end());
#ifdef VIZOR_RENDER_PATH
  const std::string noOutput = "vizor-render: пустое имя выходного файла (-o OUTPUT.png)\n";
  // The last three rows start window programs. An empty file name must end them with a usage
  // error, unlike a start with no arguments at all, which opens the window.
  const std::vector<EmptyValue> pictures = {
      // The input after an empty output name is an input, never the output.
      {"-o before two inputs", "vizor-render", {"-o", "", "a.dbn", "b.dbn"}, 2, noOutput, ""},
      {"-o before one input", "vizor-render", {"-o", "", "a.dbn"}, 2, noOutput, ""},
      {"--output", "vizor-render", {"--output", "", "a.dbn"}, 2, noOutput, ""},
      {"--output=", "vizor-render", {"--output=", "a.dbn"}, 2, noOutput, ""},
      {"--output= last", "vizor-render", {"a.dbn", "--output="}, 2, noOutput, ""},
      {"fit",
       "vizor-render",
       {"--fit", "", "-o", "x.png", "a.dbn"},
       2,
       "vizor-render: --fit: нужен номер места от 1 до 8, а не \"\"\n",
       ""},
      {"window",
       "vizor-render",
       {"--window", "", "-o", "x.png", "a.dbn"},
       2,
       "vizor-render: --window: нужны четыре числа L,T,R,B, а не \"\"\n",
       ""},
      {"file",
       "vizor-render",
       {"-o", "x.png", "a.dbn", ""},
       2,
       "vizor-render: пустое имя файла сигнала\n",
       ""},
      // An output that is one of the inputs, by its name, another spelling or a link.
      {"output is an input",
       "vizor-render",
       {"-o", "a.dbn", "a.dbn"},
       2,
       "vizor-render: выходной файл a.dbn совпадает с входным a.dbn\n",
       ""},
      {"output is an input spelt otherwise",
       "vizor-render",
       {"-o", "./b.dbn", "a.dbn", "b.dbn"},
       2,
       "vizor-render: выходной файл ./b.dbn совпадает с входным b.dbn\n",
       ""},
      {"output is a link to an input",
       "vizor-render",
       {"-o", "link.dbn", "a.dbn"},
       2,
       "vizor-render: выходной файл link.dbn совпадает с входным a.dbn\n",
       ""},

      {"workbench scheme", "orbalis", {""}, 2, "orbalis: пустое имя файла схемы\n", ""},
      {"generator description", "zel", {""}, 2, "zel: пустое имя файла описания\n", ""},
      {"oscilloscope file", "vizor", {"a.dbn", ""}, 2, "vizor: пустое имя файла сигнала\n", ""},
  };
  rows.insert(rows.end(), pictures.begin(), pictures.end());
#endif
  return rows;
}

// All rows share one folder. Each is run, judged by its exit code and messages, checked for damage
// to the inputs and for the start of its output, and then cleaned up after, so that a failing row
// does not spoil the next.
TEST(CommandLineFaults, AnEmptyValueIsTakenAndNoInputIsWrittenOver) {
  CommandLineFolder folder;
  // A relative target is looked up from the link's own folder, so this leads to the a.dbn beside
  // it. A program that wrote through the link would change a.dbn, which ExpectInputsKept then
  // reports.
  fs::create_symlink("a.dbn", folder.path() / "link.dbn");
  for (const EmptyValue& row : EmptyValues()) {
    SCOPED_TRACE(std::string(row.program) + " " + row.row);
    // A window that starts instead of refusing is stopped after a while.
    const ProcessOutcome end = RunProcess(ProgramPaths().at(row.program), row.args,
                                          {.folder = folder.Folder(), .secondsAllowed = 20});
    EXPECT_EQ(end.exitCode, row.exitCode) << end.errors;
    // An empty text is the end of any string, so ends_with would prove nothing for the rows that
    // succeed. They are held to printing no usage line instead; other messages are let through.
    if (row.problem.empty()) {
      EXPECT_EQ(end.errors.find("usage:"), std::string::npos) << end.errors;
    } else {
      EXPECT_TRUE(end.errors.ends_with(row.problem)) << end.errors;
    }
    // rfind from position 0 can match only at the very start. The space after the name keeps
    // programs apart: "usage: zel " does not match a line that begins "usage: zel-gen ".
    if (row.exitCode == 2) {
      EXPECT_EQ(end.errors.rfind(std::string("usage: ") + row.program + " ", 0), 0u) << end.errors;
    }
    // This has to come before RemoveAllBut, which would clear away the very files it looks for.
    folder.ExpectInputsKept(row.written);
    if (!row.written.empty()) {
      // Only the beginning is compared: for the remark rows 20 spaces and the 6 characters of
      // "Sin(t)", 26 in all. A shorter file gives a shorter piece and so fails.
      EXPECT_EQ(ReadFileBytes(folder.File(row.written)).substr(0, row.writtenStart.size()),
                row.writtenStart);
    }
    folder.RemoveAllBut();
  }
}

// ---- Usage errors in Russian: the usage line and the option names as they are.

struct UsageError {
  // Like EmptyValue this is a key of ProgramPaths and the name in the usage line. There is no exit
  // code here, as every row must end with 2.
  const char* program;
  Args args;
  std::string problem;  ///< the last line of standard error, after "NAME: "
};

// The texts leave out the program's name and the line break, which the test adds. Some rows pin
// the wording by number: one surplus argument gives "лишний аргумент: c", two give "лишние
// аргументы: c d". In the tolerance rows "-1" has to be read as the option's value, not as an
// unknown option.
std::vector<UsageError> UsageErrors() {
  std::vector<UsageError> rows = {
      {"zel-gen", {"t", "a.dbn", "c"}, "лишний аргумент: c"},
      {"zel-gen", {"a", "b", "c", "d"}, "лишние аргументы: c d"},
      {"zel-gen", {"--bogus", "t", "x.dbn"}, "неизвестный параметр --bogus"},
      {"zel-gen", {"-q", "t", "x.dbn"}, "неизвестный параметр -q"},
      {"zel-gen", {"t"}, "не задан аргумент OUTPUT"},
      {"zel-gen", {}, "не задан аргумент FORMULA"},
      {"zel-gen", {"t", "x.dbn", "--freq"}, "не задано значение параметра --freq"},
      {"zel-gen", {"--text", "--binary", "t", "x.dbn"}, "--text и --binary вместе"},
      {"zel-gen",
       {"--binary", "t", "x.dxt"},
       "расширение выходного файла задаёт другой формат: .dbn двоичный, .dxt текстовый"},
      {"zel-gen",
       {"--on-error", "x", "t", "x.dbn"},
       "--on-error: нужно stop, skip или skip-all, а не \"x\""},
      {"orbalis-run", {}, "не задан аргумент SCHEME"},
      {"orbalis-run",
       {"--step", "0", "lab.skm"},
       "--step: нужно целое число нажатий, 1 или больше, а не \"0\""},
      {"orbalis-run", {"--yes=1", "lab.skm"}, "у параметра --yes не бывает значения"},
      {"orbalis-run", {"lab.skm", "--step"}, "не задано значение параметра --step"},
      {"vizor-calc", {}, "не задан аргумент A"},
      {"vizor-calc", {"a.dbn", "b.dbn", "c"}, "лишний аргумент: c"},
      {"vizor-calc", {"--bogus", "a.dbn"}, "неизвестный параметр --bogus"},
      {"vizor-calc", {"a.dbn", "-o"}, "не задано значение параметра -o"},
      {"vizor-calc",
       {"--sum", "--phase", "-o", "x.dbn", "a.dbn", "b.dbn"},
       "--sum и --phase вместе"},
      {"vizor-calc",
       {"--sum", "--difference", "--phase", "-o", "x.dbn", "a.dbn", "b.dbn"},
       "--sum, --difference и --phase вместе"},
      {"vizor-calc",
       {"--sum", "-o", "x.dbn", "a.dbn"},
       "--sum, --difference и --phase: нужны два файла сигнала, A и B"},
      {"vizor-calc",
       {"--phase", "a.dbn", "b.dbn"},
       "--sum, --difference и --phase: нужен выходной файл (-o OUTPUT)"},
      {"vizor-calc",
       {"-o", "x.dbn", "a.dbn", "b.dbn"},
       "-o при двух файлах сигнала: нужен --sum, --difference или --phase"},
      {"vizor-calc",
       {"--tolerance", "0.1", "a.dbn"},
       "--tolerance: нужны два файла сигнала, A и B"},
      {"vizor-calc",
       {"--tolerance", "-1", "a.dbn", "b.dbn"},
       "--tolerance: нужно число 0 или больше, а не \"-1\""},
#ifdef VIZOR_RENDER_PATH
      {"vizor-render", {"a.dbn"}, "не задан выходной файл (-o OUTPUT.png)"},
      {"vizor-render",
       {"--fit", "9", "-o", "x.png"},
       "--fit: нужен номер места от 1 до 8, а не \"9\""},
      {"vizor-render",
       {"--window", "1,2,3", "-o", "x.png"},
       "--window: нужны четыре числа L,T,R,B, а не \"1,2,3\""},
      {"vizor-render", {"-o"}, "не задано значение параметра -o"},
      {"orbalis", {"a.skm", "b.skm"}, "лишний аргумент: b.skm"},
      {"zel", {"--x"}, "неизвестный параметр --x"},
      {"vizor", {"--help=1"}, "у параметра --help не бывает значения"},
#endif
  };
  return rows;
}

TEST(CommandLineFaults, UsageErrorsAreToldInRussian) {
  CommandLineFolder folder;
  for (const UsageError& row : UsageErrors()) {
    // These rows have no label of their own, so the trace prints the arguments themselves.
    SCOPED_TRACE(std::string(row.program) + " " + testing::PrintToString(row.args));
    const ProcessOutcome end = RunProcess(ProgramPaths().at(row.program), row.args,
                                          {.folder = folder.Folder(), .secondsAllowed = 20});
    EXPECT_EQ(end.exitCode, 2);
    EXPECT_EQ(end.errors.rfind(std::string("usage: ") + row.program + " ", 0), 0u) << end.errors;
    // The leading line break makes the message a line of its own below the usage text. For {"t"}
    // given to zel-gen, standard error must end with a new line reading "zel-gen: не задан
    // аргумент OUTPUT".
    EXPECT_TRUE(end.errors.ends_with("\n" + std::string(row.program) + ": " + row.problem + "\n"))
        << end.errors;
    // A usage error must leave no file at all. Nothing is cleaned between these rows, so a stray
    // file also fails the rows after it; the first one reported is the one to look at.
    folder.ExpectInputsKept("");
  }
}

// ---- Honest exit codes: a file not loaded whole is a failure, though the picture is drawn.

#ifdef VIZOR_RENDER_PATH
TEST(CommandLineFaults, ThePictureOfAFileNotLoadedWholeEndsInOne) {
  // Each bad file is given after the good a.dbn, so there is something to draw when the second
  // load fails. The run must then do both: write the picture and end with 1.
  CommandLineFolder folder;
  // Both bad files start from a real header, so that only their length is at fault. 150 bytes
  // leave 43 after a header of 107, ten samples and 3 bytes over; with the 105-byte header it is
  // 45, eleven samples and 1 byte over. Neither reading comes out whole.
  const std::string whole = ReadFileBytes(folder.File("a.dbn"));
  // Cut inside a sample (a size that is not 107 + 4k is read with the older 105-byte header).
  WriteFileBytes(folder.File("cut.dbn"), whole.substr(0, 150));
  // One sample more than a signal holds.
  std::string big = whole.substr(0, 107);
  // 4 bytes a sample for 1048576 samples, and 4 more for the one too many: 4194415 bytes with the
  // header. The added samples are all zero bytes.
  big.resize(107 + 4 * (std::size_t{1} << 20) + 4, '\0');
  WriteFileBytes(folder.File("big.dbn"), big);
  // The messages are compared with the whole of standard error, so one extra line fails the row.
  // missing.dbn is never created.
  const struct {
    const char* file;
    std::string message;
  } rows[] = {
      {"cut.dbn", "Какая то ошибка при чтении файла cut.dbn\n"},
      {"big.dbn",
       "Файл big.dbn содержит больше 1048576 отсчётов. Загружены только первые 1048576 "
       "отсчётов, остальные не загружены\n"},
      {"missing.dbn", "Файл missing.dbn не найден.\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const ProcessOutcome end =
        RunProcess(VIZOR_RENDER_PATH, {"-o", "p.png", "a.dbn", row.file}, folder.Folder());
    // 1 and not 2: the command line itself is in order, and only the loading fell short.
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_EQ(end.errors, row.message);
    // A PNG file opens with one byte that is not a letter, then "PNG", hence the three characters
    // from position 1.
    EXPECT_EQ(ReadFileBytes(folder.File("p.png")).substr(1, 3), "PNG") << "drawn all the same";
    // Otherwise the next row could pass on the picture left by this one.
    fs::remove(folder.File("p.png"));
  }
  // --fit of a slot that holds nothing is a failure too.
  const ProcessOutcome fit =
      RunProcess(VIZOR_RENDER_PATH, {"--fit", "3", "-o", "p.png", "a.dbn"}, folder.Folder());
  // Only one file is given, so slot 3 is empty although 3 is a valid number for --fit. That makes
  // it a failure of the run, with 1, not a usage error.
  EXPECT_EQ(fit.exitCode, 1) << fit.errors;
}
#endif

// ---- Closed standard descriptors: no message ever lands in a file the program writes.

std::vector<Writer> MessageWriters() {
  // Each entry needs both a message and an output file in the same run; the test stops if either
  // is empty. 2/t has no value at t = 0, and two different signals compared with tolerance 0
  // differ. For orbalis-run the target is not on the command line, so it is named here.
  std::vector<Writer> writers = {
      // Each says something on standard error while its file is open.
      {"zel-gen",
       ZEL_GEN_PATH,
       {"--on-error", "skip", "--end", "1", "--", "2/t", "o.dbn"},
       "o.dbn"},
      {"zel-gen text",
       ZEL_GEN_PATH,
       {"--on-error", "skip", "--end", "1", "--", "2/t", "o.dxt"},
       "o.dxt"},
      {"orbalis-run", ORBALIS_RUN_PATH, {"lab.skm"}, "lab-1.dbn"},
      {"vizor-calc",
       VIZOR_CALC_PATH,
       {"--tolerance", "0", "--difference", "-o", "d.dbn", "a.dbn", "b.dbn"},
       "d.dbn"},
  };
#ifdef VIZOR_RENDER_PATH
  // The absent second file brings the message, while a.dbn still gives a picture to write.
  writers.push_back(
      {"vizor-render", VIZOR_RENDER_PATH, {"-o", "o.png", "a.dbn", "missing.dbn"}, "o.png"});
#endif
  return writers;
}

// A run with all descriptors open sets the standard for exit code, messages and output; three more
// runs, each with one descriptor closed, must match it. This relies on the programs writing the
// same bytes every time.
TEST(CommandLineFaults, AClosedStandardDescriptorTakesNoPartInTheOutput) {
  CommandLineFolder folder;
  for (const Writer& writer : MessageWriters()) {
    SCOPED_TRACE(writer.name);
    const ProcessOutcome reference = RunProcess(writer.program, writer.args, folder.Folder());
    // A writer that says nothing could not show a message going astray, so the test stops here
    // instead of passing for no reason.
    ASSERT_FALSE(reference.errors.empty());
    const std::string expected = ReadFileBytes(folder.File(writer.target));
    ASSERT_FALSE(expected.empty());
    // A file left from the reference run would satisfy the comparison even if the next run wrote
    // nothing.
    fs::remove(folder.File(writer.target));
    // A newly opened file gets the lowest free descriptor. Started with 2 closed, a program could
    // have its output file opened as 2, and every message for standard error would land inside it.
    for (int closed = 0; closed <= 2; ++closed) {
      SCOPED_TRACE("descriptor " + std::to_string(closed) + " closed");
      const ProcessOutcome end = RunProcess(
          writer.program, writer.args, {.folder = folder.Folder(), .closedDescriptor = closed});
      // Compared with the reference and not with 0, because some of these runs fail on purpose:
      // vizor-render with a missing file ends with 1.
      EXPECT_EQ(end.exitCode, reference.exitCode) << end.errors;
      EXPECT_EQ(end.signal, 0);
      EXPECT_EQ(ReadFileBytes(folder.File(writer.target)), expected);
      // With descriptor 2 closed the messages have nowhere to arrive, so there is nothing to
      // compare.
      if (closed != 2) EXPECT_EQ(end.errors, reference.errors);
      fs::remove(folder.File(writer.target));
    }
  }
}

#ifdef WINDOW_PROBE_PLUGINS
// The windows, looked into by the probe: each starts with the closed descriptor on the null
// device and shows its window.
TEST(CommandLineFaults, AWindowStartedWithAClosedDescriptorHasItOnTheNullDevice) {
  CommandLineFolder folder;
  // These names are in ProgramPaths only when VIZOR_RENDER_PATH is defined, so a build that sets
  // WINDOW_PROBE_PLUGINS has to define that as well.
  for (const std::string program : {"orbalis", "zel", "vizor"}) {
    for (int closed = 0; closed <= 2; ++closed) {
      SCOPED_TRACE(program + ", descriptor " + std::to_string(closed) + " closed");
      const std::string log = folder.File("probe.txt");
      // The offscreen platform lets the windows run without a display. WINDOW_PROBE_PLUGINS is
      // joined to the text before it by the compiler, so it has to be a string literal.
      const ProcessOutcome end = RunProcess(
          ProgramPaths().at(program), {},
          {.folder = folder.Folder(),
           .environment = {"QT_QPA_PLATFORM=offscreen", "QT_PLUGIN_PATH=" WINDOW_PROBE_PLUGINS,
                           "QT_QPA_GENERIC_PLUGINS=windowprobe", "WINDOW_PROBE_LOG=" + log},
           .closedDescriptor = closed});
      const std::string seen = ReadFileBytes(log);
      EXPECT_EQ(end.exitCode, 0) << seen;
      EXPECT_NE(seen.find("\nwindow "), std::string::npos) << seen;
      // The descriptor must be held by the null device, not merely left closed, so that no file
      // opened later can receive its number.
      EXPECT_NE(seen.find("descriptor " + std::to_string(closed) + ": /dev/null"),
                std::string::npos)
          << seen;
      // The next run has to write its own log; an old one would let a window that never appeared
      // pass.
      fs::remove(log);
      folder.RemoveAllBut();
    }
  }
}
#endif

}  // namespace
