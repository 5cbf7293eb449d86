#pragma once
// Running the ready labs as a user runs them, for the lab tests: a lab folder copied out of
// examples/, the programs started in a folder with the arguments the READMEs give, the signal
// files read back.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace labtest {

/// The text with every decimal comma made a point.
std::string Point(std::string text);

/// Runs `program` with `arguments` in `folder`, in the C locale and with the variables of
/// `environment` ("NAME=value") besides: its exit code (-1 when it did not exit) and its
/// standard error.
testsupport::ProcessOutcome RunIn(const std::filesystem::path& folder, const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& environment = {});

/// Copies the files of examples/`lab` into `to`.
void CopyLab(const std::string& lab, const std::filesystem::path& to);

/// A binary signal file: frequency, start time and samples.
struct Signal {
  bool read = false;
  int freq = 0;
  float startTime = 0;
  std::vector<float> values;  ///< the pairs of a two-variable file one after the other
};
Signal ReadSignal(const std::string& path);

/// The run parameters of a scheme file, as numbers.
struct Times {
  bool read = false;
  double end = 0;
  double step = 0;
  double display = 0;
};
Times SchemeTimes(const std::string& path);

/// Where fonts come from fontconfig (Linux), writes a font configuration into `folder` that
/// offers the fonts of fonts-dejavu-core only, as the suite's package list installs them, and
/// returns the variable that makes a program use it: the README pictures are drawn with those
/// fonts whatever else is installed. On Windows the programs draw with the system's fonts, and
/// nothing is written or returned.
std::vector<std::string> OnlyTheSuitesFonts(const std::filesystem::path& folder);

}  // namespace labtest
