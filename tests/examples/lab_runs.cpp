/*
 * Gives the lab tests plain functions to copy a lab, start programs on it and read back what they
 * wrote. The usual order is CopyLab, RunIn, then ReadSignal on the resulting files. Both readers
 * report unusable content through a `read` flag left false, so callers check it before the
 * numbers.
 */
#include "tests/examples/lab_runs.h"

#include <cstring>

#include "orbalis/core/scheme_files.h"
#include "tests/support/temp_dir.h"

namespace labtest {

namespace fs = std::filesystem;

std::string Point(std::string text) {
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  return text;
}

testsupport::ProcessOutcome RunIn(const fs::path& folder, const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& environment) {
  std::vector<std::string> variables = {"LC_ALL=C"};
  variables.insert(variables.end(), environment.begin(), environment.end());
  return testsupport::RunProcess(program, arguments, folder.string(), variables);
}

void CopyLab(const std::string& lab, const fs::path& to) {
  // Without an overwrite option copy_file throws when the target exists, so `to` must hold no file
  // of the same name.
  for (const auto& entry : fs::directory_iterator(fs::path(EXAMPLES_DIR) / lab))
    fs::copy_file(entry.path(), to / entry.path().filename());
}

Signal ReadSignal(const std::string& path) {
  const std::string bytes = testsupport::ReadFileBytes(path);
  Signal signal;
  // A 107-byte header precedes the 4-byte samples: 511 bytes give (511 - 107) / 4 = 101 samples.
  if (bytes.size() < 107 || (bytes.size() - 107) % 4 != 0) return signal;
  signal.read = true;
  // Low byte first: bytes 44 and 1 give 44 + 256 = 300.
  signal.freq =
      static_cast<unsigned char>(bytes[100]) | (static_cast<signed char>(bytes[101]) << 8);
  std::memcpy(&signal.startTime, bytes.data() + 103, 4);
  signal.values.resize((bytes.size() - 107) / 4);
  std::memcpy(signal.values.data(), bytes.data() + 107, signal.values.size() * 4);
  return signal;
}

Times SchemeTimes(const std::string& path) {
  const orbalis::SchemeFileContents contents =
      orbalis::ReadSchemeBytes(testsupport::ReadFileBytes(path));
  Times times;
  if (contents.status != orbalis::SchemeFileContents::Status::Read) return times;
  times.read = true;
  // In the C locale std::stod stops at a comma and would read "0,01" as 0, hence Point.
  times.end = std::stod(Point(contents.scheme.Parameters.TEnd));
  times.step = std::stod(Point(contents.scheme.Parameters.ComputeStep));
  times.display = std::stod(Point(contents.scheme.Parameters.DisplayStep));
  return times;
}

std::vector<std::string> OnlyTheSuitesFonts([[maybe_unused]] const fs::path& folder) {
#ifdef _WIN32
  return {};
#else
  const fs::path file = folder / "fonts.conf";
  testsupport::WriteFileBytes(
      file.string(),
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
      "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n  <cachedir>" +
          (folder / "font-cache").string() +
          "</cachedir>\n"
          "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n");
  // The variable names a file inside `folder`, which must therefore outlast the programs started
  // with it.
  return {"FONTCONFIG_FILE=" + file.string()};
#endif
}

}  // namespace labtest
