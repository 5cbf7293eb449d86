// zel-gen: the generator's run without a window, for scripts and for checking. Every message the
// window would show goes to standard error; the error window's answer is fixed by --on-error.

#include <cstdio>
#include <new>
#include <string>

#include "apps/command_line/command_line.h"
#include "apps/zel-gen/gen_options.h"
#include "signal/out_of_memory.h"
#include "signal/platform_file.h"
#include "zel/core/generation_run.h"
#include "zel/core/installed_data.h"
#include "zel/core/translator.h"

namespace {

class ConsoleObserver : public zel::GenerationObserver {
 public:
  explicit ConsoleObserver(zel::ErrorChoice answer) : answer_(answer) {}

  void ShowMessage(const std::string& text) override { Print(text); }
  void SetProgressRange(int, int) override {}
  void SetProgressValue(int) override {}
  void SetProgressVisible(bool) override {}
  void SetWritingNotice(bool) override {}
  zel::ErrorChoice AskFailedPoint(const std::string& message) override {
    Print(message);
    return answer_;
  }

 private:
  static void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }

  zel::ErrorChoice answer_;
};

// The folder of this executable: the tables lie beside it, as beside the generator, or in the
// suite's installed data folder.
std::string OwnFolder(const char* argv0) { return signalfile::platform::ProgramFolder(argv0); }

}  // namespace

int main(int argc, char** argv) try {
  signalfile::platform::OpenStandardDescriptors();
  const signalfile::platform::ConsoleProgram console(argc, argv);
  zel::GenArguments arguments;
  const suite::CommandLine line = zel::ParseGenArguments(suite::ArgumentsOf(argc, argv), arguments);
  if (!line.run) return suite::Finish(line);

  zel::Translator translator(OwnFolder(argv[0]), zel::InstalledDataFolder(OwnFolder(argv[0])));
  zel::ErrorHandlingState errorState;
  ConsoleObserver observer(arguments.answer);
  const zel::RunResult result =
      zel::RunGeneration(arguments.parameters, translator, errorState, observer);
  return result.outcome == zel::RunOutcome::Completed ? 0 : 1;
}
// Every operation catches a lack of memory itself; this ends anything else that runs out.
catch (const std::bad_alloc&) {
  std::fprintf(stderr, "%s: %s\n", "zel-gen", signalfile::kOutOfMemory);
  return 1;
}
