#include "vizor/drawing/picture.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "tests/support/recording_errors.h"
#include "vizor/drawing/line_raster.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kMaroon = 0xFF800000;
constexpr QRgb kFuchsia = 0xFFFF00FF;
constexpr QRgb kSentinel = 0xFF123456;

std::unique_ptr<vizor::TFunction> MakeFunction(const std::vector<std::pair<float, float>>& samples,
                                               std::uint32_t colour) {
  auto f = std::make_unique<vizor::TFunction>();
  f->Color = colour;
  for (const auto& [x, y] : samples) f->Append(x, y);
  return f;
}

// A white picture with the trace of `samples` alone, in the starting window unless given.
QImage Trace(const std::vector<std::pair<float, float>>& samples,
             const vizor::TPosition& position = vizor::TPosition()) {
  QImage picture = vizor::NewPicture();
  vizor::PlotFunction(*MakeFunction(samples, 0x800000), picture, position);
  return picture;
}

int CountColoured(const QImage& picture, QRgb colour) {
  int n = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) n += picture.pixel(x, y) == colour;
  }
  return n;
}

class Background : public ::testing::Test {
 protected:
  void SetUp() override {
    picture_ = QImage(460, 381, QImage::Format_RGB32);
    picture_.fill(kSentinel);
    vizor::DrawBackground(field_, picture_);
  }
  QRgb At(int x, int y) const { return picture_.pixel(x, y); }

  testsupport::RecordingErrors errors_;
  vizor::TField field_{errors_};
  QImage picture_;
};

TEST_F(Background, LeavesTheRowBelowThePlotRectangleUntouched) {
  for (int x = 0; x < 460; ++x) ASSERT_EQ(At(x, 380), kSentinel) << x;
  EXPECT_EQ(At(459, 379), kWhite);
  EXPECT_EQ(At(0, 0), kWhite);
  EXPECT_EQ(At(300, 300), kWhite);
}

TEST_F(Background, ValueAxisRunsUpToItsArrowHead) {
  for (int y = 20; y <= 360; ++y) ASSERT_EQ(At(20, y), kBlack) << y;
  EXPECT_EQ(At(20, 361), kWhite);  // the line's start is (20, 360); nothing below it
  EXPECT_EQ(At(20, 19), kWhite);
  // The arrow's strokes end before (17, 30) and (23, 30).
  EXPECT_EQ(At(17, 29), kBlack);
  EXPECT_EQ(At(23, 29), kBlack);
  EXPECT_EQ(At(17, 30), kWhite);
  EXPECT_EQ(At(23, 30), kWhite);
  EXPECT_EQ(At(19, 22), kBlack);
  EXPECT_EQ(At(21, 22), kBlack);
}

