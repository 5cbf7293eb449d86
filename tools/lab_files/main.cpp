// lab_files TABLE_FOLDER OUTPUT_FOLDER
//
// Writes the ready labs of examples/ into OUTPUT_FOLDER, one folder each: the schemes through the
// workbench's scheme model and scheme-file writer, the generator descriptions through the ".zel"
// writer, and their signal files through the generator's own run (tables from TABLE_FOLDER).
// The labs are spelled out below; the files are never edited by hand. Exit 0 when every file was
// written, 1 otherwise, 2 on a usage error.

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "orbalis/core/dialogs.h"
#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "orbalis/core/scheme.h"
#include "orbalis/core/scheme_files.h"
#include "signal/signal_writer.h"
#include "zel/core/generation_run.h"
#include "zel/core/translator.h"
#include "zel/description/formula_description.h"

namespace {

namespace fs = std::filesystem;
using orbalis::BlockType;
using orbalis::Scheme;

void Complain(const std::string& text) { std::fprintf(stderr, "lab_files: %s\n", text.c_str()); }

// The generator's run has nobody to ask: every message is a failure of the lab's description.
class FailingObserver : public zel::GenerationObserver {
 public:
  void ShowMessage(const std::string& text) override {
    if (text != zel::kDone) Complain(text);
  }
  void SetProgressRange(int, int) override {}
  void SetProgressValue(int) override {}
  void SetProgressVisible(bool) override {}
  void SetWritingNotice(bool) override {}
  zel::ErrorChoice AskFailedPoint(const std::string& message) override {
    Complain(message);
    return zel::ErrorChoice::Finish;
  }
};

// The workbench's boxes: the input dialog is given the lab's signal file, and any box at all
// (a time-base question, a refusal) means that the lab's run parameters do not fit its file.
class GivenFileDialogs : public orbalis::Dialogs {
 public:
  std::string file;
  bool asked = false;

  orbalis::MessageAnswer ShowMessage(const std::string& caption, const std::string& text,
                                     orbalis::MessageIcon, orbalis::MessageButtons) override {
    Complain(caption + ": " + text);
    asked = true;
    return orbalis::MessageAnswer::No;
  }
  std::string OpenFile(const orbalis::FileDialogRequest&) override { return file; }
  std::string SaveFile(const orbalis::FileDialogRequest&) override { return {}; }
};

class LabWriter {
 public:
  LabWriter(std::string tableFolder, fs::path outputFolder)
      : translator_(std::move(tableFolder)), output_(std::move(outputFolder)) {}

  bool ok() const { return ok_; }

  // Starts the lab folder `name`; the files that follow go there.
  void BeginLab(const std::string& name) {
    folder_ = output_ / name;
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) Fail("cannot create " + folder_.string());
  }

  // NAME.zel holding `description` and NAME.dbn, the generator's binary file for it.
  void Generated(const std::string& name, const zel::FormulaDescription& description) {
    const std::string described = zel::WriteFormulaDescription(Path(name + ".zel"), description);
    if (!described.empty()) Fail(described);

    zel::GenerationParameters run;
    run.FormulaX = description.FormulaX;
    run.FormulaY = description.FormulaY;
    run.TwoVariables = description.TwoVariables;
    run.Remark = description.Remark;
    run.FrequencyText = description.FrequencyText;
    run.StartText = description.StartText;
    run.EndText = description.EndText;
    run.OutFileName = Path(name + ".dbn");
    run.layout = signalfile::Layout::Binary;
    zel::ErrorHandlingState errors;
    FailingObserver observer;
    if (zel::RunGeneration(run, translator_, errors, observer).outcome !=
        zel::RunOutcome::Completed)
      Fail("the generator did not complete " + run.OutFileName);
  }

  // NAME.dbn holding `samples` one after the other, `frequency` samples a second from 0.
  void Samples(const std::string& name, const std::string& remark, int frequency,
               const std::vector<float>& samples) {
    signalfile::SignalHeader header;
    header.Remark = remark;
    header.Freq = frequency;
    signalfile::SignalWriter writer;
    signalfile::IoResult written = writer.Create(Path(name + ".dbn"), signalfile::Layout::Binary,
                                                 signalfile::BinaryHeaderBytes(header));
    if (written) written = writer.AppendBlock(samples);
    if (written) written = writer.Close();
    if (!written) Fail(written.message);
  }

