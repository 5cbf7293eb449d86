// The ready labs of examples/, run as a user runs them: each scheme through orbalis-run in a copy
// of its folder (the lissajous figure through zel-gen), every watch file compared with the exact
// solution of the lab's equation at every display step, within a bound derived below for the
// workbench's own method, and again with the compute step halved, where the error of a
// first-order method must about halve. The oscilloscope picture of each README is drawn again
// with vizor-render and compared pixel for pixel.
//
// The method. One step of length h updates the blocks in block order, in place: an integrator
// takes one explicit Euler step with the outputs as they stand (the new ones of the blocks before
// it, the old ones of itself and the blocks after it), the other blocks compute their output from
// the same. The run records after every D / h steps (the times are rounded to six decimals, so
// the sample k of a watch file is the state after exactly k * D / h steps). All arithmetic is in
// double precision, and every sample is rounded to single precision when it is written: that
// rounding is at most 2^-24 of the value, and the double rounding of at most a few thousand steps
// stays below 1e-12. Both go into every bound as Rounding(value).
//
// The generator. Its sample j belongs to the time j / F, but it evaluates the formula at its own
// clock t_j = t_{j-1} + fl(1/F), rounded to single after every sample: each addition is off by at
// most 2^-24 of the sum, and fl(1/F) by at most 2^-24 of 1/F, so |t_j - j/F| <= ClockDrift(j, F).
// The formula's constants and products are single too (relative 2^-24 for each rounding), and a
// function's value is rounded to single once.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "orbalis/core/scheme_files.h"
#include "orbalis/panels/number_field_keys.h"
#include "signal/number_text.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "zel/description/formula_description.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempDir;

const double kPi = std::acos(-1.0);
const double kUnit = std::ldexp(1.0, -24);  ///< the relative rounding of a single-precision value

double Rounding(double value) { return kUnit * std::abs(value) + 1e-12; }

// A bound of |t_j - j/F| for the generator's single-precision clock (see the top of the file):
// j times 2^-24 of 1/F for fl(1/F), plus 2^-24 of every sum t_m, m = 1..j. Each sum lies within a
// thousandth of its nominal time m/F, as this bound itself shows for the labs' few thousand
// samples, so 2^-24 (1 + 1e-3) m/F covers its rounding.
double ClockDrift(long j, double frequency) {
  const double step = 1.0 / frequency;
  const double stepError = kUnit * step;
  const double sums = step * (1 + 1e-3) * static_cast<double>(j) * static_cast<double>(j + 1) / 2;
  return static_cast<double>(j) * stepError + kUnit * sums;
}

// Runs `program` in `folder` as a script there would, in the C locale (and, where fonts come
// from fontconfig, with the committed pictures' font alone).
testsupport::ProcessOutcome RunIn(const fs::path& folder, const std::string& program,
                                  const std::vector<std::string>& arguments) {
#ifdef LAB_FONTS_CONF
  return testsupport::RunProcess(program, arguments, folder.string(),
                                 {"LC_ALL=C", "FONTCONFIG_FILE=" LAB_FONTS_CONF});
#else
  return testsupport::RunProcess(program, arguments, folder.string(), {"LC_ALL=C"});
#endif
}

// A binary signal file: frequency, start time and samples.
struct Signal {
  bool read = false;
  int freq = 0;
  float startTime = 0;
  std::vector<float> values;  ///< the pairs of a two-variable file one after the other
};

Signal ReadSignal(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  Signal signal;
  if (bytes.size() < 107 || (bytes.size() - 107) % 4 != 0) return signal;
  signal.read = true;
  signal.freq =
      static_cast<unsigned char>(bytes[100]) | (static_cast<signed char>(bytes[101]) << 8);
  std::memcpy(&signal.startTime, bytes.data() + 103, 4);
  signal.values.resize((bytes.size() - 107) / 4);
  std::memcpy(signal.values.data(), bytes.data() + 107, signal.values.size() * 4);
  return signal;
}

void CopyLab(const std::string& lab, const fs::path& to) {
  for (const auto& entry : fs::directory_iterator(fs::path(EXAMPLES_DIR) / lab))
    fs::copy_file(entry.path(), to / entry.path().filename());
}

// ---- The labs' exact solutions and error bounds ------------------------------------------------

