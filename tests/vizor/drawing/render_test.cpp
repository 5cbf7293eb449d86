// vizor-render run as a program: its picture against the same picture composed here, and its
// SVG and PDF pictures against its PNG.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "signal/output_file.h"
#include "signal/signal_writer.h"
#include "tests/support/process.h"
#include "tests/support/recording_errors.h"
#include "tests/support/svg_rendering.h"
#include "tests/support/temp_dir.h"
#include "vizor/drawing/picture.h"
#include "vizor/drawing/picture_file.h"
#include "vizor/drawing/vector_picture.h"
#include "vizor/store/tfield.h"

namespace {

// vizor-render run with `args` in the test's folder.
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
  EXPECT_TRUE(signalfile::WriteSignalHeader(path, signalfile::Layout::Binary, header));
  std::vector<float> values;
  for (int i = 0; i <= 630; ++i) values.push_back(static_cast<float>(std::sin(i / 100.0)));
  EXPECT_TRUE(signalfile::AppendSignalSamples(path, signalfile::Layout::Binary, values));
  return path;
}

// The picture the window would show after the same steps.
QImage Expected(const std::vector<std::string>& files, const double* window, int fit) {
  testsupport::RecordingErrors errors;
  vizor::TField field(errors);
  for (const std::string& f : files) field.LoadIntoSlot(0, f, nullptr);
  if (window != nullptr) field.Position.SetWindow(window[0], window[1], window[2], window[3]);
  if (fit != 0) field.FitToFunction(fit);
  QImage picture = vizor::NewPicture();
  vizor::RedrawAll(field, picture, nullptr);
  return picture;
}

void ExpectSamePicture(const std::string& png, const QImage& expected) {
  QImage written(QString::fromStdString(png));
  ASSERT_FALSE(written.isNull()) << png;
  EXPECT_EQ(written.width(), 460);
  EXPECT_EQ(written.height(), 381);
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
  EXPECT_EQ(Render(dir, {"--window", "-1,2,7,-2", "--fit=1", "--output=" + both, sine}).exitCode,
            0);
  ExpectSamePicture(both, Expected({sine}, window, 1));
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
    EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "" : args.back());
    EXPECT_NE(run.errors.find("usage: vizor-render"), std::string::npos);
  }
  EXPECT_EQ(Render(dir, {"-o", dir.File("no/such/folder/x.png")}).exitCode, 1);
  const std::string empty = dir.File("empty.png");
  EXPECT_EQ(Render(dir, {"-o", empty}).exitCode, 0);
  ExpectSamePicture(empty, Expected({}, nullptr, 0));
}

// Ink: a pixel clearly off white.
bool Ink(QRgb c) { return 255 - std::min({qRed(c), qGreen(c), qBlue(c)}) > 64; }

// Whether `c` is `ink` laid over white with some coverage: white's distance to both points the
// same way, and `c` a fifth of the way at least.
bool Shade(QRgb c, QRgb ink) {
  const double a[3] = {255.0 - qRed(c), 255.0 - qGreen(c), 255.0 - qBlue(c)};
  const double b[3] = {255.0 - qRed(ink), 255.0 - qGreen(ink), 255.0 - qBlue(ink)};
  const double ab = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  const double aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
  const double bb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
  if (aa == 0 || bb == 0) return false;
  return ab / std::sqrt(aa * bb) > 0.9 && std::sqrt(aa / bb) > 0.2;
}

struct Matches {
  int ink = 0;        ///< ink pixels looked at
  int unmatched = 0;  ///< with no shade of their colour within one pixel in the other picture
  int elsewhere = 0;  ///< with none in the same pixel
};

Matches Match(const QImage& from, const QImage& in) {
  Matches m;
  for (int y = 0; y < from.height(); ++y) {
    for (int x = 0; x < from.width(); ++x) {
      const QRgb c = from.pixel(x, y);
      if (!Ink(c)) continue;
      ++m.ink;
      auto like = [&](int dx, int dy) {
        if (!in.valid(x + dx, y + dy)) return false;
        const QRgb d = in.pixel(x + dx, y + dy);
        return Shade(d, c) || Shade(c, d);
      };
      bool found = like(0, 0);
      m.elsewhere += !found;
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dx = -1; dx <= 1 && !found; ++dx) found = like(dx, dy);
      }
      m.unmatched += !found;
    }
  }
  return m;
}