  // Appends a block of `type` named `name` with the initial condition `nu`; its number.
  int Add(Scheme& scheme, BlockType type, const std::string& name, double nu = 0.0) {
    const int number = scheme.BlockCount + 1;
    if (!scheme.AddBlock(number, type, false, nullptr).ok) Fail("cannot add " + name);
    scheme.BlockAt(number).SetBlockName(name);
    scheme.BlockAt(number).SetNU(nu);
    return number;
  }

  // Appends an external input replaying `file` of the lab folder, chosen as the user chooses it
  // in the workbench started in that folder: the scheme keeps the bare name, so the lab works
  // wherever its folder is copied.
  int AddInput(Scheme& scheme, const std::string& file) {
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    GivenFileDialogs dialogs;
    dialogs.file = file;
    orbalis::Options options;
    orbalis::SetDefaultOptions(options);
    orbalis::InputFiles inputs(dialogs, options, folder_.string(), ',');
    const int number = scheme.BlockCount + 1;
    if (!scheme.AddBlock(number, BlockType::ExternalInput, false, &inputs).ok || dialogs.asked)
      Fail("the input " + file + " does not fit its scheme");
    fs::current_path(before);
    return number;
  }

  // Feeds block `target` from `source` with the coefficient `k`. The coefficients are put in
  // when the scheme is saved, after its lines have been sorted: a workbench that sorts lines on
  // loading keeps every coefficient with its slot, so the lines are stored in sorted order.
  void Line(Scheme& scheme, int source, int target, double k) {
    if (!scheme.AddLine(source, target, false).ok) Fail("cannot draw a line");
    coefficients_.push_back({source, target, k});
  }

  void Watch(Scheme& scheme, int number) {
    if (!scheme.AddWatch(number).ok) Fail("cannot watch a block");
  }

  // NAME.skm holding `scheme`.
  void SaveScheme(Scheme& scheme, const std::string& name) {
    scheme.SortLines(true);
    for (const Coefficient& c : coefficients_) {
      orbalis::Block& block = scheme.BlockAt(c.target);
      for (int slot = 1; slot <= 5; ++slot) {
        if (block.GetInputs(slot) == c.source) block.SetK(slot, c.k);
      }
    }
    coefficients_.clear();
    GivenFileDialogs dialogs;
    orbalis::Options options;
    orbalis::SetDefaultOptions(options);
    orbalis::InputFiles inputs(dialogs, options, folder_.string(), ',');
    orbalis::SchemeFiles files(dialogs, options, inputs);
    const std::string written = files.WriteSchemeFile(scheme, Path(name + ".skm"));
    if (!written.empty()) Fail(written);
  }

 private:
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  void Fail(const std::string& text) {
    Complain(text);
    ok_ = false;
  }

  struct Coefficient {
    int source;
    int target;
    double k;
  };

  zel::Translator translator_;
  std::vector<Coefficient> coefficients_;
  fs::path output_;
  fs::path folder_;
  bool ok_ = true;
};

// A generator description from `start` to `end`; an empty `y` makes it one of one variable.
zel::FormulaDescription Formula(const char* x, const char* y, const char* remark,
                                const char* frequency, const char* end, const char* start = "0") {
  zel::FormulaDescription description;
  description.TwoVariables = *y != '\0';
  description.FormulaX = x;
  description.FormulaY = y;
  description.Remark = remark;
  description.FrequencyText = frequency;
  description.StartText = start;
  description.EndText = end;
  return description;
}

Scheme WithTimes(const char* tEnd, const char* computeStep, const char* displayStep) {
  Scheme scheme;
  scheme.Parameters.TEnd = tEnd;
  scheme.Parameters.ComputeStep = computeStep;
  scheme.Parameters.DisplayStep = displayStep;
  return scheme;
}

