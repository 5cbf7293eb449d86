// zel-gen: the generator's run without a window, for scripts and for checking. Every message the
// window would show goes to standard error; the error window's answer is fixed by --on-error.

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "signal/file_names.h"
#include "zel/generation_run.h"
#include "zel/translator.h"

namespace {

constexpr const char* kUsage =
    "usage: zel-gen [--text|--binary] [--y FORMULA] [--remark TEXT] [--freq TEXT] [--start TEXT]\n"
    "               [--end TEXT] [--on-error stop|skip|skip-all] [--] FORMULA OUTPUT\n";

constexpr const char* kContradictingLayout =
    "расширение выходного файла задаёт другой формат: .dbn двоичный, .dxt текстовый";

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

// The folder of this executable: the tables lie beside it, as beside the generator.
std::string OwnFolder(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(argv0, error);
  return self.parent_path().string();
}

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The layout the output's extension names: ".dxt" text, ".dbn" binary (either letter case),
// none for any other name.
std::optional<signalfile::Layout> LayoutOfName(std::string_view path) {
  const std::string_view bare = signalfile::BareName(path);
  const std::size_t dot = bare.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string extension(bare.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "dxt") return signalfile::Layout::Text;
  if (extension == "dbn") return signalfile::Layout::Binary;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  zel::GenerationParameters parameters;
  zel::ErrorChoice answer = zel::ErrorChoice::Finish;
  std::string positional[2];
  int positionalCount = 0;
  bool optionsEnded = false;
  std::optional<signalfile::Layout> asked;  // --text or --binary

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
      if (arg == "--") {
        optionsEnded = true;
        continue;
      }
      if (arg == "--text" || arg == "--binary") {
        const auto layout = arg == "--text" ? signalfile::Layout::Text : signalfile::Layout::Binary;
        if (asked && *asked != layout) return Usage();
        asked = layout;
        continue;
      }
      if (i + 1 >= argc) return Usage();
      const std::string value = argv[++i];
      if (arg == "--y") {
        parameters.TwoVariables = true;
        parameters.FormulaY = value;
      } else if (arg == "--remark") {
        parameters.Remark = value;
      } else if (arg == "--freq") {
        parameters.FrequencyText = value;
      } else if (arg == "--start") {
        parameters.StartText = value;
      } else if (arg == "--end") {
        parameters.EndText = value;
      } else if (arg == "--on-error") {
        if (value == "stop")
          answer = zel::ErrorChoice::Finish;
        else if (value == "skip")
          answer = zel::ErrorChoice::Skip;
        else if (value == "skip-all")
          answer = zel::ErrorChoice::SkipAll;
        else
          return Usage();
      } else {
        return Usage();
      }
      continue;
    }
    if (positionalCount == 2) return Usage();
    positional[positionalCount++] = std::string(arg);
  }
  if (positionalCount != 2) return Usage();
  parameters.FormulaX = positional[0];
  parameters.OutFileName = positional[1];
  // The layout follows the output's extension unless a flag says; a flag that contradicts it
  // would write a file that the other programs read in the other layout.
  const std::optional<signalfile::Layout> named = LayoutOfName(parameters.OutFileName);
  if (asked && named && *asked != *named) {
    std::fprintf(stderr, "zel-gen: %s\n", kContradictingLayout);
    return Usage();
  }
  parameters.layout = asked.value_or(named.value_or(signalfile::Layout::Binary));

  zel::Translator translator(OwnFolder(argv[0]));
  zel::ErrorHandlingState errorState;
  ConsoleObserver observer(answer);
  const zel::RunResult result = zel::RunGeneration(parameters, translator, errorState, observer);
  return result.outcome == zel::RunOutcome::Completed ? 0 : 1;
}
