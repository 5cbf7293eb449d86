// The one command-line convention of the six programs, through each program's own reading.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "apps/orbalis-run/run_options.h"
#include "apps/orbalis/orbalis_options.h"
#include "apps/vizor-render/render_options.h"
#include "apps/vizor/vizor_options.h"
#include "apps/zel-gen/gen_options.h"
#include "apps/zel/zel_options.h"

namespace {

using Args = std::vector<std::string>;

struct Program {
  const char* name;
  Args valid;  ///< a command line that runs
  std::function<suite::CommandLine(const Args&)> read;
};

std::vector<Program> Programs() {
  return {
      {"orbalis",
       {},
       [](const Args& a) {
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
  };
}

TEST(CommandLine, HelpVersionAndUsageErrorsAreTheSameForEveryProgram) {
  for (const Program& program : Programs()) {
    const std::string usage = std::string("usage: ") + program.name;
    SCOPED_TRACE(program.name);

    const suite::CommandLine valid = program.read(program.valid);
    EXPECT_TRUE(valid.run);
    EXPECT_EQ(valid.output + valid.errors, "");

    for (const Args& help : {Args{"--help"}, Args{"-h"}, Args{"--help", "--no-such-option"}}) {
      const suite::CommandLine line = program.read(help);
      EXPECT_FALSE(line.run);
      EXPECT_EQ(line.exitCode, 0);
      EXPECT_EQ(line.output.rfind(usage + " ", 0), 0u) << line.output;
      EXPECT_NE(line.output.find("--version"), std::string::npos);
      EXPECT_EQ(line.errors, "");
    }

    const suite::CommandLine version = program.read({"--version"});
    EXPECT_FALSE(version.run);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, std::string(program.name) + " " + suite::SuiteVersion() + "\n");

    Args unknown = program.valid;
    unknown.insert(unknown.begin(), "--no-such-option");
    const suite::CommandLine bad = program.read(unknown);
    EXPECT_FALSE(bad.run);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.output, "");
    EXPECT_EQ(bad.errors.rfind(usage + " ", 0), 0u) << bad.errors;
    EXPECT_NE(bad.errors.find(std::string("\n") + program.name + ": "), std::string::npos)
        << bad.errors;
    EXPECT_NE(bad.errors.find("--no-such-option"), std::string::npos) << bad.errors;
  }
}

TEST(CommandLine, ValuesFollowTheirOptionEvenWithALeadingMinus) {
  zel::GenArguments gen;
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
  ASSERT_TRUE(
      vizor::ReadRenderOptions(
          {"-o", "a.png", "--output=b.png", "-oc.png", "--fit", "1", "--fit=2", "-", "s"}, render)
          .run);
  EXPECT_EQ(render.output, "c.png");
  EXPECT_EQ(render.fitSlot, 2);
  EXPECT_EQ(render.files, (Args{"-", "s"}));

  orbalis::RunArguments run;
  ASSERT_TRUE(orbalis::ParseRunArguments({"--step", "3", "--yes", "--", "-lab.skm"}, run).run);
  EXPECT_EQ(run.steps, 3);
  EXPECT_TRUE(run.yes);
  EXPECT_EQ(run.scheme, "-lab.skm");
  for (const char* count : {"0", "+3", "0x10", "1e3", " 3", ""}) {
    orbalis::RunArguments refused;
    EXPECT_EQ(orbalis::ParseRunArguments({"--step", count, "lab.skm"}, refused).exitCode, 2)
        << count;
  }
}

}  // namespace