// x'' = -2*zeta*x' - x, x(0) = 1: block 1 integrates x' into x, block 2 integrates -x into x',
// block 3 inverts x' for block 1, closing the ring; with damping, x' is fed back into its own
// integrator through a second slot weighted 2*zeta. The watches show x and x'.
void Oscillator(LabWriter& lab, const std::string& name, const char* tEnd, double zeta) {
  lab.BeginLab(name);
  Scheme scheme = WithTimes(tEnd, "0,01", "0,1");
  const int x = lab.Add(scheme, BlockType::Integrator, "x", 1.0);
  const int v = lab.Add(scheme, BlockType::Integrator, "x'");
  const int minusV = lab.Add(scheme, BlockType::Invertor, "-x'");
  lab.Line(scheme, minusV, x, 1.0);
  lab.Line(scheme, x, v, 1.0);
  if (zeta != 0.0) lab.Line(scheme, v, v, 2 * zeta);
  lab.Line(scheme, v, minusV, 1.0);
  lab.Watch(scheme, x);
  lab.Watch(scheme, v);
  lab.SaveScheme(scheme, name);
}

// The harmonic oscillator, x'' = -x: cos t and -sin t.
void Harmonic(LabWriter& lab) { Oscillator(lab, "harmonic", "10", 0.0); }

// The damped oscillator with zeta = 0.2.
void Damped(LabWriter& lab) { Oscillator(lab, "damped", "20", 0.2); }

// Two integrators starting at 1. The decay feeds itself with k = 0.5: the integrator subtracts
// its input, so x' = -0.5 x (e^(-t/2)). The growth is fed, with k = 0.5 too, by the inverter
// after it, which gives -x: x' = 0.5 x (e^(t/2)). Every coefficient is positive, as the
// workbench's coefficient fields take it.
void Exponent(LabWriter& lab) {
  lab.BeginLab("exponent");
  Scheme scheme = WithTimes("4", "0,01", "0,1");
  const int decay = lab.Add(scheme, BlockType::Integrator, "Спад", 1.0);
  const int growth = lab.Add(scheme, BlockType::Integrator, "Рост", 1.0);
  const int minusGrowth = lab.Add(scheme, BlockType::Invertor, "-Рост");
  lab.Line(scheme, decay, decay, 0.5);
  lab.Line(scheme, minusGrowth, growth, 0.5);
  lab.Line(scheme, growth, minusGrowth, 1.0);
  lab.Watch(scheme, decay);
  lab.Watch(scheme, growth);
  lab.SaveScheme(scheme, "exponent");
}

// The generator's ramp t - 1 over 0..2 s, replayed into an inverter (-(t - 1)), which feeds a
// determinator and a limiter with bounds -0.5 and 0.5 with k = 1: both subtract their input too,
// so they pass the ramp unchanged until it leaves their range. The limiter comes last: the block
// panel empties the bounds of a block shown after a limiter, which makes them 0, so typed in
// block order the scheme is this one.
void Limiter(LabWriter& lab) {
  lab.BeginLab("limiter");
  lab.Generated("ramp", Formula("t-1", "", "Рампа t-1", "100", "2"));

  Scheme scheme = WithTimes("2", "0,01", "0,01");
  const int input = lab.AddInput(scheme, "ramp.dbn");
  const int minusInput = lab.Add(scheme, BlockType::Invertor, "-Рампа");
  const int determinator = lab.Add(scheme, BlockType::Determinator, "Полуволна");
  const int limiter = lab.Add(scheme, BlockType::Limitator, "Срез ±0,5");
  scheme.BlockAt(limiter).SetBlockMin(-0.5);
  scheme.BlockAt(limiter).SetBlockMax(0.5);
  lab.Line(scheme, input, minusInput, 1.0);
  lab.Line(scheme, minusInput, limiter, 1.0);
  lab.Line(scheme, minusInput, determinator, 1.0);
  lab.Watch(scheme, input);
  lab.Watch(scheme, limiter);
  lab.Watch(scheme, determinator);
  lab.SaveScheme(scheme, "limiter");
}

