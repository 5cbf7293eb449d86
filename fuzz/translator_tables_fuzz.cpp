// Feeds arbitrary bytes as the generator's two translation tables ("syntax.dat" the first 81,
// "semantic.dat" the rest): whatever they hold, reading them, the syntax check, the compilation
// and the evaluation of a few formulas must end, with one message for every refusal.

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "zel/core/formula_program.h"
#include "zel/core/translator.h"

namespace {

struct CountingSink : zel::MessageSink {
  int messages = 0;
  void ShowMessage(const std::string& text) override {
    if (text.empty()) std::abort();
    ++messages;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    std::string path = fuzzsupport::ScratchPath("tables");
    ::mkdir(path.c_str(), 0700);
    return path;
  }();
  const std::size_t syntax = size < zel::kSyntaxTableSize ? size : zel::kSyntaxTableSize;
  fuzzsupport::WriteScratch(folder + "/syntax.dat", data, syntax);
  fuzzsupport::WriteScratch(folder + "/semantic.dat", data + syntax, size - syntax);
  zel::Translator translator(folder);
  const bool semanticRead = translator.LoadSemanticTable().empty();
  if (semanticRead != (size - syntax >= zel::kSemanticTableSize)) std::abort();
  for (const char* formula : {"t", "Cos(t)+Sin(2*t)", "-(t*2-1)/(t+3)", "Ln(Tg(t))*PI-E", "((t))",
                              "2/t", "t+", "Sin(t)Cos(t)", "1.5.5*-t"}) {
    CountingSink sink;
    const bool accepted = translator.CheckSyntax(formula, sink);
    if (sink.messages != (accepted ? 0 : 1)) std::abort();
    if (!accepted || !semanticRead) continue;
    const std::string form = translator.Compile(formula);
    const zel::FormulaProgram program(translator, form);
    for (const float t : {0.0f, 1.0f, -2.5f}) {
      const zel::Evaluation direct = translator.Evaluate(form, t);
      const zel::Evaluation compiled = program.Evaluate(t);
      if (direct.ok != compiled.ok || (!direct.ok && direct.message.empty())) std::abort();
    }
  }
  return 0;
}
