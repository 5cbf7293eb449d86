// vizor-calc: the oscilloscope's measures without a window, for teachers who check a batch of
// runs. Loads A (and B) as the oscilloscope loads them, prints their statistics as key=value
// lines ("." as the point, "nan" where there is no value), with B also the statistics of A - B
// and its largest magnitude; writes the sum, the difference, the phase plane or A itself to a
// file; ends with status 1 when |A - B| goes beyond --tolerance or anything failed.

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "apps/command_line/command_line.h"
#include "apps/vizor-calc/calc_options.h"
#include "signal/number_text.h"
#include "signal/out_of_memory.h"
#include "signal/platform_file.h"
#include "signal/system_number_format.h"
#include "vizor/measure/combine.h"
#include "vizor/measure/statistics.h"
#include "vizor/store/load_signal_file.h"
#include "vizor/store/save_signal.h"
#include "vizor/store/tfield.h"

namespace {

// Messages to standard error; whether any came, so that no fault ends as success.
class StderrErrors : public vizor::ErrorDialog {
 public:
  void ShowError(const std::string& message) override {
    std::fprintf(stderr, "%s\n", message.c_str());
    shown = true;
  }
  bool shown = false;
};

void Line(const std::string& key, const std::string& value) {
  std::printf("%s=%s\n", key.c_str(), value.c_str());
}

void Number(const std::string& key, double value) {
  Line(key, signalfile::RoundTripNumberText(value));
}

void Coordinate(const std::string& prefix, const vizor::CoordinateStatistics& c, bool times) {
  Number(prefix + "min", c.Min.Value);
  if (times)
    Number(prefix + "min_t", c.Min.Time);
  else
    Line(prefix + "min_index", std::to_string(c.Min.Index));
  Number(prefix + "max", c.Max.Value);
  if (times)
    Number(prefix + "max_t", c.Max.Time);
  else
    Line(prefix + "max_index", std::to_string(c.Max.Index));
  Number(prefix + "mean", c.Mean);
  Number(prefix + "rms", c.Rms);
}

void PrintStatistics(const std::string& name, const vizor::SignalStatistics& s) {
  Line(name + ".type", s.TwoVariable ? "f(x,y)" : "x(t)");
  Line(name + ".samples", std::to_string(s.Count));
  Line(name + ".not_numbers", std::to_string(s.Count - s.Used));
  if (s.TwoVariable) {
    Coordinate(name + ".x.", s.X, false);
    Coordinate(name + ".y.", s.Y, false);
    return;
  }
  Coordinate(name + ".", s.Y, true);
  Line(name + ".crossings", std::to_string(s.Crossings));
  Number(name + ".period", s.Period);
  Number(name + ".frequency", s.Frequency);
  Line(name + ".peaks", std::to_string(s.Peaks));
  Number(name + ".peak_ratio", s.PeakRatio);
}

std::unique_ptr<vizor::TFunction> Load(const std::string& path, StderrErrors& errors) {
  auto function = std::make_unique<vizor::TFunction>();
  if (!vizor::LoadSignalFile(*function, path, nullptr, errors)) return nullptr;
  return function;
}

vizor::Combination CombinationOf(vizor::CalcOperation operation) {
  switch (operation) {
    case vizor::CalcOperation::Sum:
      return vizor::Combination::Sum;
    case vizor::CalcOperation::PhasePlane:
      return vizor::Combination::PhasePlane;
    default:
      break;
  }
  return vizor::Combination::Difference;
}

}  // namespace