// A 5 Hz sine from the generator at 1000 Hz, replayed into an inverter, whose output -sin feeds
// an integrator with k = 10: the integrator subtracts its input, so its output is 10 times the
// integral of the sine, (1 - cos(10*pi*t)) / pi.
void Replay(LabWriter& lab) {
  lab.BeginLab("replay");
  lab.Generated("sine5", Formula("Sin(2*PI*5*t)", "", "Синус 5 Гц", "1000", "1"));

  Scheme scheme = WithTimes("1", "0,001", "0,01");
  const int input = lab.AddInput(scheme, "sine5.dbn");
  const int minusInput = lab.Add(scheme, BlockType::Invertor, "-Синус");
  const int integral = lab.Add(scheme, BlockType::Integrator, "Интеграл");
  lab.Line(scheme, input, minusInput, 1.0);
  lab.Line(scheme, minusInput, integral, 10.0);
  lab.Watch(scheme, input);
  lab.Watch(scheme, integral);
  lab.SaveScheme(scheme, "replay");
}

// The pair X(t) = Sin(3t), Y(t) = Sin(2t) over one full period, 0..6.3 s at 100 Hz: the
// oscilloscope draws it as a Lissajous figure.
void Lissajous(LabWriter& lab) {
  lab.BeginLab("lissajous");
  lab.Generated("lissajous", Formula("Sin(3*t)", "Sin(2*t)", "Фигура Лиссажу 3:2", "100", "6.3"));
}

// The first-order lag (an RC circuit), x' = (u - x) / tau with tau = 0.5: the generator's unit
// step u = 1 from t = 0, replayed and inverted, feeds the integrator x with k = 1 / tau = 2, and
// x feeds itself with k = 2; the integrator subtracts its inputs, so x' = -(2 (-u) + 2 x).
void Lag(LabWriter& lab) {
  lab.BeginLab("lag");
  lab.Generated("step", Formula("1", "", "Скачок 1", "100", "3"));

  Scheme scheme = WithTimes("3", "0,01", "0,01");
  const int input = lab.AddInput(scheme, "step.dbn");
  const int minusInput = lab.Add(scheme, BlockType::Invertor, "-u");
  const int x = lab.Add(scheme, BlockType::Integrator, "x");
  lab.Line(scheme, input, minusInput, 1.0);
  lab.Line(scheme, minusInput, x, 2.0);
  lab.Line(scheme, x, x, 2.0);
  lab.Watch(scheme, input);
  lab.Watch(scheme, x);
  lab.SaveScheme(scheme, "lag");
}

// The forced oscillator x'' + 2 zeta x' + x = sin(W t), zeta = 0.1, one scheme for each drive at
// W = 0.5, 1 and 2 from the generator. The generator samples at 32 Hz, a power of two: its step
// 1/32 is exact in binary, so its single-precision clock keeps exact time over the 80 s (at
// 100 Hz it would drift by milliseconds). The ring is that of the damped oscillator: x
// integrates -x' (the inverter after x'), x' integrates x + 0.2 x' - sin with the sign of an
// integrator, the drive coming inverted. The window file, 0 from 60 to 80 s, lets the
// oscilloscope's difference cut the last 20 s out of x, where the steady swing is measured.
void Resonance(LabWriter& lab) {
  lab.BeginLab("resonance");
  lab.Generated("window", Formula("0", "", "Окно 60-80 с", "16", "80", "60"));
  struct Drive {
    const char* name;
    const char* formula;
    const char* remark;
  };
  const Drive drives[] = {{"omega05", "Sin(0.5*t)", "Сила sin 0,5t"},
                          {"omega1", "Sin(t)", "Сила sin t"},
                          {"omega2", "Sin(2*t)", "Сила sin 2t"}};
  for (const Drive& drive : drives) {
    const std::string file = std::string("drive-") + drive.name;
    lab.Generated(file, Formula(drive.formula, "", drive.remark, "32", "80"));
    Scheme scheme = WithTimes("80", "0,03125", "0,0625");
    const int input = lab.AddInput(scheme, file + ".dbn");
    const int minusInput = lab.Add(scheme, BlockType::Invertor, "-F");
    const int x = lab.Add(scheme, BlockType::Integrator, "x");
    const int v = lab.Add(scheme, BlockType::Integrator, "x'");
    const int minusV = lab.Add(scheme, BlockType::Invertor, "-x'");
    lab.Line(scheme, input, minusInput, 1.0);
    lab.Line(scheme, minusV, x, 1.0);
    lab.Line(scheme, x, v, 1.0);
    lab.Line(scheme, minusInput, v, 1.0);
    lab.Line(scheme, v, v, 0.2);
    lab.Line(scheme, v, minusV, 1.0);
    lab.Watch(scheme, x);
    lab.Watch(scheme, input);
    lab.SaveScheme(scheme, drive.name);
  }
}