// `drawn` shows the picture `png` within anti-aliasing: the same size; each one's ink has a
// shade of its colour within one pixel in the other (but for a few pixels where traces of
// different colours cross and blend into neither), and nearly all of the PNG's in the very pixel.
void ExpectSameWithinAntiAliasing(const QImage& drawn, const QImage& png) {
  ASSERT_EQ(drawn.size(), png.size());
  const Matches missing = Match(png, drawn);
  const Matches extra = Match(drawn, png);
  EXPECT_GT(missing.ink, 1000);
  EXPECT_LE(missing.unmatched, missing.ink / 200) << "of " << missing.ink << " ink pixels";
  EXPECT_LE(extra.unmatched, extra.ink / 200) << "of " << extra.ink << " ink pixels drawn";
  EXPECT_LE(missing.elsewhere, missing.ink / 50) << "of " << missing.ink << " ink pixels";
}

// Three shapes over the axes and labels: a slow sine, a Lissajous figure of pairs (Y against X,
// leaving and entering the window), a fast decaying one with a NaN and a sample far away.
std::vector<std::string> ThreeSignals(const testsupport::TempDir& dir) {
  std::vector<std::string> files = {GeneratorSine(dir)};
  signalfile::SignalHeader pairs;
  pairs.Remark = "PAIRS";
  pairs.Freq = 100;
  pairs.Type = 1;
  files.push_back(dir.File("pairs.dxt"));
  EXPECT_TRUE(signalfile::WriteSignalHeader(files.back(), signalfile::Layout::Text, pairs));
  std::vector<float> x;
  std::vector<float> y;
  for (int i = 0; i <= 2000; ++i) {
    x.push_back(static_cast<float>(9 * std::sin(3 * i / 318.3)));
    y.push_back(static_cast<float>(2.5 * std::cos(2 * i / 318.3)));
  }
  EXPECT_TRUE(signalfile::AppendSignalSamples(files.back(), signalfile::Layout::Text, x, y));
  signalfile::SignalHeader fast;
  fast.Remark = "FAST";
  fast.Freq = 1000;
  files.push_back(dir.File("fast.dbn"));
  EXPECT_TRUE(signalfile::WriteSignalHeader(files.back(), signalfile::Layout::Binary, fast));
  std::vector<float> values;
  for (int i = 0; i <= 6000; ++i)
    values.push_back(static_cast<float>(std::exp(-i / 2000.0) * std::cos(i / 20.0)));
  values[3000] = std::nanf("");
  values[4500] = 1e30f;
  EXPECT_TRUE(signalfile::AppendSignalSamples(files.back(), signalfile::Layout::Binary, values));
  return files;
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(VizorRender, SvgAndPdfDrawThePngsPictureAsVectorStrokes) {
  testsupport::TempDir dir;
  const std::vector<std::string> files = ThreeSignals(dir);
  const std::vector<std::string> view = {"--window=-1,2.5,7,-2.5"};
  const std::string png = dir.File("p.png");
  ASSERT_EQ(Render(dir, With(With(view, {"-o", png}), files)).exitCode, 0);
  const QImage expected = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);

  // SVG: a document of 460 x 381 pixels whose strokes carry the slots' colours and whose
  // labels are texts.
  const std::string svg = dir.File("p.SVG");
  const testsupport::ProcessOutcome svgRun = Render(dir, With(With(view, {"-o", svg}), files));
  ASSERT_EQ(svgRun.exitCode, 0) << svgRun.errors;
  const std::string svgBytes = testsupport::ReadFileBytes(svg);
  QXmlStreamReader xml(QByteArray::fromStdString(svgBytes));
  ASSERT_TRUE(xml.readNextStartElement());
  EXPECT_EQ(xml.name(), QStringLiteral("svg"));
  EXPECT_EQ(xml.attributes().value(QStringLiteral("viewBox")), QStringLiteral("0 0 460 381"));
  QStringList texts;
  QStringList strokes;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QStringLiteral("text"))
      texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    if (xml.isStartElement() && xml.attributes().hasAttribute(QStringLiteral("stroke")))
      strokes << xml.attributes().value(QStringLiteral("stroke")).toString();
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("(-0.6,0.0)"))) << texts.join(' ').toStdString();
  for (const char* colour : {"#000000", "#800000", "#008000", "#000080"})
    EXPECT_TRUE(strokes.contains(QString::fromLatin1(colour))) << colour;
  // Rendered back by another renderer where there is one (Qt Svg's, not on Windows).
  if (testsupport::CanRenderSvg()) {
    const std::optional<QImage> fromSvg =
        testsupport::RenderSvg(QByteArray::fromStdString(svgBytes), QSize(460, 381));
    ASSERT_TRUE(fromSvg.has_value());
    ExpectSameWithinAntiAliasing(*fromSvg, expected);
  }

  // PDF: one page of 460 x 381 points that a reader renders as the same picture.
  const std::string pdf = dir.File("p.pdf");
  const testsupport::ProcessOutcome pdfRun = Render(dir, With(With(view, {"-o", pdf}), files));
  ASSERT_EQ(pdfRun.exitCode, 0) << pdfRun.errors;
  EXPECT_EQ(testsupport::ReadFileBytes(pdf).substr(0, 5), "%PDF-");
