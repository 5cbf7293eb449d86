// Feeds arbitrary formula texts to the generator's translator: the syntax check, then, for what
// it accepts, the compilation and the evaluation at a few times, both by the translator itself
// and by the precompiled program, which must agree to the bit. Then the generation run itself,
// with its frequency, start and end texts and one or two formulas cut from the input at line
// feeds, and the error window's answers taken from the input's bytes.

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_input_file.h"
#include "zel/core/formula_program.h"
#include "zel/core/generation_run.h"
#include "zel/core/translator.h"

namespace {

struct CountingSink : zel::MessageSink {
  int messages = 0;
  void ShowMessage(const std::string& text) override {
    if (text.empty()) std::abort();
    ++messages;
  }
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

zel::Translator& TheTranslator() {
  static zel::Translator translator = [] {
    zel::Translator t(FUZZ_ZEL_TABLE_DIR);
    if (!t.LoadSyntaxTable().empty() || !t.LoadSemanticTable().empty()) std::abort();
    return t;
  }();
  return translator;
}

struct CheckingObserver : zel::GenerationObserver {
  std::string_view answers;
  int messages = 0;
  int lastProgress = 0;
  void ShowMessage(const std::string& text) override {
    if (text.empty()) std::abort();
    ++messages;
  }
  void SetProgressRange(int minimum, int maximum) override {
    if (minimum > maximum) std::abort();
  }
  void SetProgressValue(int value) override {
    if (value < lastProgress) std::abort();
    lastProgress = value;
  }
  void SetProgressVisible(bool) override {}
  void SetWritingNotice(bool) override {}
  zel::ErrorChoice AskFailedPoint(const std::string& message) override {
    if (message.empty()) std::abort();
    if (answers.empty()) return zel::ErrorChoice::Finish;
    const char c = answers.front();
    answers.remove_prefix(1);
    return static_cast<zel::ErrorChoice>(static_cast<unsigned char>(c) % 4);
  }
};

// The part of `text` up to the next line feed, taken off the front.
std::string_view Field(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view field = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return field;
}

void Generate(std::string_view input) {
  zel::GenerationParameters parameters;
  parameters.FrequencyText = Field(input);
  parameters.StartText = Field(input);
  parameters.EndText = Field(input);
  parameters.FormulaX = Field(input);
  parameters.TwoVariables = !input.empty() && input.front() == 'Y';
  parameters.FormulaY = Field(input);
  parameters.layout = input.size() % 2 == 0 ? signalfile::Layout::Binary : signalfile::Layout::Text;
  // Runs of more than a few thousand samples only take time. The fields are read as the run
  // reads them.
  const double span = zel::ReadTimeField(parameters.EndText, zel::kEndField).value -
                      zel::ReadTimeField(parameters.StartText, zel::kStartField).value;
  if (!(std::fabs(span * zel::ReadFrequencyField(parameters.FrequencyText).value) < 5000)) return;
  static const std::string path = fuzzsupport::ScratchPath("generated.dbn");
  parameters.OutFileName = path;
  CheckingObserver observer;
  observer.answers = input;
  zel::ErrorHandlingState errorState;
  const zel::RunResult result =
      zel::RunGeneration(parameters, TheTranslator(), errorState, observer);
  if (result.samples < 0 || result.samples > 5002) std::abort();
  if (result.outcome == zel::RunOutcome::Completed && observer.messages != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view formula(reinterpret_cast<const char*>(data), size);
  Generate(formula);
  zel::Translator& translator = TheTranslator();
  CountingSink sink;
  if (!translator.CheckSyntax(formula, sink)) {
    if (sink.messages != 1) std::abort();
    return 0;
  }
  if (sink.messages != 0) std::abort();
  const std::string form = translator.Compile(formula);
  const zel::FormulaProgram program(translator, form);
  for (const float t : {0.0f, 0.5f, -1.0f, 1e-3f, 100.0f, 3.4e38f}) {
    const zel::Evaluation direct = translator.Evaluate(form, t);
    const zel::Evaluation compiled = program.Evaluate(t);
    if (direct.ok != compiled.ok || direct.message != compiled.message) std::abort();
    if (!SameBits(direct.value, compiled.value)) std::abort();
  }
  return 0;
}
