// vizor-calc run as a program: its key=value lines against the library's own measures of the same
// files, its files read back, and its exit status on the tolerance, on refusals and on usage
// errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "signal/number_text.h"
#include "signal/signal_writer.h"
#include "signal/system_number_format.h"
#include "tests/support/process.h"
#include "tests/support/recording_errors.h"
#include "tests/support/temp_dir.h"
#include "vizor/measure/combine.h"
#include "vizor/measure/statistics.h"
#include "vizor/store/load_signal_file.h"

namespace {

using testsupport::TempDir;

// Writes small signal files into a temporary folder, runs the calculator on them as a separate
// process and checks what it prints, writes and returns. Signal makes an input file, RunCalc turns
// the printed lines into a Calc, and Value reads one number from it. Loaded reads files back
// through the library's own loader, so a test can measure the same samples in-process and compare.
// A run ends in 0 on success, 1 when a file, a combination or the tolerance fails it, and 2 when
// the arguments themselves are wrong.
const double kPi = std::acos(-1.0);

// What one run left behind. The map serves lookups by key but sorts them, so the printed order is
// kept apart in keys.
struct Calc {
  int exitCode = -1;
  std::string errors;
  std::map<std::string, std::string> values;
  std::vector<std::string> keys;  ///< in the order printed
};

// Runs in the test's folder, so arguments can be bare file names. Standard output goes to a file
// there and is parsed afterwards, while the error text is kept whole for searching.
Calc RunCalc(const TempDir& dir, const std::vector<std::string>& args) {
  testsupport::ProcessOptions options;
  options.folder = dir.path().string();
  options.outputFile = dir.File("calc-output.txt");
  const testsupport::ProcessOutcome outcome = testsupport::RunProcess(VIZOR_CALC, args, options);
  Calc calc;
  calc.exitCode = outcome.exitCode;
  calc.errors = outcome.errors;
  std::istringstream lines(testsupport::ReadFileBytes(options.outputFile));
  for (std::string line; std::getline(lines, line);) {
    // The split is at the first '=', so a value may itself contain one. A line without any fails
    // the test, but the remaining lines are still parsed.
    const std::size_t eq = line.find('=');
    EXPECT_NE(eq, std::string::npos) << line;
    if (eq == std::string::npos) continue;
    calc.keys.push_back(line.substr(0, eq));
    calc.values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return calc;
}

// A missing key fails the test without stopping it, and the odd number returned then makes the
// caller's own comparison fail too.
double Value(const Calc& calc, const std::string& key) {
  const auto found = calc.values.find(key);
  EXPECT_NE(found, calc.values.end()) << key;
  if (found == calc.values.end()) return -12345;
  if (found->second == "nan") return std::nan("");
  return std::stod(found->second);
}

// A generator's binary signal of `value` at `freq` Hz from `start`.
std::string Signal(const TempDir& dir, const std::string& name, const std::string& remark, int freq,
                   float start, int count, const std::function<double(double)>& value,
                   int type = 0) {
  // The header has to be written first, since the samples are appended to the file it creates.
  // Both checks are non-fatal, so the path is returned even after a failed write.
  const std::string path = dir.File(name);
  signalfile::SignalHeader header;
  header.Remark = remark;
  header.Freq = freq;
  header.Type = type;
  header.StartTime = start;
  EXPECT_TRUE(signalfile::WriteSignalHeader(path, signalfile::Layout::Binary, header));
  std::vector<float> values;
  // The time is worked out in double and only the value is rounded to single, as the file stores
  // singles.
  for (int i = 0; i < count; ++i)
    values.push_back(static_cast<float>(value(start + static_cast<double>(i) / freq)));
  EXPECT_TRUE(signalfile::AppendSignalSamples(path, signalfile::Layout::Binary, values));
  return path;
}

// A failed load fails the test but still returns a function, so the result is never null; callers
// assert on its count before indexing where the length matters.
std::unique_ptr<vizor::TFunction> Loaded(const std::string& path) {
  auto function = std::make_unique<vizor::TFunction>();
  testsupport::RecordingErrors errors;
  EXPECT_TRUE(vizor::LoadSignalFile(*function, path, nullptr, errors));
  return function;
}

// NaN is unequal to itself, so a measure that does not exist needs its own branch: both sides must
// then be NaN.
void ExpectSame(double printed, double computed, const std::string& key) {
  if (std::isnan(computed))
    EXPECT_TRUE(std::isnan(printed)) << key;
  else
    EXPECT_EQ(printed, computed) << key;  // the shortest text reads back exactly
}

TEST(VizorCalc, PrintsTheLibrarysMeasuresOfBothFilesAndTheirDifference) {
  TempDir dir;
  // A runs over 0 ... 10 s at 20 Hz and B over 0.25 ... 8.15 s at 10 Hz, so the difference needs
  // both a cut to the common span and values of B between its samples.
  const std::string a = Signal(dir, "a.dbn", "x", 20, 0.0f, 201,
                               [](double t) { return std::exp(-0.1 * t) * std::cos(2 * t); });
  const std::string b =
      Signal(dir, "b.dbn", "cos t", 10, 0.25f, 80, [](double t) { return std::cos(2 * t); });
  const Calc calc = RunCalc(dir, {"a.dbn", "b.dbn"});
  ASSERT_EQ(calc.exitCode, 0) << calc.errors;
  EXPECT_EQ(calc.errors, "");
  EXPECT_EQ(calc.keys.front(), "a.file");
  EXPECT_EQ(calc.values.at("a.name"), "x");
  EXPECT_EQ(calc.values.at("b.name"), "cos t");
  EXPECT_EQ(calc.values.at("a.type"), "x(t)");
  const auto fa = Loaded(a);
  const auto fb = Loaded(b);
  const vizor::CombineResult d =
      vizor::Combine(vizor::Combination::Difference, *fa, 1, "x", *fb, 2, "cos t");
  // Fatal, because the table below dereferences the function.
  ASSERT_NE(d.function, nullptr);
  const struct {
    const char* prefix;
    vizor::SignalStatistics s;
  } expected[] = {{"a.", vizor::Statistics(*fa)},
                  {"b.", vizor::Statistics(*fb)},
                  {"difference.", vizor::Statistics(*d.function)}};
  for (const auto& [prefix, s] : expected) {
    const std::string p = prefix;
    EXPECT_EQ(Value(calc, p + "samples"), s.Count) << p;
    ExpectSame(Value(calc, p + "min"), s.Y.Min.Value, p + "min");
    ExpectSame(Value(calc, p + "min_t"), s.Y.Min.Time, p + "min_t");
    ExpectSame(Value(calc, p + "max"), s.Y.Max.Value, p + "max");
    ExpectSame(Value(calc, p + "mean"), s.Y.Mean, p + "mean");
    ExpectSame(Value(calc, p + "rms"), s.Y.Rms, p + "rms");
    EXPECT_EQ(Value(calc, p + "crossings"), s.Crossings) << p;
    ExpectSame(Value(calc, p + "period"), s.Period, p + "period");
    ExpectSame(Value(calc, p + "frequency"), s.Frequency, p + "frequency");
    ExpectSame(Value(calc, p + "peak_ratio"), s.PeakRatio, p + "peak_ratio");
  }
  const vizor::SignalStatistics ds = vizor::Statistics(*d.function);
  // The largest deviation may lie on either side of zero, so both extremes count by their size.
  EXPECT_EQ(Value(calc, "difference.max_abs"),
            std::max(std::abs(ds.Y.Min.Value), std::abs(ds.Y.Max.Value)));
  // Worked out here: the largest |A - B| over A's samples in B's span, 0.25 ... 8.15 s.
  double largest = 0;
  for (int i = 0; i < fa->Count(); ++i) {
    const double t = fa->Sample(i).X;
    if (t < fb->Sample(0).X || t > fb->Sample(fb->Count() - 1).X) continue;
    // B's sample j stands at 0.25 + j / 10 s. For t = 0.3 this gives j = 0 and a share of 0.5,
    // halfway to sample 1. The small addend keeps a product just under a whole number from
    // dropping to the sample before.
    const int j = static_cast<int>(std::floor((t - 0.25) * 10 + 1e-9));
    const double share = (t - fb->Sample(j).X) / 0.1;
    // B's last sample has no successor to draw a line to, so its value is taken alone.
    const double bValue = j + 1 < fb->Count()
                              ? fb->Sample(j).Y + share * (fb->Sample(j + 1).Y - fb->Sample(j).Y)
                              : fb->Sample(j).Y;
    largest = std::max(largest, std::abs(fa->Sample(i).Y - bValue));
  }
  EXPECT_NEAR(Value(calc, "difference.max_abs"), largest, 1e-6);
  EXPECT_EQ(Value(calc, "a.peaks"),
            2);  // at pi and 2 pi; the stretch at 3 pi is not closed by 10 s
  // cos(2t) repeats every pi seconds, so the damping between successive peaks is e^(-0.1 pi),
  // about 0.73.
  EXPECT_NEAR(Value(calc, "a.peak_ratio"), std::exp(-0.1 * kPi), 1e-3);
}

// The exit status on the tolerance: within 0, beyond 1, a comma or a point alike.
TEST(VizorCalc, ExitStatusOnTheTolerance) {
  TempDir dir;
  Signal(dir, "a.dbn", "a", 10, 0.0f, 11, [](double t) { return t; });
  // Only the sample at 0.5 s differs: 0.5 against 0.75. These values are exact in single
  // precision, so the largest difference is exactly 0.25.
  Signal(dir, "b.dbn", "b", 10, 0.0f, 11,
         [](double t) { return t + (t > 0.45 && t < 0.55 ? 0.25 : 0); });
  // The case "0,25" equals the largest difference and still passes, so the limit is inclusive; "0"
  // demands equal samples.
  const struct {
    const char* tolerance;
    int exitCode;
    const char* within;
  } cases[] = {
      {"0,3", 0, "yes"}, {"0.3", 0, "yes"}, {"0,25", 0, "yes"}, {"0.2", 1, "no"}, {"0", 1, "no"}};
  for (const auto& c : cases) {
    Calc calc = RunCalc(dir, {"--tolerance", c.tolerance, "a.dbn", "b.dbn"});
    EXPECT_EQ(calc.exitCode, c.exitCode) << c.tolerance << ": " << calc.errors;
    EXPECT_EQ(calc.values["difference.within_tolerance"], c.within) << c.tolerance;
    EXPECT_EQ(Value(calc, "difference.max_abs"), 0.25f);
    EXPECT_EQ(Value(calc, "difference.max_abs_t"), 0.5f);
    if (c.exitCode == 1)
      EXPECT_NE(calc.errors.find("beyond the tolerance"), std::string::npos) << calc.errors;
  }
  EXPECT_EQ(RunCalc(dir, {"a.dbn", "b.dbn"}).exitCode, 0);  // no tolerance, no verdict
  // A sample of A - B that is not a number cannot pass.
  Signal(dir, "hole.dbn", "h", 10, 0.0f, 11,
         [](double t) { return t > 0.75 && t < 0.85 ? NAN : t; });
  // The other differences are all 0, far within the tolerance of 1, so the NaN at 0.8 s alone
  // causes the failure.
  Calc hole = RunCalc(dir, {"--tolerance", "1", "a.dbn", "hole.dbn"});
  EXPECT_EQ(hole.exitCode, 1);
  EXPECT_EQ(hole.values["difference.not_numbers"], "1");
  EXPECT_NE(hole.errors.find("not numbers"), std::string::npos) << hole.errors;
}

TEST(VizorCalc, RefusalsAndFaultsEndInOneAndUsageErrorsInTwo) {
  TempDir dir;
  Signal(dir, "a.dbn", "a", 10, 0.0f, 11, [](double t) { return t; });
  Signal(dir, "late.dbn", "late", 10, 5.0f, 11, [](double t) { return t; });
  Signal(
      dir, "pairs.dbn", "p", 10, 0.0f, 10, [](double t) { return t; }, 1);
  // A ends at 1 s and the other begins at 5 s, so no time is common.
  const Calc apart = RunCalc(dir, {"--tolerance", "1", "a.dbn", "late.dbn"});
  EXPECT_EQ(apart.exitCode, 1);
  EXPECT_NE(apart.errors.find("не перекрываются по времени"), std::string::npos) << apart.errors;
  EXPECT_EQ(apart.values.count("a.mean"), 1u);  // A and B are measured all the same
  Calc pair = RunCalc(dir, {"a.dbn", "pairs.dbn"});
  EXPECT_EQ(pair.exitCode, 1);
  EXPECT_NE(pair.errors.find("f(x,y)"), std::string::npos);
  EXPECT_EQ(pair.values["b.type"], "f(x,y)");
  // A pair file is measured in X as well, under keys of its own, even though the combination is
  // refused.
  EXPECT_EQ(pair.values.count("b.x.mean"), 1u);
  const Calc missing = RunCalc(dir, {"nowhere.dbn"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.errors.find("nowhere.dbn"), std::string::npos);
  // A file with a sample cut short is read, measured, and fails.
  testsupport::WriteFileBytes(dir.File("cut.dbn"),
                              testsupport::ReadFileBytes(dir.File("a.dbn")) + "\x01\x02\x03");
  // The three added bytes are fewer than the four of a single, so the last sample is incomplete.
  const Calc cut = RunCalc(dir, {"cut.dbn"});
  EXPECT_EQ(cut.exitCode, 1);
  EXPECT_NE(cut.errors.find("Какая то ошибка при чтении файла"), std::string::npos) << cut.errors;
  // Here the arguments are at fault: a sum of one file, a tolerance that is no number, and no file
  // at all. A well-formed command naming a missing file ended in 1 above.
  EXPECT_EQ(RunCalc(dir, {"--sum", "a.dbn"}).exitCode, 2);
  EXPECT_EQ(RunCalc(dir, {"--tolerance", "x", "a.dbn", "a.dbn"}).exitCode, 2);
  EXPECT_EQ(RunCalc(dir, {}).exitCode, 2);
}

TEST(VizorCalc, WritesTheResultThatReadsBack) {
  TempDir dir;
  Signal(dir, "x.dbn", "x", 50, 0.0f, 315, [](double t) { return std::cos(t); });
  Signal(dir, "v.dbn", "x'", 50, 0.0f, 315, [](double t) { return -std::sin(t); });
  Calc phase = RunCalc(dir, {"--phase", "-o", "phase.dbn", "x.dbn", "v.dbn"});
  ASSERT_EQ(phase.exitCode, 0) << phase.errors;
  // Both inputs have the same 315 sample times, 0 ... 6.28 s, so no sample is dropped.
  EXPECT_EQ(phase.values["result.samples"], "315");
  const auto p = Loaded(dir.File("phase.dbn"));
  EXPECT_TRUE(p->TwoVariable);
  // The binary header gives the remark back padded with spaces to 20 characters.
  EXPECT_EQ(p->Remark, "(x, x')             ");
  ASSERT_EQ(p->Count(), 315);
  // With equal times nothing is interpolated, so the points leave the unit circle only by
  // single-precision rounding.
  for (int i = 0; i < p->Count(); ++i)
    EXPECT_NEAR(std::hypot(p->Sample(i).X, p->Sample(i).Y), 1.0, 1e-6) << i;

  const Calc sum = RunCalc(dir, {"--sum", "-o", "sum.dxt", "x.dbn", "v.dbn"});
  ASSERT_EQ(sum.exitCode, 0) << sum.errors;
  const auto s = Loaded(dir.File("sum.dxt"));
  // Read back from the .dxt file, the remark is in capitals and without padding, unlike the binary
  // one.
  EXPECT_EQ(s->Remark, "X + X'");
  // Sample 100 at 50 Hz is t = 2 s, where x + x' = cos 2 - sin 2, about -1.325.
  EXPECT_NEAR(s->Sample(100).Y, std::cos(2.0) - std::sin(2.0), 1e-6);

  // "SUM.DXT" keeps its name; "SUM.DBN" is written as "SUM.dbn", binary, which opens again.
  const Calc upper = RunCalc(dir, {"--sum", "-o", "SUM.DBN", "x.dbn", "v.dbn"});
  ASSERT_EQ(upper.exitCode, 0) << upper.errors;
  // The printed name is the one really used, so a caller can find the file though its ending
  // differs from the argument.
  EXPECT_EQ(upper.values.at("result.file"), "SUM.dbn");
  const auto binary = Loaded(dir.File("SUM.dbn"));
  ASSERT_EQ(binary->Count(), s->Count());
  EXPECT_NEAR(binary->Sample(100).Y, s->Sample(100).Y, 1e-6);

  // With one input and -o, the signal itself is written out, here as a table.
  const Calc table = RunCalc(dir, {"-o", "x.csv", "x.dbn"});
  ASSERT_EQ(table.exitCode, 0) << table.errors;
  const std::string csv = testsupport::ReadFileBytes(dir.File("x.csv"));
  // The system's decimal separator, as the program finds it in the same environment.
  const char point = signalfile::SystemDecimalSeparator('.');
  // Where the decimal separator is a comma, fields are parted by semicolons; otherwise 0,02 would
  // read as two fields.
  const char field = point == ',' ? ';' : ',';
  // These 17 bytes are the three of the UTF-8 mark, the quoted headings and the first row, t = 0
  // and cos 0 = 1, each line ending in CR LF.
  EXPECT_EQ(csv.substr(0, 17),
            std::string("\xEF\xBB\xBF\"t\"") + field + "\"x\"\r\n0" + field + "1\r\n");
  // An ending the program does not write is a refusal with status 1, not a usage error, and the
  // message names the file.
  const Calc refused = RunCalc(dir, {"-o", "x.txt", "x.dbn"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.errors.find("x.txt"), std::string::npos);
}

}  // namespace
