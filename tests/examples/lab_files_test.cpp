// The committed lab files against lab_files run again: every scheme, description and signal file
// of examples/ must be exactly what the project's own writers make of the lab definitions, and
// nothing else may lie there beside the READMEs and their pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
  }
  return files;
}

// The READMEs and their pictures (drawn by vizor-render, compared in labs_test.cpp) are not
// lab_files' work.
bool Written(const std::string& relative) {
  const fs::path path(relative);
  return path.filename() != "README.md" && path.extension() != ".png" &&
         path.filename() != "CMakeLists.txt";
}

TEST(LabFiles, CommittedFilesAreThoseTheGeneratorWrites) {
  testsupport::TempDir out;
  const testsupport::ProcessOutcome run =
      testsupport::RunProcess(LAB_FILES_PATH, {ZEL_TABLE_DIR, out.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const std::set<std::string> generated = FilesUnder(out.path());
  EXPECT_FALSE(generated.empty());
  for (const std::string& file : generated) {
    EXPECT_EQ(testsupport::ReadFileBytes((out.path() / file).string()),
              testsupport::ReadFileBytes((fs::path(EXAMPLES_DIR) / file).string()))
        << "examples/" << file << " differs from what lab_files writes";
  }
  for (const std::string& file : FilesUnder(EXAMPLES_DIR)) {
    if (Written(file))
      EXPECT_TRUE(generated.count(file)) << "examples/" << file << " is not written";
  }
}

}  // namespace