// Harmonic and damped oscillator, x'' = -2*zeta*x' - x, x(0) = 1, x'(0) = 0. Blocks: 1 integrates
// -(block 3) into x, 2 integrates x + 2*zeta*x' into x' with the sign of an integrator, 3 is -x'.
// One step in block order:
//   x_{n+1} = x_n + h v_n,    v_{n+1} = v_n - h x_{n+1} - 2 zeta h v_n,
// a linear map with determinant r^2 = 1 - 2 zeta h and trace 2 - h^2 - 2 zeta h, whose eigenvalues
// are r e^{+-i theta} with cos theta = trace / (2 r). Every component of the numerical solution is
// therefore exactly y_n = r^n (a cos n theta + b sin n theta), with a = y_0 and
// b = (y_1 / r - y_0 cos theta) / sin theta (x_0 = 1, x_1 = 1, v_0 = 0, v_1 = -h). The exact
// solution has the same form, e^{-zeta t} (a* cos w t + b* sin w t), w = sqrt(1 - zeta^2), with
// a* = 1, b* = zeta / w for x and a* = 0, b* = -1 / w for x'. Since |cos p - cos q| and
// |sin p - sin q| are at most |p - q|, at t = n h
//   |y_n - y(t)| <= |r^n - e^{-zeta t}| (|a| + |b|) + e^{-zeta t} (|a - a*| + |b - b*|)
//                   + e^{-zeta t} (|a*| + |b*|) |n theta - w t|.
// For zeta = 0 this is about h/2 for x (the step of x lags half a step behind x') and O(h^2)
// for x'; with damping both are O(h).
double OscillatorBound(double zeta, bool derivative, double t, double h) {
  const double n = std::round(t / h);
  const double r = std::sqrt(1 - 2 * zeta * h);
  const double theta = std::acos((2 - h * h - 2 * zeta * h) / (2 * r));
  const double w = std::sqrt(1 - zeta * zeta);
  const double y0 = derivative ? 0.0 : 1.0;
  const double y1 = derivative ? -h : 1.0;
  const double a = y0;
  const double b = (y1 / r - y0 * std::cos(theta)) / std::sin(theta);
  const double aExact = derivative ? 0.0 : 1.0;
  const double bExact = derivative ? -1 / w : zeta / w;
  const double decay = std::exp(-zeta * t);
  return std::abs(std::pow(r, n) - decay) * (std::abs(a) + std::abs(b)) +
         decay * (std::abs(a - aExact) + std::abs(b - bExact)) +
         decay * (std::abs(aExact) + std::abs(bExact)) * std::abs(n * theta - w * t);
}

double DampedX(double zeta, double t) {
  const double w = std::sqrt(1 - zeta * zeta);
  return std::exp(-zeta * t) * (std::cos(w * t) + zeta / w * std::sin(w * t));
}
double DampedV(double zeta, double t) {
  const double w = std::sqrt(1 - zeta * zeta);
  return -std::exp(-zeta * t) * std::sin(w * t) / w;
}

// Exponential decay and growth, x' = -k x with k = +a and k = -a, x(0) = 1, a = 0.5: the decay
// integrates a x, the growth a times its inverter's -x (which holds the x of the step before, as
// the growth's own x would). The method gives x_n = (1 - k h)^n. Inserting the exact solution into
// one step leaves the local error tau_j = e^{-k t_j} (1 - k h - e^{-k h}), and the global error is
// the sum of the local ones carried on by the method: e_n = sum_{j<n} (1 - k h)^{n-1-j} tau_j. With
// |1 - x - e^{-x}| <= x^2/2 e^{|x|} and |1 - k h| <= e^{-k h}:
//   decay (k = a):  |e_n| <= n (a h)^2 / 2 e^{-a (n-1) h} = a^2 h t / 2 e^{-a (t - h)},
//   growth (k = -a): |e_n| <= n (a h)^2 / 2 e^{a h} e^{a (n-1) h} = a^2 h t / 2 e^{a t}.
constexpr double kRate = 0.5;
double DecayBound(double t, double h) {
  return kRate * kRate * h * t / 2 * std::exp(-kRate * (t - h));
}
double GrowthBound(double t, double h) { return kRate * kRate * h * t / 2 * std::exp(kRate * t); }

