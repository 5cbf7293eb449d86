// The one command-line convention of the seven programs, through each program's own reading.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "apps/orbalis-run/run_options.h"
#include "apps/orbalis/orbalis_options.h"
#include "apps/vizor-calc/calc_options.h"
#include "apps/vizor-render/render_options.h"
#include "apps/vizor/vizor_options.h"
#include "apps/zel-gen/gen_options.h"
#include "apps/zel/zel_options.h"

namespace {

using Args = std::vector<std::string>;

// The tests that loop over the programs reach each parser only through read, so seven argument
// types fit one signature. The name must be exactly the word the program prints in its usage and
// version texts, since the expected strings are built from it.
struct Program {
  const char* name;
  // It has to parse as it stands: the usage-error check reuses it with one bad option added in
  // front.
  Args valid;  ///< a command line that runs
  std::function<suite::CommandLine(const Args&)> read;
};

std::vector<Program> Programs() {
  return {
      {"orbalis",
       {},
       [](const Args& a) {
         // The parsed values are dropped with this local; the loop checks only the returned
         // CommandLine, and other tests look at the values.
         orbalis::OrbalisArguments o;
         return orbalis::ParseOrbalisArguments(a, o);
       }},
      {"zel",
       {},
       [](const Args& a) {
         zel::ZelArguments o;
         return zel::ParseZelArguments(a, o);
       }},
      {"vizor",
       {},
       [](const Args& a) {
         vizor::VizorArguments o;
         return vizor::ParseVizorArguments(a, o);
       }},
      {"orbalis-run",
       {"lab.skm"},
       [](const Args& a) {
         orbalis::RunArguments o;
         return orbalis::ParseRunArguments(a, o);
       }},
      {"zel-gen",
       {"t", "x.dbn"},
       [](const Args& a) {
         zel::GenArguments o;
         return zel::ParseGenArguments(a, o);
       }},
      {"vizor-render",
       {"-o", "x.png"},
       [](const Args& a) {
         vizor::RenderOptions o;
         return vizor::ReadRenderOptions(a, o);
       }},
      {"vizor-calc",
       {"a.dbn"},
       [](const Args& a) {
         vizor::CalcOptions o;
         return vizor::ReadCalcOptions(a, o);
       }},
  };
}

TEST(CommandLine, HelpVersionAndUsageErrorsAreTheSameForEveryProgram) {
  for (const Program& program : Programs()) {
    const std::string usage = std::string("usage: ") + program.name;
    SCOPED_TRACE(program.name);

    const suite::CommandLine valid = program.read(program.valid);
    EXPECT_TRUE(valid.run);
    // Joining the two texts checks in one comparison that both are empty.
    EXPECT_EQ(valid.output + valid.errors, "");

    // The third line shows that help wins over an unknown option after it: the result is exit code
    // 0, not 2.
    for (const Args& help : {Args{"--help"}, Args{"-h"}, Args{"--help", "--no-such-option"}}) {
      const suite::CommandLine line = program.read(help);
      EXPECT_FALSE(line.run);
      EXPECT_EQ(line.exitCode, 0);
      // rfind with position 0 can match only at the start, so this is a prefix test. The trailing
      // space matters: without it "usage: zel" would also accept "usage: zel-gen".
      EXPECT_EQ(line.output.rfind(usage + " ", 0), 0u) << line.output;
      EXPECT_NE(line.output.find("--version"), std::string::npos);
      EXPECT_EQ(line.errors, "");
    }

    const suite::CommandLine version = program.read({"--version"});
    EXPECT_FALSE(version.run);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, std::string(program.name) + " " + suite::SuiteVersion() + "\n");

    // Starting from a line that runs leaves the added option as the only cause of refusal;
    // vizor-render, for example, gets "--no-such-option -o x.png".
    Args unknown = program.valid;
    unknown.insert(unknown.begin(), "--no-such-option");
    const suite::CommandLine bad = program.read(unknown);
    EXPECT_FALSE(bad.run);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.output, "");
    EXPECT_EQ(bad.errors.rfind(usage + " ", 0), 0u) << bad.errors;
    // The leading newline requires the message to begin a line of its own, after the usage text.
    EXPECT_NE(bad.errors.find(std::string("\n") + program.name + ": "), std::string::npos)
        << bad.errors;
    EXPECT_NE(bad.errors.find("--no-such-option"), std::string::npos) << bad.errors;
  }
}

