// Feeds arbitrary formula texts to the generator's translator: the syntax check, then, for what
// it accepts, the compilation and the evaluation at a few times, both by the translator itself
// and by the precompiled program, which must agree to the bit.

#include <cstdlib>
#include <cstring>

#include "zel/formula_program.h"
#include "zel/translator.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view formula(reinterpret_cast<const char*>(data), size);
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