// Limiter and determinator on the generator's ramp t - 1 at 100 Hz: the input block replays
// sample j at step j (its period is the compute step), the inverter after it gives -u_j, and the
// limiter (k = 1, bounds -0.5 and 0.5) and the determinator (k = 1) take it with their own minus:
// clip(u_j) and min(u_j, 0). All are exact operations on the sample and move an error of the input
// by no more than itself, so every watch is off by the sample's error only: the clock drift, plus
// 2^-24 for the single subtraction. These blocks have no step of their own to make an error of, so
// the halving check does not apply.
double RampBound(double t, double /*h*/) { return ClockDrift(std::lround(t * 100), 100) + kUnit; }

// Replay: the generator's Sin(2*PI*5*t) at 1/h Hz, inverted, into an integrator with k = 10,
// x(0) = 0: x_n = 10 h sum_{j=1}^{n} u_j, the right-hand rectangle rule, since the input block and
// the inverter before the integrator have already taken sample j at step j. The exact solution is
// X(t) = 10 (1 - cos w t) / w, w = 10 pi. The rectangle sum is the trapezoid sum plus
// (h/2)(f(t) - f(0)), and the trapezoid rule is within t h^2 max|f''| / 12 of the integral, so
//   |x_n - X(t)| <= 10 [ (h/2) |sin w t| + t h^2 w^2 / 12 ] + 10 h sum_{j=1}^{n} E_j,
// where E_j bounds the error of sample j: w times the clock drift, the single constant 10*PI and
// the product with t (3 roundings of the argument, relative 2^-24 each), and the sine's rounding.
const double kOmega = 10 * kPi;
double SineSampleBound(long j, double frequency) {
  const double t = j / frequency;
  return kOmega * ClockDrift(j, frequency) + 3 * kUnit * kOmega * (t + 1e-5) + kUnit;
}
double SineBound(double t, double h) { return SineSampleBound(std::lround(t / h), 1 / h); }
double IntegralBound(double t, double h) {
  const long n = std::lround(t / h);
  double samples = 0.0;
  for (long j = 1; j <= n; ++j) samples += SineSampleBound(j, 1 / h);
  return 10 * (h / 2 * std::abs(std::sin(kOmega * t)) + t * h * h * kOmega * kOmega / 12) +
         10 * h * samples;
}

struct WatchSolution {
  int watch;                                        ///< the file <scheme>-<watch>.dbn
  std::function<double(double t)> exact;            ///< the lab equation's solution
  std::function<double(double t, double h)> bound;  ///< the method's error bound
};

struct Lab {
  const char* name;  ///< the folder and its scheme
  std::vector<WatchSolution> watches;
  bool firstOrder;     ///< whether the error is proportional to the step
  const char* replay;  ///< the description whose signal file the scheme replays, or null
  std::vector<const char*> picture;  ///< the files of the README's picture, in slot order
  const char* window;                ///< and its window, as vizor-render takes it
};

void PrintTo(const Lab& lab, std::ostream* out) { *out << lab.name; }

const Lab kLabs[] = {
    {"harmonic",
     {{1, [](double t) { return std::cos(t); },
       [](double t, double h) { return OscillatorBound(0, false, t, h); }},
      {2, [](double t) { return -std::sin(t); },
       [](double t, double h) { return OscillatorBound(0, true, t, h); }}},
     true,
     nullptr,
     {"harmonic-1.dbn", "harmonic-2.dbn"},
     "0,1.25,10,-1.25"},
    {"damped",
     {{1, [](double t) { return DampedX(0.2, t); },
       [](double t, double h) { return OscillatorBound(0.2, false, t, h); }},
      {2, [](double t) { return DampedV(0.2, t); },
       [](double t, double h) { return OscillatorBound(0.2, true, t, h); }}},
     true,
     nullptr,
     {"damped-1.dbn", "damped-2.dbn"},
     "0,1.25,20,-1.25"},
    {"exponent",
     {{1, [](double t) { return std::exp(-kRate * t); }, DecayBound},
      {2, [](double t) { return std::exp(kRate * t); }, GrowthBound}},
     true,
     nullptr,
     {"exponent-1.dbn", "exponent-2.dbn"},
     "0,8,4,-0.5"},
    {"limiter",
     {{1, [](double t) { return t - 1; }, RampBound},
      {2, [](double t) { return std::clamp(t - 1, -0.5, 0.5); }, RampBound},
      {3, [](double t) { return std::min(t - 1, 0.0); }, RampBound}},
     false,
     "ramp",
     {"limiter-1.dbn", "limiter-2.dbn", "limiter-3.dbn"},
     "0,1.25,2,-1.25"},
    {"replay",
     {{1, [](double t) { return std::sin(kOmega * t); }, SineBound},
      {2, [](double t) { return 10 * (1 - std::cos(kOmega * t)) / kOmega; }, IntegralBound}},
     true,
     "sine5",
     {"replay-1.dbn", "replay-2.dbn"},
     "0,1.25,1,-1.25"},
};