TEST_F(Background, ValueAxisTicksAreFourPixelsAcross) {
  for (int y : {40, 180, 200, 340}) {
    for (int x = 18; x <= 21; ++x) EXPECT_EQ(At(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(At(17, y), kWhite) << y;
    EXPECT_EQ(At(22, y), kWhite) << y;
  }
  EXPECT_EQ(At(18, 30), kWhite);   // no tick above row 40
  EXPECT_EQ(At(18, 350), kWhite);  // nor below row 340
  EXPECT_EQ(At(18, 185), kWhite);
}

TEST_F(Background, TimeAxisRunsRightToItsArrowHead) {
  for (int x = 10; x <= 440; ++x) ASSERT_EQ(At(x, 190), kBlack) << x;
  EXPECT_EQ(At(9, 190), kWhite);
  EXPECT_EQ(At(441, 190), kWhite);
  EXPECT_EQ(At(431, 193), kBlack);
  EXPECT_EQ(At(431, 187), kBlack);
  EXPECT_EQ(At(430, 193), kWhite);
  EXPECT_EQ(At(430, 187), kWhite);
  for (int x : {40, 220, 420}) {
    for (int y = 188; y <= 191; ++y) EXPECT_EQ(At(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(At(x, 187), kWhite) << x;
    EXPECT_EQ(At(x, 192), kWhite) << x;
  }
  EXPECT_EQ(At(30, 188), kWhite);
  EXPECT_EQ(At(430, 188), kWhite);
}

TEST_F(Background, LabelsSitInTheirCellsInBlack) {
  const QFont font = vizor::LabelFont();
  const QFontMetrics metrics(font);
  EXPECT_LE(metrics.height(), 10);
  EXPECT_GE(metrics.height(), 8);
  std::vector<vizor::AxisLabel> labels = field_.ValueAxis.Labels(field_.Position);
  for (const auto& l : field_.TimeAxis.Labels(field_.Position)) labels.push_back(l);
  for (const vizor::AxisLabel& label : labels) {
    const int width = metrics.horizontalAdvance(QString::fromStdString(label.Text));
    int black = 0;
    for (int y = label.Y; y < label.Y + metrics.height(); ++y) {
      for (int x = label.X; x < label.X + width; ++x) {
        const QRgb c = At(x, y);
        EXPECT_TRUE(c == kBlack || c == kWhite) << label.Text;
        black += c == kBlack;
      }
    }
    EXPECT_GT(black, 5) << label.Text;
    // Nothing of the label left of its place or above its cell.
    for (int y = label.Y; y < label.Y + metrics.height(); ++y)
      EXPECT_EQ(At(label.X - 1, y), kWhite);
    for (int x = label.X; x < label.X + width; ++x) EXPECT_EQ(At(x, label.Y - 1), kWhite);
  }
}

TEST(PlotFunction, OneSampleDrawsNothing) { EXPECT_EQ(Trace({{0, 50}}), vizor::NewPicture()); }

TEST(PlotFunction, LinesExcludeTheirEndPoint) {
  // (0, 50) is pixel (20, 140); (10, 50) is (30, 140); (10, 20) is (30, 170). The last pixel
  // is repeated: steps of zero length draw nothing either.
  const QImage p = Trace({{0, 50}, {10, 50}, {10, 20}, {10.5f, 20}, {10, 19.5f}});
  for (int x = 20; x <= 29; ++x) EXPECT_EQ(p.pixel(x, 140), kMaroon) << x;
  for (int y = 140; y <= 169; ++y) EXPECT_EQ(p.pixel(30, y), kMaroon) << y;
  EXPECT_EQ(p.pixel(30, 170), kWhite);
  EXPECT_EQ(p.pixel(19, 140), kWhite);
  EXPECT_EQ(CountColoured(p, kMaroon), 40);
}

TEST(PlotFunction, DiagonalLinesStepOnePixelEachWay) {
  const QImage p = Trace({{0, 0}, {5, 5}});
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p.pixel(20 + i, 190 - i), kMaroon) << i;
  EXPECT_EQ(CountColoured(p, kMaroon), 5);
}

TEST(PlotFunction, TheEnteringSegmentIsDrawnFromItsInsideEnd) {
  // (-25, 50) lies left of the window (pixel x -5); (0, 50) is inside at (20, 140). The entering
  // segment runs from the inside end, which is drawn, towards the outside end.
  const QImage p = Trace({{-25, 50}, {0, 50}});
  for (int x = 0; x <= 20; ++x) EXPECT_EQ(p.pixel(x, 140), kMaroon) << x;
  EXPECT_EQ(CountColoured(p, kMaroon), 21);
}

TEST(PlotFunction, NothingIsDrawnBeforeTheFirstSampleInside) {
  // The first segment crosses the whole picture at row 140 but both its ends are outside.
  const QImage p = Trace({{-100, 50}, {1000, 50}, {400, 60}});
  EXPECT_EQ(p.pixel(100, 140), kWhite);
  EXPECT_EQ(p.pixel(420, 130), kMaroon);  // the entering segment, from its inside end
  EXPECT_EQ(p.pixel(459, 129), kWhite);
  EXPECT_GT(CountColoured(p, kMaroon), 30);
  EXPECT_EQ(Trace({{0, 500}, {10, 600}, {-100, -500}}), Trace({{0, 500}}));  // never inside
}

TEST(PlotFunction, AReEnteringTraceIsOneUnbrokenPolyline) {
  // Inside at (20, 140), out above the picture, back in at (30, 140): the way back in is an
  // ordinary segment, so its end pixel (30, 140) is not drawn.
  const QImage p = Trace({{0, 50}, {0, 250}, {10, 50}});
  for (int y = 0; y <= 140; ++y) EXPECT_EQ(p.pixel(20, y), kMaroon) << y;
  EXPECT_EQ(p.pixel(30, 139), kMaroon);
  EXPECT_EQ(p.pixel(30, 140), kWhite);
  EXPECT_EQ(p.pixel(25, 40), kMaroon);  // half-way down from (20, -60) to (30, 140)
}

TEST(PlotFunction, FarCoordinatesKeepTheSegmentsDirection) {
  // (3e30, 1e30) is far beyond any integer pixel; the segment from the crossing still rises one
  // pixel for every three to the right, across the whole picture.
  const QImage p = Trace({{0, 0}, {3e30f, 1e30f}});
  EXPECT_EQ(p.pixel(20, 190), kMaroon);
  EXPECT_EQ(p.pixel(23, 189), kMaroon);
  EXPECT_EQ(p.pixel(50, 180), kMaroon);
  EXPECT_EQ(p.pixel(459, 44), kMaroon);
  EXPECT_EQ(CountColoured(p, kMaroon), 440);
}

TEST(PlotFunction, HugeScalesAndSamplesThatAreNoNumberDoNotFail) {
  const float unit = std::ldexp(1.0f, -24);  // one pixel at the scale 2^24
  vizor::TPosition position;
  ASSERT_TRUE(position.SetWindow(0, 380 * unit, 460 * unit, 0));
  ASSERT_EQ(position.TimeScale(), 16777216.0);
  // Only the first segment can be drawn: from (200, 180) down and right at 45 degrees towards
  // pixels around 5e45; every segment touching a NaN or an infinity is left out.
  const QImage p = Trace({{200 * unit, 200 * unit},
                          {3e38f, -3e38f},
                          {NAN, 0},
                          {200 * unit, 100 * unit},
                          {-INFINITY, 0},
                          {300 * unit, 100 * unit}},
                         position);
  EXPECT_EQ(p.pixel(200, 180), kMaroon);
  EXPECT_EQ(p.pixel(201, 181), kMaroon);
  EXPECT_EQ(p.pixel(400, 380), kMaroon);
  EXPECT_EQ(CountColoured(p, kMaroon), 201);
}

TEST(PlotFunction, TheBlockBoundaryDoesNotBreakTheTrace) {
  // 1025 samples: sample 1023 ends block 0, sample 1024 opens block 1.
  std::vector<std::pair<float, float>> samples(1025, {0.0f, 50.0f});
  samples[1024] = {10.0f, 50.0f};
  const QImage p = Trace(samples);
  for (int x = 20; x <= 29; ++x) EXPECT_EQ(p.pixel(x, 140), kMaroon) << x;
  EXPECT_EQ(CountColoured(p, kMaroon), 10);
}

TEST(PlotFunction, ManySamplesRestingOnTheLastPointLeaveItUnset) {
  // Up one pixel in column 25, then 40 samples on (25, 139); then flat along row 139 to
  // column 30 with 40 samples on each column.
  std::vector<std::pair<float, float>> samples(40, {5.0f, 50.0f});
  for (int i = 0; i < 40; ++i) samples.push_back({5.0f, 51.0f});
  const QImage up = Trace(samples);
  EXPECT_EQ(up.pixel(25, 140), kMaroon);
  EXPECT_EQ(up.pixel(25, 139), kWhite);
  EXPECT_EQ(CountColoured(up, kMaroon), 1);
  for (int x = 6; x <= 10; ++x) {
    for (int i = 0; i < 40; ++i) samples.push_back({static_cast<float>(x), 51.0f});
  }
  const QImage along = Trace(samples);
  for (int x = 25; x <= 29; ++x) EXPECT_EQ(along.pixel(x, 139), kMaroon) << x;
  EXPECT_EQ(along.pixel(30, 139), kWhite);
  EXPECT_EQ(CountColoured(along, kMaroon), 6);
}

// The trace rule followed literally, one general line per segment, to hold the fast trace
// drawing against.
QImage LiteralTrace(const vizor::TFunction& f, const vizor::TPosition& p,
                    QImage picture = vizor::NewPicture()) {
  vizor::Raster raster{reinterpret_cast<std::uint32_t*>(picture.bits()), picture.bytesPerLine() / 4,
                       picture.width(), picture.height()};
  const std::uint32_t pixel = 0xFF000000u | f.Color;
  auto px = [&](const vizor::TSample& s) { return (s.X - p.LeftTime()) * p.TimeScale(); };
  auto py = [&](const vizor::TSample& s) { return (p.TopValue() - s.Y) * p.ValueScale(); };
  bool inside = p.Contains(f.Sample(0).X, f.Sample(0).Y);
  for (int i = 1; i < f.Count(); ++i) {
    const vizor::TSample& s = f.Sample(i);
    const vizor::TSample& prev = f.Sample(i - 1);
    if (p.Contains(s.X, s.Y)) {
      if (inside) {
        vizor::DrawLineReal(raster, px(prev), py(prev), px(s), py(s), pixel);
      } else {
        vizor::DrawLineReal(raster, px(s), py(s), px(prev), py(prev), pixel);
      }
      inside = true;
    } else if (inside) {
      vizor::DrawLineReal(raster, px(prev), py(prev), px(s), py(s), pixel);
    }
  }
  return picture;
}

TEST(PlotFunction, FastDrawingSetsExactlyTheLiteralRulesPixels) {
  std::uint32_t seed = 12345;
  auto random = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0;
  };
  vizor::TPosition position;
  ASSERT_TRUE(position.SetWindow(-3, 2, 7, -2));
  // Slow walks (mostly steps of one pixel or none), jumps, far excursions, a NaN, and the
  // stretch outside the window before the first entry.
  for (int round = 0; round < 6; ++round) {
    vizor::TFunction f;
    f.Color = 0x800000;
    double value = 5.0;  // starts above the window
    for (int i = 0; i < 5000; ++i) {
      const double r = random();
      if (r < 0.002 && round == 4) {
        value = (random() - 0.5) * 1e12;
      } else if (r < 0.02) {
        value = (random() - 0.5) * 6;
      } else {
        value += (random() - 0.5) * 0.02 * (round + 1);
      }
      if (i > 400 && value > 10) value = 0.5;
      const float t = round == 5 && i == 3000 ? NAN : static_cast<float>(-3.5 + i * 0.0025);
      f.Append(t, static_cast<float>(value));
    }
    QImage fast = vizor::NewPicture();
    vizor::PlotFunction(f, fast, position);
    const QImage literal = LiteralTrace(f, position);
    EXPECT_EQ(fast, literal) << "round " << round;
    EXPECT_GT(CountColoured(fast, kMaroon), 200) << "round " << round;
  }
}

// Signals of many shapes (slow, rippled, steep, flat, square, random walks, X running back,
// far excursions held or clipped, with or without a NaN, stairs and pairs resting for many
// samples on one row), of many lengths around the block and chunk sizes, from thousands of samples
// per pixel column to many columns per sample, in windows and zooms drawn at random, some of them
// wholly or partly beside the trace: the fast drawing sets exactly the literal rule's pixels.
TEST(PlotFunction, RandomTracesInRandomWindowsMatchTheLiteralRule) {
  std::mt19937 random(5262);
  auto uniform = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(random);
  };
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int lengths[] = {1, 2, 3, 9, 17, 63, 65, 1023, 1024, 1025, 2049, 5000, 20000, 70000};
  int windows = 0;
  int drawn = 0;
  for (int round = 0; round < 400; ++round) {
    const int count = lengths[pick(14)];
    const int shape = pick(11);
    const double duration = std::pow(10.0, uniform(-2, 4));
    const double amplitude = std::pow(10.0, uniform(-3, 3));
    const double ripple = std::pow(10.0, uniform(-1, 3));
    vizor::TFunction f;
    f.Color = 0x800000;
    double walk = 0.0;
    double x = 0.0;
    for (int i = 0; i < count; ++i) {
      const double u = static_cast<double>(i) / count;
      double t = u * duration;
      double v = 0.0;
      switch (shape) {
        case 0:
          v = amplitude * std::sin(u * 6.28 * 3);
          break;
        case 1:
          v = amplitude * (std::sin(u * 6.28 * 3) + 0.2 * std::sin(u * ripple * 6.28));
          break;
        case 2:
          v = amplitude * (pick(2) == 0 ? -1 : 1) * uniform(0, 1);
          break;
        case 3:
          v = amplitude;
          break;
        case 4:
          v = amplitude * (static_cast<int>(u * ripple) % 2 == 0 ? 1 : -1);
          break;
        case 5:
          v = walk += amplitude * uniform(-0.01, 0.01);
          break;
        case 6:  // two-variable: X runs back and forth
          x += duration * uniform(-0.001, 0.0012);
          t = x;
          v = walk += amplitude * uniform(-0.01, 0.01);
          break;
        case 7:  // excursions far out: held in 16 bits, or clipped at the coordinate limit
          v = amplitude * std::sin(u * 6.28 * 5);
          if (pick(200) == 0) v = amplitude * (pick(2) == 0 ? 1e4 : 1e9) * uniform(-1, 1);
          break;
        case 8:
          v = amplitude * std::sin(u * 6.28 * 2) * std::sin(u * ripple);
          if (pick(3000) == 0) t = NAN;
          break;
        case 9:  // stairs: long rests on one value, rising and falling steps between them
          v = amplitude * std::round(std::sin(u * 6.28 * 2) * (2 + ripple / 20));
          break;
        default:  // pairs running to and fro over long rests, a circle held on its rows
          t = duration * std::round(std::sin(u * 6.28 * 3) * 40) / 40;
          v = amplitude * std::round(std::sin(u * 6.28 * 2) * 40) / 40;
          break;
      }
      f.Append(static_cast<float>(t), static_cast<float>(v));
    }

    vizor::TPosition position;
    vizor::SignalBounds b = vizor::Bounds(f);
    if (!b.valid) b = {true, 0, 1, 0, 1};
    // Around one of the samples (often the last, where the excluded end point shows), zoomed
    // in or out; now and then shifted beside it.
    const vizor::TSample& anchor = f.Sample(pick(3) == 0 ? count - 1 : pick(count));
    const double zoom = std::pow(2.0, uniform(-3, 10));
    const double width = std::max<double>(b.MaxX - b.MinX, 1e-3) / zoom * uniform(0.5, 2);
    const double height = std::max<double>(b.MaxY - b.MinY, 1e-3) / zoom * uniform(0.5, 2);
    const double aside = pick(4) == 0 ? 1.1 : 0.0;
    const double left = (std::isnan(anchor.X) ? 0.0 : anchor.X) - width * (uniform(0, 1) + aside);
    const double top = anchor.Y + height * (uniform(0, 1) + aside);
    if (!position.SetWindow(left, top, left + width, top - height)) continue;
    ++windows;

    QImage fast = vizor::NewPicture();
    vizor::PlotFunction(f, fast, position);
    const QImage literal = LiteralTrace(f, position);
    ASSERT_EQ(fast, literal) << "round " << round << " shape " << shape << " count " << count;
    drawn += CountColoured(fast, kMaroon) > 0;
  }
  EXPECT_GT(windows, 300);
  EXPECT_GT(drawn, 200);
}

// Long stretches in one pixel column, drawn from the chunk boxes: samples swinging between two
// rows and ending on the higher or the lower one, after a first sample on the other row, over
// one or more chunks and across a block boundary. The end row is set only where a step starts
// from it before the final rest: the literal rule's pixels.
TEST(PlotFunction, ColumnStretchesEndingOnTheirExtremeRowMatchTheLiteralRule) {
  struct Case {
    int count;
    float first, swing, end;
  };
  const Case cases[] = {{70, 49.0f, 50.0f, 50.0f},   {130, 49.0f, 50.0f, 50.0f},
                        {130, 50.0f, 49.0f, 49.0f},  {1030, 49.0f, 50.0f, 50.0f},
                        {1030, 50.0f, 49.0f, 49.0f}, {200, 49.0f, 49.0f, 50.0f},
                        {200, 50.0f, 50.0f, 49.0f},  {300, 48.0f, 50.0f, 49.0f}};
  for (const Case& c : cases) {
    for (int rest : {1, 2, 63, 64, 65, 135, 150}) {
      std::vector<std::pair<float, float>> samples{{5.0f, c.first}};
      for (int i = 1; i < c.count - rest; ++i) {
        samples.push_back({5.0f, i % 2 == 0 ? c.swing : c.first});
      }
      while (static_cast<int>(samples.size()) < c.count) samples.push_back({5.0f, c.end});
      const auto f = MakeFunction(samples, 0x800000);
      const vizor::TPosition position;
      QImage fast = vizor::NewPicture();
      vizor::PlotFunction(*f, fast, position);
      ASSERT_EQ(fast, LiteralTrace(*f, position)) << c.count << " " << c.first << " rest " << rest;
    }
  }
}

// Stretches in one pixel column whose values only rise or only fall within each chunk (a slow
// ramp up or down over a row or two, rests on one value, turns at random places, jumps between
// chunks, a last chunk falling from a peak), ending on
// either extreme row or between, over chunk and block boundaries: the chunks' order lets the
// drawing skip their samples, and the pixels stay the literal rule's.
TEST(PlotFunction, OrderedColumnStretchesMatchTheLiteralRule) {
  std::mt19937 random(1662);
  auto uniform = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(random);
  };
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const vizor::TPosition position;  // one unit per pixel
  for (int round = 0; round < 600; ++round) {
    const int count = pick(2) == 0 ? 64 * (1 + pick(34)) : 2 + pick(2200);
    const float column = 5.0f + static_cast<float>(uniform(0.0, 0.99));
    double v = 48.0 + uniform(0.0, 3.0);
    double step = uniform(-3.0, 3.0) / (1 + pick(400));
    const bool peak = count % 64 == 0 && count >= 128 && pick(2) == 0;
    std::vector<std::pair<float, float>> samples;
    for (int i = 0; i < count; ++i) {
      samples.push_back({column, static_cast<float>(v)});
      if (pick(300) == 0) step = -step;  // a turn, somewhere inside a chunk
      if (pick(50) == 0) step = 0.0;     // a rest on one value
      if (pick(50) == 0) step = uniform(-3.0, 3.0) / (1 + pick(400));
      v = std::clamp(v + step, 45.0, i > count - 65 && peak ? 57.0 : 54.0);
      if (i % 64 == 63 && pick(8) == 0) v = uniform(45.0, 54.0);  // a jump between chunks
      if (peak && i == count - 65) {
        v = 56.5;  // the last chunk falls from a peak above every earlier row
        step = -uniform(0.001, 0.02);
      }
    }
    // A final rest: on the last value, or back on the highest or the lowest one.
    const int back = pick(3);
    float end = samples.back().second;
    for (const auto& sample : samples) {
      if (back == 1) end = std::max(end, sample.second);
      if (back == 2) end = std::min(end, sample.second);
    }
    const int rest = pick(3) == 0 ? 0 : 1 + pick(200);
    for (int i = 0; i < rest; ++i) samples.push_back({column, end});
    const auto f = MakeFunction(samples, 0x800000);
    QImage fast = vizor::NewPicture();
    vizor::PlotFunction(*f, fast, position);
    ASSERT_EQ(fast, LiteralTrace(*f, position)) << "round " << round << " count " << count;
  }
}

