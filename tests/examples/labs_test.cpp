// The ready labs of examples/, run as a user runs them: each scheme through orbalis-run in a copy
// of its folder (the lissajous figure through zel-gen), every watch file compared with the exact
// solution of the lab's equation at every display step, within a bound derived for the
// workbench's own method (lab_models.h), and again with the compute step halved, where the error
// of a first-order method must about halve. The pictures of each README are drawn again with the
// commands the README gives and compared pixel for pixel (on Windows their traces: see Traces).

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "orbalis/core/scheme_files.h"
#include "orbalis/panels/number_field_keys.h"
#include "signal/number_text.h"
#include "tests/examples/lab_models.h"
#include "tests/examples/lab_runs.h"
#include "tests/support/temp_dir.h"
#include "zel/description/formula_description.h"

namespace labtest {

void PrintTo(const Lab& lab, std::ostream* out) { *out << lab.scheme; }

}  // namespace labtest

namespace {

namespace fs = std::filesystem;
using namespace labtest;
using testsupport::ReadFileBytes;
using testsupport::TempDir;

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
  const testsupport::ProcessOutcome run =
      RunIn(folder, ZEL_GEN_PATH,
            {"--remark", d.Remark, "--freq", std::to_string(std::lround(frequency)), "--start",
             d.StartText, "--end", end, d.FormulaX, name + ".dbn"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
}

class LabTest : public ::testing::TestWithParam<Lab> {
 protected:
  // Runs `scheme`.skm of `folder` with `work` as the work folder (the current one) and checks
  // every watch against its solution and bound.
  RunError RunAndCheck(const fs::path& folder, const std::string& scheme, const fs::path& work) {
    RunError error;
    const std::string skm = (folder / (scheme + ".skm")).string();
    const Times times = SchemeTimes(skm);
    EXPECT_TRUE(times.read) << skm;
    const testsupport::ProcessOutcome run = RunIn(work, ORBALIS_RUN_PATH, {skm});
    EXPECT_EQ(run.exitCode, 0) << run.errors;

    for (const WatchSolution& watch : GetParam().watches) {
      const std::string file = scheme + "-" + std::to_string(watch.watch) + ".dbn";
      const Signal signal = ReadSignal((folder / file).string());
      EXPECT_TRUE(signal.read) << file;
      EXPECT_EQ(signal.freq, std::lround(1 / times.display)) << file;
      EXPECT_EQ(signal.startTime, 0.0f) << file;
      EXPECT_EQ(signal.values.size(),
                static_cast<std::size_t>(std::lround(times.end / times.display)) + 1)
          << file;
      // Every display step is checked; a failure names the first one beyond the bound.
      int beyond = 0;
      std::string first;
      for (std::size_t k = 0; k < signal.values.size(); ++k) {
        const double t = static_cast<double>(k) * times.display;
        const double exact = watch.exact(t);
        const double bound = SampleBound(watch, t, times.step);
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
      EXPECT_EQ(beyond, 0) << file << " with the step " << times.step << ": " << first;
    }
    return error;
  }

  TempDir run;
};

TEST_P(LabTest, WatchesFollowTheExactSolutionWithinTheMethodsBound) {
  const Lab& lab = GetParam();
  CopyLab(lab.folder, run.path());
  // Started elsewhere, as from a menu: the inputs are found beside the scheme.
  TempDir elsewhere;
  const RunError full = RunAndCheck(run.path(), lab.scheme, elsewhere.path());
  EXPECT_GT(full.samples, 0);
  if (!lab.firstOrder) return;

  // The same scheme with the compute step halved (and its replayed inputs sampled twice as fast).
  TempDir half;
  CopyLab(lab.folder, half.path());
  const std::string skm = (half.path() / (std::string(lab.scheme) + ".skm")).string();
  orbalis::SchemeFileContents contents = orbalis::ReadSchemeBytes(ReadFileBytes(skm));
  ASSERT_EQ(contents.status, orbalis::SchemeFileContents::Status::Read);
  const double h = std::stod(Point(contents.scheme.Parameters.ComputeStep));
  std::string halfStep = std::to_string(h / 2);
  halfStep.erase(halfStep.find_last_not_of('0') + 1);
  contents.scheme.Parameters.ComputeStep = halfStep;
  testsupport::WriteFileBytes((half.path() / "half.skm").string(),
                              orbalis::SchemeFileBytes(contents.scheme));
  for (const char* description : lab.replay) GenerateAt(half.path(), description, 2 / h);
  // Started in the lab's folder, as its README says.
  const RunError halved = RunAndCheck(half.path(), "half", half.path());
  ASSERT_GT(halved.largest, 0.0);
  const double ratio = full.largest / halved.largest;
  EXPECT_GT(ratio, 1.7) << full.largest << " with the step " << h << ", " << halved.largest
                        << " with half of it";
  EXPECT_LT(ratio, 2.3) << full.largest << " with the step " << h << ", " << halved.largest
                        << " with half of it";
}

INSTANTIATE_TEST_SUITE_P(Labs, LabTest, ::testing::ValuesIn(Labs()),
                         [](const auto& info) { return std::string(info.param.scheme); });

// ---- The README pictures ------------------------------------------------------------------------

std::vector<std::string> LabFolders() {
  std::vector<std::string> folders;
  for (const auto& entry : fs::directory_iterator(EXAMPLES_DIR)) {
    if (entry.is_directory()) folders.push_back(entry.path().filename().string());
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

// The commands of the README's paragraph that says how its pictures were made ("Снимок сделан
// так:", "Снимки сделаны так:"): every `vizor-calc ...` and `vizor-render ...` in backquotes there.
std::vector<std::string> PictureCommands(const std::string& readme) {
  std::vector<std::string> commands;
  std::istringstream lines(readme);
  std::string line;
  std::string paragraph;
  bool pictures = false;
  auto take = [&] {
    for (std::size_t open = paragraph.find('`'); pictures && open != std::string::npos;) {
      const std::size_t close = paragraph.find('`', open + 1);
      if (close == std::string::npos) break;
      const std::string command = paragraph.substr(open + 1, close - open - 1);
      if (command.rfind("vizor-render ", 0) == 0 || command.rfind("vizor-calc ", 0) == 0)
        commands.push_back(command);
      open = paragraph.find('`', close + 1);
    }
    paragraph.clear();
    pictures = false;
  };
  while (std::getline(lines, line)) {
    if (line.empty()) {
      take();
      continue;
    }
    if (paragraph.empty()) pictures = line.rfind("Снимок", 0) == 0 || line.rfind("Снимки", 0) == 0;
    paragraph += line + " ";
  }
  take();
  return commands;
}

// The words of a command, split at blanks: the READMEs' commands hold no quotes, so they are
// typed alike in any shell.
std::vector<std::string> WordsOf(const std::string& command) {
  std::istringstream line(command);
  std::vector<std::string> words;
  for (std::string word; line >> word;) words.push_back(word);
  return words;
}

// The file a command writes: the word after -o.
std::string OutputOf(const std::vector<std::string>& words) {
  const auto o = std::find(words.begin(), words.end(), "-o");
  return o != words.end() && o + 1 != words.end() ? *(o + 1) : std::string();
}

// The committed pictures were drawn on Linux. On Windows the labels' glyphs come from another
// font rasterizer, so there the traces alone are compared: every pixel that is not grey (the
// labels, axes, ticks and the background), pixel for pixel.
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

class ReadmePictures : public ::testing::TestWithParam<std::string> {};

// Every scheme of the lab run in its folder, then the README's commands: each picture they draw
// is the committed one, and every picture of the folder is drawn by one of them.
TEST_P(ReadmePictures, AreDrawnByTheCommandsTheReadmeGives) {
  const std::string lab = GetParam();
  TempDir run;
  CopyLab(lab, run.path());
  for (const auto& entry : fs::directory_iterator(run.path())) {
    if (entry.path().extension() == ".skm") {
      const testsupport::ProcessOutcome scheme =
          RunIn(run.path(), ORBALIS_RUN_PATH, {entry.path().filename().string()});
      ASSERT_EQ(scheme.exitCode, 0) << entry.path() << ": " << scheme.errors;
    }
  }
  const std::vector<std::string> fonts = OnlyTheSuitesFonts(run.path());
  const std::vector<std::string> commands = PictureCommands(ReadFileBytes(run.File("README.md")));
  std::vector<std::string> drawn;
  for (const std::string& command : commands) {
    ASSERT_EQ(command.find_first_of("'\"\\$*?;&|<>()"), std::string::npos)
        << "`" << command << "` is not typed alike in every shell";
    std::vector<std::string> words = WordsOf(command);
    const std::string program = words.front() == "vizor-calc" ? VIZOR_CALC_PATH : VIZOR_RENDER_PATH;
    words.erase(words.begin());
    const std::string output = OutputOf(words);
    ASSERT_FALSE(output.empty()) << command;
    fs::remove(run.path() / output);
    const testsupport::ProcessOutcome ran = RunIn(run.path(), program, words, fonts);
    ASSERT_EQ(ran.exitCode, 0) << command << ": " << ran.errors;
    if (fs::path(output).extension() != ".png") continue;
    drawn.push_back(output);
    const QImage picture(run.File(output).c_str());
    const QImage committed((fs::path(EXAMPLES_DIR) / lab / output).string().c_str());
    ASSERT_FALSE(picture.isNull()) << output;
    ASSERT_FALSE(committed.isNull()) << lab << "/" << output;
    EXPECT_TRUE(picture.size() == committed.size() && Traces(picture) == Traces(committed))
        << lab << "/" << output << " is not what `" << command << "` draws";
  }
  EXPECT_FALSE(drawn.empty()) << lab << ": its README names no command for its picture";
  for (const auto& entry : fs::directory_iterator(fs::path(EXAMPLES_DIR) / lab)) {
    if (entry.path().extension() == ".png")
      EXPECT_NE(std::find(drawn.begin(), drawn.end(), entry.path().filename().string()),
                drawn.end())
          << lab << "/" << entry.path().filename().string() << " is drawn by no README command";
  }
}

INSTANTIATE_TEST_SUITE_P(Labs, ReadmePictures, ::testing::ValuesIn(LabFolders()),
                         [](const auto& info) { return info.param; });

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
  const testsupport::ProcessOutcome generated =
      RunIn(run.path(), ZEL_GEN_PATH,
            {"--y", d.FormulaY, "--remark", d.Remark, "--freq", d.FrequencyText, "--start",
             d.StartText, "--end", d.EndText, d.FormulaX, "figure.dbn"});
  ASSERT_EQ(generated.exitCode, 0) << generated.errors;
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
    const testsupport::ProcessOutcome harmonic =
        RunIn(run.path(), ORBALIS_RUN_PATH, {"harmonic.skm"});
    ASSERT_EQ(harmonic.exitCode, 0) << harmonic.errors;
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
  const testsupport::ProcessOutcome cosine = RunIn(
      run.path(), ZEL_GEN_PATH,
      {"--remark", "cos t", "--freq", "10", "--start", "0", "--end", "10.05", "Cos(t)", "cos.dbn"});
  ASSERT_EQ(cosine.exitCode, 0) << cosine.errors;
  auto bound = [&](long k) {
    const double t = k / 10.0;
    return OscillatorBound(0, false, t, h) + ClockDrift(k, 10) + kUnit + Rounding(2);
  };
  double largest = 0;
  for (long k = 0; k <= 100; ++k) largest = std::max(largest, bound(k));
  EXPECT_LT(largest, 0.0055);  // "около h/2 = 0,005", as the README says
  const std::string tolerance = std::to_string(std::ceil(largest * 1e6) / 1e6);
  const testsupport::ProcessOutcome within = RunIn(
      run.path(), VIZOR_CALC_PATH,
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
  const testsupport::ProcessOutcome beyond =
      RunIn(run.path(), VIZOR_CALC_PATH,
            {"--tolerance", std::to_string(seen / 2), "harmonic-1.dbn", "cos.dbn"});
  EXPECT_EQ(beyond.exitCode, 1) << beyond.errors;
}

TEST_F(HarmonicMeasures, PhasePlaneOfXAndItsDerivativeIsTheUnitCircle) {
  const testsupport::ProcessOutcome calc =
      RunIn(run.path(), VIZOR_CALC_PATH,
            {"--phase", "-o", "phase.dbn", "harmonic-1.dbn", "harmonic-2.dbn"});
  ASSERT_EQ(calc.exitCode, 0) << calc.errors;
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