TEST(CommandLine, ValuesFollowTheirOptionEvenWithALeadingMinus) {
  zel::GenArguments gen;
  // The first "--" is the value of --remark, as that option still awaits one. Only the second "--"
  // ends the options, which makes "-t" and "-x.dxt" plain arguments.
  ASSERT_TRUE(zel::ParseGenArguments({"--y", "-t", "--start=-1", "--remark", "--", "--on-error",
                                      "skip-all", "--", "-t", "-x.dxt"},
                                     gen)
                  .run);
  EXPECT_TRUE(gen.parameters.TwoVariables);
  EXPECT_EQ(gen.parameters.FormulaY, "-t");
  EXPECT_EQ(gen.parameters.StartText, "-1");
  EXPECT_EQ(gen.parameters.Remark, "--");
  EXPECT_EQ(gen.answer, zel::ErrorChoice::SkipAll);
  EXPECT_EQ(gen.parameters.FormulaX, "-t");
  EXPECT_EQ(gen.parameters.OutFileName, "-x.dxt");
  EXPECT_EQ(gen.parameters.layout, signalfile::Layout::Text);

  // Given twice, an option keeps its last value.
  vizor::RenderOptions render;
  // The three spellings, separate, with "=" and glued to -o, all write one field, so the last one,
  // "-oc.png", leaves c.png.
  ASSERT_TRUE(
      vizor::ReadRenderOptions(
          {"-o", "a.png", "--output=b.png", "-oc.png", "--fit", "1", "--fit=2", "-", "s"}, render)
          .run);
  EXPECT_EQ(render.output, "c.png");
  EXPECT_EQ(render.fitSlot, 2);
  // A lone "-" counts as a file argument, not as an option.
  EXPECT_EQ(render.files, (Args{"-", "s"}));

  orbalis::RunArguments run;
  ASSERT_TRUE(orbalis::ParseRunArguments({"--step", "3", "--yes", "--", "-lab.skm"}, run).run);
  EXPECT_EQ(run.steps, 3);
  EXPECT_TRUE(run.yes);
  EXPECT_EQ(run.scheme, "-lab.skm");
  // A count must be plain digits and at least 1. A lenient number reader would take "+3" or " 3",
  // or stop after the first digit of "1e3", so these texts pin down the strict reading.
  for (const char* count : {"0", "+3", "0x10", "1e3", " 3", ""}) {
    orbalis::RunArguments refused;
    EXPECT_EQ(orbalis::ParseRunArguments({"--step", count, "lab.skm"}, refused).exitCode, 2)
        << count;
  }
}

// vizor-calc's own rules on top of the convention: what needs B, what needs -o, the tolerance
// with either decimal separator.
struct CalcLine {
  Args args;
  int exitCode;  ///< -1: runs
};

TEST(CommandLine, VizorCalcReadsItsOperationsAndTolerance) {
  // Each row breaks or keeps one rule: two files need no operation, an operation needs both files
  // and -o, -o with two files needs an operation, and a tolerance needs a second file and a
  // non-negative number. Empty names and values are refused.
  const CalcLine lines[] = {
      {{"a.dbn"}, -1},
      {{"a.dbn", "b.dbn"}, -1},
      {{"--tolerance", "0,005", "a.dbn", "b.dbn"}, -1},
      {{"--tolerance=1e-3", "a.dbn", "b.dbn"}, -1},
      {{"--difference", "-o", "d.dbn", "a.dbn", "b.dbn"}, -1},
      {{"-o", "a.csv", "a.dbn"}, -1},
      {{}, 2},
      {{"a", "b", "c"}, 2},
      {{"--", "", "b"}, 2},
      {{"a.dbn", ""}, 2},
      {{"-o", "", "a.dbn"}, 2},
      {{"--output=", "a.dbn"}, 2},
      {{"--tolerance", "", "a", "b"}, 2},
      {{"--sum", "--phase", "-o", "x.dbn", "a", "b"}, 2},
      {{"--sum", "-o", "x.dbn", "a"}, 2},
      {{"--phase", "a", "b"}, 2},
      {{"-o", "x.dbn", "a", "b"}, 2},
      {{"--tolerance", "0.1", "a"}, 2},
      {{"--tolerance", "-1", "a", "b"}, 2},
      {{"--tolerance", "abc", "a", "b"}, 2},
      {{"--tolerance", "nan", "a", "b"}, 2},
  };
  for (const CalcLine& line : lines) {
    vizor::CalcOptions options;
    const suite::CommandLine read = vizor::ReadCalcOptions(line.args, options);
    // The joined arguments identify the failing row in the message.
    std::string shown;
    for (const std::string& arg : line.args) shown += arg + " ";
    // The marker -1 becomes an expected run of true, and 2 becomes false.
    EXPECT_EQ(read.run, line.exitCode < 0) << shown << read.errors;
    // Rows that run are left out because their -1 is a marker, not an exit code.
    if (line.exitCode >= 0) EXPECT_EQ(read.exitCode, line.exitCode) << shown;
  }
  vizor::CalcOptions options;
  ASSERT_TRUE(
      vizor::ReadCalcOptions({"--tolerance", "0,005", "--phase", "-o", "p.dbn", "x", "v"}, options)
          .run);
  // Exact equality is intended: "0,005" must give the same double as the literal 0.005.
  EXPECT_EQ(options.tolerance, 0.005);
  EXPECT_TRUE(options.hasTolerance);
  EXPECT_EQ(options.operation, vizor::CalcOperation::PhasePlane);
  EXPECT_EQ(options.output, "p.dbn");
  EXPECT_EQ(options.a, "x");
  EXPECT_EQ(options.b, "v");
}

}  // namespace