// Chunks reaching over two to a few pixel columns, drawn quarter by quarter: slow sweeps and
// Lissajous pairs running back and forth at random speeds and phases against the chunk and
// quarter boundaries, rising, falling or turning within a column, some of them resting on a row,
// fitted to the picture or zoomed in on part of it: the literal rule's pixels.
TEST(PlotFunction, ChunksOverAFewColumnsMatchTheLiteralRule) {
  std::mt19937 random(3117);
  auto uniform = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(random);
  };
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int drawn = 0;
  for (int round = 0; round < 120; ++round) {
    const int count = 64 * (8 + pick(200)) + pick(64);
    const bool pairs = pick(2) == 0;
    const double turns = uniform(0.5, 4.0);
    const double phase = uniform(0.0, 6.28);
    const bool stairs = pick(4) == 0;
    vizor::TFunction f;
    f.Color = 0x800000;
    f.TwoVariable = pairs;
    for (int i = 0; i < count; ++i) {
      const double a = phase + 6.28 * turns * i / count;
      double t = pairs ? std::sin(3 * a) : static_cast<double>(i) / count;
      double v = pairs ? std::sin(2 * a) : std::sin(a) + 0.01 * std::sin(37.0 * a);
      if (stairs) v = std::round(v * 60) / 60;
      f.Append(static_cast<float>(t), static_cast<float>(v));
    }
    // Fitted to the samples' bounds, so that a chunk covers a few columns at most, or zoomed.
    const vizor::SignalBounds b = vizor::Bounds(f);
    const double zoom = pick(3) == 0 ? uniform(1.0, 8.0) : 1.0;
    const double width = (b.MaxX - b.MinX) / zoom;
    const double height = (b.MaxY - b.MinY) / zoom;
    const double left = b.MinX + (b.MaxX - b.MinX - width) * uniform(0, 1);
    const double top = b.MaxY - (b.MaxY - b.MinY - height) * uniform(0, 1);
    vizor::TPosition position;
    ASSERT_TRUE(position.SetWindow(left, top, left + width, top - height));
    QImage fast = vizor::NewPicture();
    vizor::PlotFunction(f, fast, position);
    ASSERT_EQ(fast, LiteralTrace(f, position)) << "round " << round << " count " << count;
    drawn += CountColoured(fast, kMaroon) > 100;
  }
  EXPECT_GT(drawn, 100);
}

