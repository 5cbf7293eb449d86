// The generation run against disk faults: a missing folder and a full disk are reported with
// the path, and an earlier file survives a header or a block that cannot be written.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "tests/support/process.h"
#include "tests/support/recording_sink.h"
#include "tests/support/temp_dir.h"
#include "zel/core/generation_run.h"
#include "zel/core/translator.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// The run's outcome and its messages, each ending in a line break; failed points are skipped.
std::string Generate(const GenerationParameters& parameters) {
  Translator translator(ZEL_TABLE_DIR);
  ErrorHandlingState errors;
  testsupport::RecordingObserver observer;
  observer.unanswered = ErrorChoice::Skip;
  const RunResult result = RunGeneration(parameters, translator, errors, observer);
  std::string text = std::to_string(static_cast<int>(result.outcome)) + "|";
  for (const std::string& message : observer.messages) text += message + "\n";
  return text;
}

const std::string kFailed = std::to_string(static_cast<int>(RunOutcome::Failed)) + "|";

TEST(GeneratorFaults, AMissingFolderIsReportedWithThePath) {
  testsupport::TempDir dir;
  GenerationParameters parameters;
  parameters.OutFileName = dir.File("gone/sine.dbn");
  EXPECT_EQ(Generate(parameters), kFailed + "Не удалось создать файл " + parameters.OutFileName +
                                      ": папка не найдена.\n");
}

TEST(GeneratorFaults, AFullDiskKeepsTheEarlierFile) {
  testsupport::TempDir dir;
  GenerationParameters parameters;
  parameters.OutFileName = dir.File("sine.dbn");
  const std::string earlier(3000, 'e');
  WriteFileBytes(parameters.OutFileName, earlier);
  const std::string full =
      "Не удалось записать файл " + parameters.OutFileName + ": нет места на диске.\n";

  const std::string header =
      testsupport::RunInChild({.fileSizeLimit = 60}, [&] { return Generate(parameters); });
  EXPECT_EQ(header, kFailed + "Не удалось создать файл " + parameters.OutFileName +
                        ": нет места на диске.\n");
  EXPECT_EQ(ReadFileBytes(parameters.OutFileName), earlier);

  parameters.FrequencyText = "10000";
  parameters.EndText = "5";
  constexpr std::uint64_t kLimit = 107 + 16383 * 4 + 6;
  const std::string blocks =
      testsupport::RunInChild({.fileSizeLimit = kLimit}, [&] { return Generate(parameters); });
  EXPECT_EQ(blocks, kFailed + full);
  EXPECT_EQ(ReadFileBytes(parameters.OutFileName), earlier) << "a failed run replaces nothing";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "no stray file";
}

}  // namespace
}  // namespace zel