// ---- The runs -----------------------------------------------------------------------------------

struct RunError {
  double largest = 0.0;  ///< the largest |sample - exact| over every watch and display step
  int samples = 0;
};

// Writes the description `name`.zel's signal file again at `frequency`, a little past its end so
// that the run's last step still has a sample of its own.
void GenerateAt(const fs::path& folder, const std::string& name, double frequency) {
  const zel::DescriptionRead read =
      zel::ReadFormulaDescription((folder / (name + ".zel")).string());
  ASSERT_TRUE(read.ok) << read.message;
  const zel::FormulaDescription& d = read.description;
  const std::string end = std::to_string(std::stod(d.EndText) + 1 / frequency);
  const std::vector<std::string> args = {
      "--remark", d.Remark,     "--freq", std::to_string(std::lround(frequency)),
      "--start",  d.StartText,  "--end",  end,
      d.FormulaX, name + ".dbn"};
  const testsupport::ProcessOutcome run = RunIn(folder, ZEL_GEN_PATH, args);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
}

// The committed pictures were drawn on Linux. On Windows the labels' glyphs come from another
// font rasterizer, so there the traces alone are compared: every pixel that is not black (the
// labels, axes and ticks) nor white, pixel for pixel.
QImage Traces(const QImage& picture) {
  QImage traces = picture.convertToFormat(QImage::Format_RGB32);
#ifdef _WIN32
  for (int y = 0; y < traces.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(traces.scanLine(y));
    for (int x = 0; x < traces.width(); ++x) {
      if (qRed(line[x]) == qGreen(line[x]) && qGreen(line[x]) == qBlue(line[x]))
        line[x] = qRgb(255, 255, 255);
    }
  }
#endif
  return traces;
}

bool SamePicture(const QImage& drawn, const QImage& committed) {
  return drawn.size() == committed.size() && Traces(drawn) == Traces(committed);
}

class LabTest : public ::testing::TestWithParam<Lab> {
 protected:
  // Runs `scheme`.skm of `folder` with `work` as the work folder (the current one) and checks
  // every watch against its solution and bound.
  RunError RunAndCheck(const fs::path& folder, const std::string& scheme, const fs::path& work) {
    RunError error;
    const std::string skm = (folder / (scheme + ".skm")).string();
    const orbalis::SchemeFileContents contents = orbalis::ReadSchemeBytes(ReadFileBytes(skm));
    EXPECT_EQ(contents.status, orbalis::SchemeFileContents::Status::Read);
    const double h = std::stod(Point(contents.scheme.Parameters.ComputeStep));
    const double display = std::stod(Point(contents.scheme.Parameters.DisplayStep));
    const double end = std::stod(Point(contents.scheme.Parameters.TEnd));
    const testsupport::ProcessOutcome run = RunIn(work, ORBALIS_RUN_PATH, {skm});
    EXPECT_EQ(run.exitCode, 0) << run.errors;

    for (const WatchSolution& watch : GetParam().watches) {
      const std::string file = scheme + "-" + std::to_string(watch.watch) + ".dbn";
      const Signal signal = ReadSignal((folder / file).string());
      EXPECT_TRUE(signal.read) << file;
      EXPECT_EQ(signal.freq, std::lround(1 / display)) << file;
      EXPECT_EQ(signal.startTime, 0.0f) << file;
      EXPECT_EQ(signal.values.size(), static_cast<std::size_t>(std::lround(end / display)) + 1)
          << file;
      // Every display step is checked; a failure names the first one beyond the bound.
      int beyond = 0;
      std::string first;
      for (std::size_t k = 0; k < signal.values.size(); ++k) {
        const double t = static_cast<double>(k) / signal.freq;
        const double exact = watch.exact(t);
        const double bound = watch.bound(t, h) + Rounding(std::abs(exact) + 1);
        const double off = std::abs(signal.values[k] - exact);
        if (!(off <= bound) && beyond++ == 0) {
          first = "at t = " + std::to_string(t) + " the sample " +
                  std::to_string(signal.values[k]) + " is " + std::to_string(off) +
                  " off the exact " + std::to_string(exact) + ", beyond the bound " +
                  std::to_string(bound);
        }
        error.largest = std::max(error.largest, off);
        ++error.samples;
      }
      EXPECT_EQ(beyond, 0) << file << " with the step " << h << ": " << first;
    }
    return error;
  }