// Traces that leave the picture across each edge and come back, with every alignment of the
// crossing against the groups of steps drawn together: the literal rule's pixels.
TEST(PlotFunction, TracesLeavingAcrossEachEdgeMatchTheLiteralRule) {
  const vizor::TPosition position;  // one unit per pixel, (0, 0) at pixel (20, 190)
  const float directions[4][2] = {{-1.3f, 0.2f}, {1.1f, -0.3f}, {0.25f, 1.7f}, {-0.2f, -1.9f}};
  for (const auto& d : directions) {
    for (int lead = 0; lead < 16; ++lead) {
      vizor::TFunction f;
      f.Color = 0x800000;
      float t = 200.0f;
      float v = 0.0f;
      for (int i = 0; i < lead; ++i) f.Append(t, v += 0.5f);
      for (int i = 0; i < 400; ++i) {
        f.Append(t += d[0], v += d[1] + 0.4f * static_cast<float>(i % 3 == 0));
      }
      for (int i = 0; i < 400; ++i) f.Append(t -= d[0], v -= d[1]);
      QImage fast = vizor::NewPicture();
      vizor::PlotFunction(f, fast, position);
      ASSERT_EQ(fast, LiteralTrace(f, position)) << d[0] << " " << d[1] << " lead " << lead;
    }
  }
}