int main(int argc, char** argv) try {
  signalfile::platform::OpenStandardDescriptors();
  // The arguments in UTF-8 on every system (on Windows from the UTF-16 command line).
  const signalfile::platform::ConsoleProgram console(argc, argv);
  vizor::CalcOptions options;
  const suite::CommandLine line = vizor::ReadCalcOptions(suite::ArgumentsOf(argc, argv), options);
  if (!line.run) return suite::Finish(line);
  // "R.DBN" is written as "R.dbn", which the oscilloscope reads as binary.
  options.output = vizor::SignalSavePath(options.output);
  // The result never takes the place of a file it is made from.
  if (!options.output.empty()) {
    std::vector<std::string> inputs{options.a};
    if (!options.b.empty()) inputs.push_back(options.b);
    const suite::CommandLine apart =
        suite::RefuseOutputAmongInputs("vizor-calc", vizor::kCalcUsage, options.output, inputs);
    if (!apart.run) return suite::Finish(apart);
  }

  StderrErrors errors;
  bool failed = false;
  const std::unique_ptr<vizor::TFunction> a = Load(options.a, errors);
  const std::unique_ptr<vizor::TFunction> b = options.b.empty() ? nullptr : Load(options.b, errors);
  // A sample that could not be read is a fault of the file, reported above.
  failed = errors.shown;
  if (a == nullptr || (!options.b.empty() && b == nullptr)) return 1;
  const std::string nameA = vizor::DisplayName(*a, vizor::LegendText(*a, options.a), 1);
  Line("a.file", options.a);
  Line("a.name", nameA);
  PrintStatistics("a", vizor::Statistics(*a));

  std::unique_ptr<vizor::TFunction> result;
  if (b != nullptr) {
    const std::string nameB = vizor::DisplayName(*b, vizor::LegendText(*b, options.b), 2);
    Line("b.file", options.b);
    Line("b.name", nameB);
    PrintStatistics("b", vizor::Statistics(*b));
    // The comparison of A with B: their difference, whatever is written.
    vizor::CombineResult difference =
        vizor::Combine(vizor::Combination::Difference, *a, 1, nameA, *b, 2, nameB);
    if (difference.function == nullptr) {
      std::fprintf(stderr, "%s\n", difference.refusal.c_str());
      failed = true;
    } else {
      const vizor::SignalStatistics d = vizor::Statistics(*difference.function);
      PrintStatistics("difference", d);
      const bool beyondMin = std::abs(d.Y.Min.Value) > std::abs(d.Y.Max.Value);
      const vizor::Extreme& largest = beyondMin ? d.Y.Min : d.Y.Max;
      Number("difference.max_abs", std::abs(largest.Value));
      Number("difference.max_abs_t", largest.Time);
      if (options.hasTolerance) {
        const bool unknown = d.Used < d.Count || d.Used == 0;
        const bool beyond = !(std::abs(largest.Value) <= options.tolerance);
        Line("difference.within_tolerance", beyond || unknown ? "no" : "yes");
        if (unknown) {
          std::fprintf(stderr, "vizor-calc: %d of %d samples of A - B are not numbers\n",
                       static_cast<int>(d.Count - d.Used), static_cast<int>(d.Count));
        } else if (beyond) {
          std::fprintf(stderr, "vizor-calc: the largest |A - B| = %s is beyond the tolerance %s\n",
                       signalfile::RoundTripNumberText(std::abs(largest.Value)).c_str(),
                       signalfile::RoundTripNumberText(options.tolerance).c_str());
        }
        failed = failed || beyond || unknown;
      }
      if (options.operation == vizor::CalcOperation::Difference)
        result = std::move(difference.function);
    }
    if (options.operation == vizor::CalcOperation::Sum ||
        options.operation == vizor::CalcOperation::PhasePlane) {
      vizor::CombineResult made =
          vizor::Combine(CombinationOf(options.operation), *a, 1, nameA, *b, 2, nameB);
      if (made.function == nullptr) {
        std::fprintf(stderr, "%s\n", made.refusal.c_str());
        failed = true;
      }
      result = std::move(made.function);
    }
  }

  if (!options.output.empty()) {
    const vizor::TFunction* written =
        options.operation == vizor::CalcOperation::None ? a.get() : result.get();
    if (written != nullptr) {
      const std::string name =
          written == a.get() ? nameA : std::string(signalfile::Trim(written->Remark));
      const signalfile::IoResult saved = vizor::SaveSignal(
          *written, options.output, signalfile::SystemDecimalSeparator('.'), name);
      if (saved) {
        Line("result.file", options.output);
        Line("result.samples", std::to_string(written->Count()));
      } else {
        std::fprintf(stderr, "%s\n", saved.message.c_str());
        failed = true;
      }
    }
  }
  return failed ? 1 : 0;
}
// Every operation catches a lack of memory itself; this ends anything else that runs out.
catch (const std::bad_alloc&) {
  std::fprintf(stderr, "%s: %s\n", "vizor-calc", signalfile::kOutOfMemory);
  return 1;
}