  static std::string Point(std::string text) {
    for (char& c : text) {
      if (c == ',') c = '.';
    }
    return text;
  }

  TempDir run;
};

TEST_P(LabTest, WatchesFollowTheExactSolutionWithinTheMethodsBound) {
  const Lab& lab = GetParam();
  CopyLab(lab.name, run.path());
  // Started elsewhere, as from a menu: the inputs are found beside the scheme.
  TempDir elsewhere;
  const RunError full = RunAndCheck(run.path(), lab.name, elsewhere.path());
  EXPECT_GT(full.samples, 0);
  if (!lab.firstOrder) return;

  // The same scheme with the compute step halved (and its replayed input sampled twice as fast).
  TempDir half;
  CopyLab(lab.name, half.path());
  const std::string skm = (half.path() / (std::string(lab.name) + ".skm")).string();
  orbalis::SchemeFileContents contents = orbalis::ReadSchemeBytes(ReadFileBytes(skm));
  ASSERT_EQ(contents.status, orbalis::SchemeFileContents::Status::Read);
  const double h = std::stod(Point(contents.scheme.Parameters.ComputeStep));
  std::string halfStep = std::to_string(h / 2);
  halfStep.erase(halfStep.find_last_not_of('0') + 1);
  contents.scheme.Parameters.ComputeStep = halfStep;
  testsupport::WriteFileBytes((half.path() / "half.skm").string(),
                              orbalis::SchemeFileBytes(contents.scheme));
  if (lab.replay != nullptr) GenerateAt(half.path(), lab.replay, 2 / h);
  // Started in the lab's folder, as its README says.
  const RunError halved = RunAndCheck(half.path(), "half", half.path());
  ASSERT_GT(halved.largest, 0.0);
  const double ratio = full.largest / halved.largest;
  EXPECT_GT(ratio, 1.7) << full.largest << " with the step " << h << ", " << halved.largest
                        << " with half of it";
  EXPECT_LT(ratio, 2.3) << full.largest << " with the step " << h << ", " << halved.largest
                        << " with half of it";
}

// The README's picture: the lab's watch files drawn by vizor-render, as the README says.
TEST_P(LabTest, ReadmePictureIsDrawnFromTheRun) {
  const Lab& lab = GetParam();
  CopyLab(lab.name, run.path());
  ASSERT_EQ(RunIn(run.path(), ORBALIS_RUN_PATH, {std::string(lab.name) + ".skm"}).exitCode, 0);
  std::vector<std::string> args = {"--window=" + std::string(lab.window), "-o", "picture.png"};
  for (const char* file : lab.picture) args.push_back(file);
  ASSERT_EQ(RunIn(run.path(), VIZOR_RENDER_PATH, args).exitCode, 0);
  const QImage drawn((run.path() / "picture.png").string().c_str());
  const QImage committed((fs::path(EXAMPLES_DIR) / lab.name / "oscilloscope.png").string().c_str());
  ASSERT_FALSE(drawn.isNull());
  ASSERT_FALSE(committed.isNull()) << lab.name << "/oscilloscope.png";
  EXPECT_TRUE(SamePicture(drawn, committed)) << lab.name;
}

INSTANTIATE_TEST_SUITE_P(Labs, LabTest, ::testing::ValuesIn(kLabs),
                         [](const auto& info) { return std::string(info.param.name); });