// All eight slots, each over the ones before it: the full redraw is the background with the
// literal traces laid on it in slot order.
TEST(RedrawAll, EightSlotsAreTheLiteralTracesInSlotOrder) {
  testsupport::RecordingErrors errors;
  vizor::TField field(errors);
  for (int slot = 1; slot <= vizor::kSlotCount; ++slot) {
    auto f = std::make_unique<vizor::TFunction>();
    for (int i = 0; i < 30000; ++i) {
      const double u = i / 30000.0;
      f->Append(static_cast<float>(u * 30),
                static_cast<float>(std::sin(u * 6.28 * 2 + slot) + 0.3 * std::sin(u * 900 + slot)));
    }
    ASSERT_TRUE(field.AdoptFunction(slot, std::move(f)));
  }
  ASSERT_TRUE(field.FitToFunction(3));
  QImage picture = vizor::NewPicture();
  vizor::RedrawAll(field, picture, nullptr);
  QImage literal = vizor::NewPicture();
  vizor::DrawBackground(field, literal);
  for (int slot = 1; slot <= vizor::kSlotCount; ++slot) {
    literal = LiteralTrace(*field.Function(slot), field.Position, literal);
  }
  EXPECT_EQ(picture, literal);
  EXPECT_GT(CountColoured(picture, 0xFFFF00FF), 1000);
}

