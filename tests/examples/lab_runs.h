#pragma once
// Running the ready labs as a user runs them, for the lab tests: a lab folder copied out of
// examples/, the programs started in a folder through the shell as the READMEs say, the signal
// files read back.

#include <filesystem>
#include <string>
#include <vector>

namespace labtest {

std::string Quoted(const std::string& text);
/// The text with every decimal comma made a point.
std::string Point(std::string text);

/// Runs `program` with `arguments` (shell words) in `folder`, with the environment assignments
/// `environment` besides LC_ALL=C; its standard error is appended to stderr.txt there. The exit
/// status, or -1 when it did not exit.
int RunIn(const std::filesystem::path& folder, const std::string& program,
          const std::string& arguments, const std::string& environment = "");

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

/// Writes a font configuration into `folder` that offers the fonts of fonts-dejavu-core only, as
/// the suite's package list installs them, and returns the environment assignment that makes a
/// program use it: the README pictures are drawn with those fonts whatever else is installed.
std::string OnlyTheSuitesFonts(const std::filesystem::path& folder);

}  // namespace labtest