// Every lab can be typed into the workbench as shipped: each coefficient of each scheme is a text
// the coefficient fields take (no "-": signs come from inverters and from the integrators' own
// subtraction), each initial condition and bound one the signed fields take, and the text shown
// for the value, with either decimal separator, reads back as exactly that value.
TEST(LabSchemes, EveryNumberIsOneTheWindowsFieldsAccept) {
  int schemes = 0;
  for (const auto& lab : fs::directory_iterator(EXAMPLES_DIR)) {
    if (!lab.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(lab.path())) {
      if (file.path().extension() != ".skm") continue;
      ++schemes;
      const orbalis::SchemeFileContents contents =
          orbalis::ReadSchemeBytes(ReadFileBytes(file.path().string()));
      ASSERT_EQ(contents.status, orbalis::SchemeFileContents::Status::Read) << file.path();
      const orbalis::Scheme& scheme = contents.scheme;
      auto expectTypable = [&](double value, bool signedField, const std::string& where) {
        for (const char separator : {',', '.'}) {
          const std::string text = signalfile::SystemNumberText(value, separator);
          for (const char c : text) {
            EXPECT_TRUE(orbalis::NumberFieldAccepts(static_cast<unsigned char>(c), signedField))
                << file.path().filename() << " " << where << ": \"" << text
                << "\" cannot be typed there";
          }
          EXPECT_EQ(signalfile::ParseNumber(text), value) << file.path().filename() << " " << where;
        }
      };
      for (int n = 1; n <= scheme.BlockCount; ++n) {
        const orbalis::Block& block = scheme.BlockAt(n);
        const std::string name = "block " + std::to_string(n);
        for (int slot = 1; slot <= orbalis::SlotCount; ++slot) {
          if (block.GetInputs(slot) != 0)
            expectTypable(block.GetK(slot), false, name + " slot " + std::to_string(slot));
        }
        if (block.GetBlockType() == orbalis::BlockType::Integrator)
          expectTypable(block.GetNU(), true, name + " initial condition");
        if (block.GetBlockType() == orbalis::BlockType::Limitator) {
          expectTypable(block.GetBlockMin(), true, name + " minimum");
          expectTypable(block.GetBlockMax(), true, name + " maximum");
        }
      }
    }
  }
  EXPECT_GT(schemes, 0);
}

// Lissajous figure: zel-gen run on the lab's description gives the committed file byte for byte,
// and every pair lies within the generator's error of (sin 3t, sin 2t) at t = j / 100: c times
// the clock drift, the product c*t rounded once (c = 3 or 2 is exact), the sine rounded once.
TEST(LissajousLab, GeneratorGivesTheCommittedFigureOnTheExactCurve) {
  TempDir run;
  CopyLab("lissajous", run.path());
  const zel::DescriptionRead read = zel::ReadFormulaDescription(run.File("lissajous.zel"));
  ASSERT_TRUE(read.ok) << read.message;
  const zel::FormulaDescription& d = read.description;
  ASSERT_TRUE(d.TwoVariables);
  const std::vector<std::string> args = {"--y",    d.FormulaY,      "--remark", d.Remark,
                                         "--freq", d.FrequencyText, "--start",  d.StartText,
                                         "--end",  d.EndText,       d.FormulaX, "figure.dbn"};
  ASSERT_EQ(RunIn(run.path(), ZEL_GEN_PATH, args).exitCode, 0);
  EXPECT_EQ(ReadFileBytes(run.File("figure.dbn")), ReadFileBytes(run.File("lissajous.dbn")));

  const Signal figure = ReadSignal(run.File("figure.dbn"));
  ASSERT_TRUE(figure.read);
  ASSERT_EQ(figure.freq, 100);
  // 0 .. 6.3 s at 100 Hz: 631 nominal times, of which the drifting clock passes the last.
  ASSERT_GE(figure.values.size(), 2u * 630);
  int beyond = 0;
  std::string first;
  for (std::size_t j = 0; 2 * j + 1 < figure.values.size(); ++j) {
    const double t = static_cast<double>(j) / figure.freq;
    const double drift = ClockDrift(static_cast<long>(j), figure.freq);
    for (const double c : {3.0, 2.0}) {
      const float value = figure.values[2 * j + (c == 3.0 ? 0 : 1)];
      const double bound = c * drift + kUnit * c * (t + 1e-5) + 2 * kUnit + 1e-12;
      if (!(std::abs(value - std::sin(c * t)) <= bound) && beyond++ == 0)
        first = "Sin(" + std::to_string(c) + "*t) at t = " + std::to_string(t);
    }
  }

  EXPECT_EQ(beyond, 0) << "first beyond the bound: " << first;

  ASSERT_EQ(RunIn(run.path(), VIZOR_RENDER_PATH,
                  {"--window=-1.25,1.25,1.25,-1.25", "-o", "picture.png", "figure.dbn"})
                .exitCode,
            0);
  const QImage drawn(run.File("picture.png").c_str());
  const QImage committed(
      (fs::path(EXAMPLES_DIR) / "lissajous" / "oscilloscope.png").string().c_str());
  ASSERT_FALSE(committed.isNull());
  EXPECT_TRUE(SamePicture(drawn, committed));
}