#ifdef _WIN32
  GTEST_SKIP() << "poppler's pdftoppm is a Linux program";
#endif
  const testsupport::ProcessOutcome shown = testsupport::RunProcess(
      "/usr/bin/pdftoppm", {"-png", "-r", "72", "-singlefile", pdf, dir.File("fromPdf")});
  ASSERT_EQ(shown.exitCode, 0) << shown.errors;
  const QImage fromPdf =
      QImage(QString::fromStdString(dir.File("fromPdf.png"))).convertToFormat(QImage::Format_RGB32);
  ExpectSameWithinAntiAliasing(fromPdf, expected);
}

TEST(VizorRender, AVectorPictureReplacesAnEarlierFileOnlyWhenWhole) {
  testsupport::TempDir dir;
  const std::string sine = GeneratorSine(dir);
  for (const char* name : {"v.svg", "v.pdf"}) {
    const std::string out = dir.File(name);
    testsupport::WriteFileBytes(out, "earlier");
    ASSERT_EQ(Render(dir, {"-o", out, sine}).exitCode, 0);
    EXPECT_NE(testsupport::ReadFileBytes(out), "earlier");
    EXPECT_TRUE(signalfile::TemporaryFilesOf(out).empty());
    // A folder where the picture should go is refused, and names the path.
    const std::string folder = dir.File(std::string("folder.") + (name + 2));
    std::filesystem::create_directory(folder);
    const testsupport::ProcessOutcome refused = Render(dir, {"-o", folder, sine});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find(folder), std::string::npos) << refused.errors;
  }
}

TEST(VectorPicture, ALongSignalGivesAFewPointsAColumn) {
  testsupport::RecordingErrors errors;
  vizor::TField field(errors);
  auto noisy = std::make_unique<vizor::TFunction>();
  std::uint32_t state = 1;
  for (int i = 0; i < vizor::kMaxSamples; ++i) {
    state = state * 1664525u + 1013904223u;
    noisy->Append(i / 1000.0f, static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
  }
  ASSERT_TRUE(field.AdoptFunction(1, std::move(noisy)));
  ASSERT_TRUE(field.FitToFunction(1));
  // Every sample on its own would take some 15 MB; four points a column of 460 a few kB.
  const QByteArray svg = vizor::PictureSvg(field);
  EXPECT_LT(svg.size(), 100000);
  EXPECT_TRUE(svg.contains("stroke=\"#800000\""));
}

}  // namespace