// The decay chain A -> B -> C with k1 = 1, k2 = 0.5, A(0) = 1: A feeds itself (A' = -A), B takes
// -A through an inverter and feeds itself with k2 (B' = A - k2 B), C takes -B through an inverter
// with k2 (C' = k2 B).
void Chain(LabWriter& lab) {
  lab.BeginLab("chain");
  Scheme scheme = WithTimes("10", "0,01", "0,1");
  const int a = lab.Add(scheme, BlockType::Integrator, "A", 1.0);
  const int minusA = lab.Add(scheme, BlockType::Invertor, "-A");
  const int b = lab.Add(scheme, BlockType::Integrator, "B");
  const int minusB = lab.Add(scheme, BlockType::Invertor, "-B");
  const int c = lab.Add(scheme, BlockType::Integrator, "C");
  lab.Line(scheme, a, a, 1.0);
  lab.Line(scheme, a, minusA, 1.0);
  lab.Line(scheme, minusA, b, 1.0);
  lab.Line(scheme, b, b, 0.5);
  lab.Line(scheme, b, minusB, 1.0);
  lab.Line(scheme, minusB, c, 0.5);
  lab.Watch(scheme, a);
  lab.Watch(scheme, b);
  lab.Watch(scheme, c);
  lab.SaveScheme(scheme, "chain");
}

// A projectile with linear drag, x'' = -0.2 x', y'' = -9.81 - 0.2 y', from the origin at 20 m/s
// under 45 degrees (both components 14.142136). An integrator without inputs keeps its initial
// condition 1: the constant that, weighted by g = 9.81, pulls vy down. Each speed feeds itself
// with k/m = 0.2; its inverter feeds the coordinate's integrator.
void Projectile(LabWriter& lab) {
  lab.BeginLab("projectile");
  Scheme scheme = WithTimes("3", "0,01", "0,01");
  const int one = lab.Add(scheme, BlockType::Integrator, "1", 1.0);
  const int vx = lab.Add(scheme, BlockType::Integrator, "vx", 14.142136);
  const int minusVx = lab.Add(scheme, BlockType::Invertor, "-vx");
  const int x = lab.Add(scheme, BlockType::Integrator, "x");
  const int vy = lab.Add(scheme, BlockType::Integrator, "vy", 14.142136);
  const int minusVy = lab.Add(scheme, BlockType::Invertor, "-vy");
  const int y = lab.Add(scheme, BlockType::Integrator, "y");
  lab.Line(scheme, vx, vx, 0.2);
  lab.Line(scheme, vx, minusVx, 1.0);
  lab.Line(scheme, minusVx, x, 1.0);
  lab.Line(scheme, one, vy, 9.81);
  lab.Line(scheme, vy, vy, 0.2);
  lab.Line(scheme, vy, minusVy, 1.0);
  lab.Line(scheme, minusVy, y, 1.0);
  lab.Watch(scheme, x);
  lab.Watch(scheme, y);
  lab.SaveScheme(scheme, "projectile");
}

// Beats: sines of 10 and 11 Hz from the generator at 1000 Hz, both into one inverter with k = 1
// (-(a + b)) and through a second one: the sum a + b = 2 sin(21 pi t) cos(pi t).
void Beats(LabWriter& lab) {
  lab.BeginLab("beats");
  lab.Generated("ten", Formula("Sin(2*PI*10*t)", "", "Синус 10 Гц", "1000", "3"));
  lab.Generated("eleven", Formula("Sin(2*PI*11*t)", "", "Синус 11 Гц", "1000", "3"));

  Scheme scheme = WithTimes("3", "0,001", "0,001");
  const int ten = lab.AddInput(scheme, "ten.dbn");
  const int eleven = lab.AddInput(scheme, "eleven.dbn");
  const int minusSum = lab.Add(scheme, BlockType::Invertor, "-(a+b)");
  const int sum = lab.Add(scheme, BlockType::Invertor, "a+b");
  lab.Line(scheme, ten, minusSum, 1.0);
  lab.Line(scheme, eleven, minusSum, 1.0);
  lab.Line(scheme, minusSum, sum, 1.0);
  lab.Watch(scheme, sum);
  lab.SaveScheme(scheme, "beats");
}