// ---- The harmonic lab measured with vizor-calc ----------------------------------------------

// The harmonic lab checked as a teacher checks a run: vizor-calc takes x less the generator's
// Cos(t) and passes it within the lab's bound (the method's error of x, about h/2, the
// generator's error of its samples, the rounding of both), which every sample of the written
// difference keeps; a tolerance below the error fails. The phase plane of x and x' is the unit
// circle within the bounds of both.
class HarmonicMeasures : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyLab("harmonic", run.path());
    ASSERT_EQ(RunIn(run.path(), ORBALIS_RUN_PATH, {"harmonic.skm"}).exitCode, 0);
    const orbalis::SchemeFileContents contents =
        orbalis::ReadSchemeBytes(ReadFileBytes(run.File("harmonic.skm")));
    ASSERT_EQ(contents.status, orbalis::SchemeFileContents::Status::Read);
    std::string step = contents.scheme.Parameters.ComputeStep;
    for (char& c : step) c = c == ',' ? '.' : c;
    h = std::stod(step);
  }

  TempDir run;
  double h = 0;
};

TEST_F(HarmonicMeasures, XLessAGeneratedCosineStaysWithinTheLabsBound) {
  ASSERT_EQ(RunIn(run.path(), ZEL_GEN_PATH,
                  {"--remark", "cos t", "--freq", "10", "--start", "0", "--end", "10.05", "Cos(t)",
                   "cos.dbn"})
                .exitCode,
            0);
  auto bound = [&](long k) {
    const double t = k / 10.0;
    return OscillatorBound(0, false, t, h) + ClockDrift(k, 10) + kUnit + Rounding(2);
  };
  double largest = 0;
  for (long k = 0; k <= 100; ++k) largest = std::max(largest, bound(k));
  EXPECT_LT(largest, 0.0055);  // "около h/2 = 0,005", as the README says
  const std::string tolerance = std::to_string(std::ceil(largest * 1e6) / 1e6);
  const testsupport::ProcessOutcome within =
      RunIn(run.path(), VIZOR_CALC_PATH,
            {"--tolerance", tolerance, "--difference", "-o", "diff.dbn", "harmonic-1.dbn", "cos.dbn"});
  ASSERT_EQ(within.exitCode, 0) << within.errors;
  const Signal difference = ReadSignal(run.File("diff.dbn"));
  ASSERT_TRUE(difference.read);
  ASSERT_EQ(difference.values.size(), 101u);
  double seen = 0;
  for (long k = 0; k <= 100; ++k) {
    EXPECT_LE(std::abs(difference.values[k]), bound(k)) << "t = " << k / 10.0;
    seen = std::max(seen, static_cast<double>(std::abs(difference.values[k])));
  }
  EXPECT_GT(seen, 0.004);  // the method's error is there to see
  // A tolerance the run does not keep fails it.
  EXPECT_EQ(RunIn(run.path(), VIZOR_CALC_PATH,
                  {"--tolerance", std::to_string(seen / 2), "harmonic-1.dbn", "cos.dbn"})
                .exitCode,
            1);
}

TEST_F(HarmonicMeasures, PhasePlaneOfXAndItsDerivativeIsTheUnitCircle) {
  const testsupport::ProcessOutcome phaseRun = RunIn(
      run.path(), VIZOR_CALC_PATH, {"--phase", "-o", "phase.dbn", "harmonic-1.dbn", "harmonic-2.dbn"});
  ASSERT_EQ(phaseRun.exitCode, 0) << phaseRun.errors;
  const Signal phase = ReadSignal(run.File("phase.dbn"));
  ASSERT_TRUE(phase.read);
  ASSERT_EQ(phase.values.size(), 2u * 101);
  for (long k = 0; k <= 100; ++k) {
    const double t = k / 10.0;
    const double radius = std::hypot(phase.values[2 * k], phase.values[2 * k + 1]);
    const double bound =
        OscillatorBound(0, false, t, h) + OscillatorBound(0, true, t, h) + 2 * Rounding(1);
    EXPECT_LE(std::abs(radius - 1), bound) << "t = " << t;
  }
}

}  // namespace
