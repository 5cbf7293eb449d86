// vizor-render run as a program: its picture against the same picture composed here.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "signal/signal_writer.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/vizor/ui/gui_environment.h"
#include "tests/vizor/ui/recording_errors.h"
#include "vizor/store/tfield.h"
#include "vizor/ui/picture.h"

namespace {

// GoogleTest takes ownership of the environment, so it must come from new and must not be deleted
// here. Registering it while namespace-scope objects are initialized puts it in place before the
// first test composes a picture in this process.
const auto* const kGui = ::testing::AddGlobalTestEnvironment(new testsupport::GuiEnvironment);

testsupport::ProcessOutcome Render(const testsupport::TempDir& dir,
                                   const std::vector<std::string>& args) {
  return testsupport::RunProcess(VIZOR_RENDER, args, dir.path().string());
}

// A generator signal: Sin(t) at 100 Hz from 0 to 6.3, in the generator's binary layout.
std::string GeneratorSine(const testsupport::TempDir& dir) {
  const std::string path = dir.File("sine.dbn");
  signalfile::SignalHeader header;
  header.Remark = "SINE";
  header.FunctionX = "Sin(t)";
  header.Freq = 100;
  // The header goes first because the samples are appended behind it. EXPECT is used since ASSERT
  // returns without a value, which does not compile in a function returning a string.
  EXPECT_TRUE(signalfile::WriteSignalHeader(path, signalfile::Layout::Binary, header));
  std::vector<float> values;
  // Both ends are included, which makes 631 samples. The last, i = 630, lies at t = 6.3, just past
  // a full period of 6.283, so the file holds one peak near 1.57 and one trough near 4.71.
  for (int i = 0; i <= 630; ++i) values.push_back(static_cast<float>(std::sin(i / 100.0)));
  EXPECT_TRUE(signalfile::AppendSignalSamples(path, signalfile::Layout::Binary, values));
  return path;
}

// The picture the window would show after the same steps.
QImage Expected(const std::vector<std::string>& files, const double* window, int fit) {
  testsupport::RecordingErrors errors;
  vizor::TField field(errors);
  for (const std::string& f : files) field.LoadIntoSlot(0, f, nullptr);
  // The four numbers are left, top, right and bottom; null keeps the starting window, and a fit of
  // 0 means none. The window is set before the fit, the order the program is held to when both
  // options are given.
  if (window != nullptr) field.Position.SetWindow(window[0], window[1], window[2], window[3]);
  if (fit != 0) field.FitToFunction(fit);
  QImage picture = vizor::NewPicture();
  vizor::RedrawAll(field, picture, nullptr);
  return picture;
}

void ExpectSamePicture(const std::string& png, const QImage& expected) {
  QImage written(QString::fromStdString(png));
  // ASSERT leaves only this helper, so the calling test goes on after an unreadable picture.
  ASSERT_FALSE(written.isNull()) << png;
  EXPECT_EQ(written.width(), 460);
  EXPECT_EQ(written.height(), 381);
  // QImage equality also compares the pixel format, and a PNG may load in another one than the
  // composed picture has, so the loaded picture is converted first.
  EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), expected);
}

TEST(VizorRender, WritesTheFittedPictureOfAGeneratorFile) {
  testsupport::TempDir dir;
  const std::string sine = GeneratorSine(dir);
  const std::string out = dir.File("fit.png");
  const testsupport::ProcessOutcome run = Render(dir, {"--fit", "1", "-o", out, sine});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors, "");
  const QImage expected = Expected({sine}, nullptr, 1);
  ExpectSamePicture(out, expected);
  // Fitted: the peak of the sine touches the top row, its trough the bottom of the plot.
  QImage written(QString::fromStdString(out));
  // Each comparison adds 0 or 1, so the sum is the number of pixels of that exact colour in row 0.
  int topRow = 0;
  for (int x = 0; x < 460; ++x) topRow += written.pixel(x, 0) == 0xFF800000u;
  EXPECT_GT(topRow, 0);
  EXPECT_EQ(written.pixel(0, 190), 0xFF800000u);  // sin(0) = 0 at the left edge, mid height
}

TEST(VizorRender, WindowThenFitBothApplyInThatOrder) {
  testsupport::TempDir dir;
  const std::string sine = GeneratorSine(dir);
  const double window[4] = {-1, 2, 7, -2};
  const std::string out = dir.File("w.png");
  EXPECT_EQ(Render(dir, {"--window=-1,2,7,-2", "-o", out, sine}).exitCode, 0);
  ExpectSamePicture(out, Expected({sine}, window, 0));
  const std::string both = dir.File("both.png");
  // The two runs also cover both spellings of an option, with the value joined by an equals sign
  // or given as the next argument.
  EXPECT_EQ(Render(dir, {"--window", "-1,2,7,-2", "--fit=1", "--output=" + both, sine}).exitCode,
            0);
  ExpectSamePicture(both, Expected({sine}, window, 1));
  // If the fit did not change this picture, the comparison above would pass even with the option
  // ignored.
  EXPECT_NE(Expected({sine}, window, 0), Expected({sine}, window, 1));
}

TEST(VizorRender, PrintsEveryErrorWritesThePictureAndExitsWithOne) {
  testsupport::TempDir dir;
  const std::string sine = GeneratorSine(dir);
  const std::string missing = dir.File("missing.dxt");
  const std::string out = dir.File("e.png");
  const testsupport::ProcessOutcome run =
      Render(dir, {"-o", out, "--window", "7,5,7,-5", missing, "--fit", "2", sine});
  EXPECT_EQ(run.exitCode, 1) << "an input that could not be read";
  // The messages come in the order file, window, fit, although the window stands before the
  // missing file on the command line: inputs are read before the options are applied. The window
  // 7,5,7,-5 has zero width.
  EXPECT_EQ(run.errors, "Файл " + missing + " не найден.\n" + vizor::kTimeScaleTooLarge + "\n" +
                            vizor::kNoSignalToFit + "\n");
  ExpectSamePicture(out, Expected({sine}, nullptr, 0));
}

TEST(VizorRender, UsageErrorsExitWithTwoAndUnwritableOutputWithOne) {
  testsupport::TempDir dir;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"a.dbn"},
                                             {"-o"},
                                             {"-o", dir.File("x.png"), "--fit", "9"},
                                             {"-o", dir.File("x.png"), "--fit=one"},
                                             {"-o", dir.File("x.png"), "--window", "1,2,3"},
                                             {"-o", dir.File("x.png"), "--window=1,2,3,x"},
                                             {"-o", dir.File("x.png"), "--zoom", "2"}}) {
    const testsupport::ProcessOutcome run = Render(dir, args);
    // Calling back() on an empty vector is undefined, and the first case has no arguments.
    EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "" : args.back());
    EXPECT_NE(run.errors.find("usage: vizor-render"), std::string::npos);
  }
  // The arguments are well formed here and only the writing fails, hence 1 and not 2. A run with
  // no input at all is valid too and draws a picture without signals.
  EXPECT_EQ(Render(dir, {"-o", dir.File("no/such/folder/x.png")}).exitCode, 1);
  const std::string empty = dir.File("empty.png");
  EXPECT_EQ(Render(dir, {"-o", empty}).exitCode, 0);
  ExpectSamePicture(empty, Expected({}, nullptr, 0));
}

}  // namespace