// The chaotic circuit x''' = -0.6 x'' - x' + |x| - 1 with |x| = 2 max(x, 0) - x, from
// x = x' = x'' = 0.1. The determinator gives -max(x, 0); the integrator of x'' takes, with its
// own minus, 1 (the constant), 2 (-max(x, 0)), x, x' and 0.6 x'': its five slots. Inverters give
// x' and x from x'' and x'.
constexpr double kDamping = 0.6;
constexpr double kChaosStart = 0.1;

// x''' of the circuit, with x' and x'', at (x'', x', x).
std::array<double, 3> ChaosRate(const std::array<double, 3>& z) {
  return {-kDamping * z[0] - z[1] + std::abs(z[2]) - 1, z[0], z[1]};
}

// x every `display` seconds from 0 to `end`, by the classical fourth-order Runge-Kutta method
// with `substeps` steps a display step: the reference the lab compares its run with.
std::vector<float> ChaosReference(double end, double display, int substeps) {
  std::array<double, 3> z{kChaosStart, kChaosStart, kChaosStart};
  const double h = display / substeps;
  const long samples = std::lround(end / display) + 1;
  auto plus = [](const std::array<double, 3>& a, double s, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
  };
  std::vector<float> x{static_cast<float>(z[2])};
  for (long k = 1; k < samples; ++k) {
    for (int i = 0; i < substeps; ++i) {
      const auto k1 = ChaosRate(z);
      const auto k2 = ChaosRate(plus(z, h / 2, k1));
      const auto k3 = ChaosRate(plus(z, h / 2, k2));
      const auto k4 = ChaosRate(plus(z, h, k3));
      for (int c = 0; c < 3; ++c) z[c] += h / 6 * (k1[c] + 2 * k2[c] + 2 * k3[c] + k4[c]);
    }
    x.push_back(static_cast<float>(z[2]));
  }
  return x;
}

void Chaos(LabWriter& lab) {
  lab.BeginLab("chaos");
  lab.Samples("reference", "Эталон x (РК4)", 10, ChaosReference(200, 0.1, 1000));

  Scheme scheme = WithTimes("200", "0,01", "0,1");
  const int one = lab.Add(scheme, BlockType::Integrator, "1", 1.0);
  const int a = lab.Add(scheme, BlockType::Integrator, "x''", kChaosStart);
  const int minusA = lab.Add(scheme, BlockType::Invertor, "-x''");
  const int v = lab.Add(scheme, BlockType::Integrator, "x'", kChaosStart);
  const int minusV = lab.Add(scheme, BlockType::Invertor, "-x'");
  const int x = lab.Add(scheme, BlockType::Integrator, "x", kChaosStart);
  const int halfWave = lab.Add(scheme, BlockType::Determinator, "-max(x,0)");
  lab.Line(scheme, one, a, 1.0);
  lab.Line(scheme, halfWave, a, 2.0);
  lab.Line(scheme, x, a, 1.0);
  lab.Line(scheme, v, a, 1.0);
  lab.Line(scheme, a, a, kDamping);
  lab.Line(scheme, a, minusA, 1.0);
  lab.Line(scheme, minusA, v, 1.0);
  lab.Line(scheme, v, minusV, 1.0);
  lab.Line(scheme, minusV, x, 1.0);
  lab.Line(scheme, x, halfWave, 1.0);
  lab.Watch(scheme, x);
  lab.Watch(scheme, v);
  lab.SaveScheme(scheme, "chaos");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: lab_files TABLE_FOLDER OUTPUT_FOLDER\n", stderr);
    return 2;
  }
  std::error_code error;
  const fs::path output = fs::absolute(argv[2], error);
  if (error) {
    Complain(std::string("bad output folder ") + argv[2]);
    return 1;
  }
  LabWriter lab(argv[1], output);
  Harmonic(lab);
  Damped(lab);
  Exponent(lab);
  Limiter(lab);
  Replay(lab);
  Lissajous(lab);
  Lag(lab);
  Resonance(lab);
  Chain(lab);
  Projectile(lab);
  Beats(lab);
  Chaos(lab);
  return lab.ok() ? 0 : 1;
}