TEST(RedrawAll, DrawsLaterSlotsOverEarlierOnesWithProgress) {
  testsupport::RecordingErrors errors;
  vizor::TField field(errors);
  // Same two samples in slots 1 and 8 (colours maroon and fuchsia), a third signal in slot 3.
  ASSERT_TRUE(field.AdoptFunction(1, MakeFunction({{0, 50}, {10, 50}}, 0)));
  ASSERT_TRUE(field.AdoptFunction(8, MakeFunction({{0, 50}, {10, 50}}, 0)));
  ASSERT_TRUE(field.AdoptFunction(3, MakeFunction({{0, -50}, {5, -50}}, 0)));
  EXPECT_EQ(field.Function(1)->Color, 0x800000u);
  QImage picture = vizor::NewPicture();
  testsupport::RecordingProgress progress;
  vizor::RedrawAll(field, picture, &progress);
  EXPECT_EQ(progress.values, std::vector<int>({20, 30, 40, 50, 60, 70, 80, 90, 100, 0}));
  EXPECT_EQ(picture.pixel(25, 140), kFuchsia);
  EXPECT_EQ(CountColoured(picture, kMaroon), 0);
  EXPECT_EQ(picture.pixel(22, 240), 0xFF000080u);  // navy
  // Traces go over the axes: slot 3 on the value axis at (20, 240).
  EXPECT_EQ(picture.pixel(20, 240), 0xFF000080u);
}

}  // namespace
