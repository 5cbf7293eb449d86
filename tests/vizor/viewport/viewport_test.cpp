/*
 * Checks the viewport, which maps a window in time and value units onto a plot of 460 by 380
 * pixels, and the readouts made from it. A scale is pixels per unit: a window 230 wide has time
 * scale 2. Window and scales change together or not at all, so the refusal tests take a snapshot,
 * make a call that must return false, and compare all six numbers afterwards. Messages go to the
 * error receiver given to the constructor, one for each refused zoom or window. A zoom also brings
 * the chosen point to the crossing at pixel (20,190).
 */
#include "vizor/viewport/viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/recording_errors.h"
#include "vizor/viewport/readouts.h"

namespace {

using testsupport::RecordingErrors;
using vizor::TPosition;

// Top is the larger value, since values grow upwards while pixel rows grow downwards. Snapshot
// fills the fields by position, so their order must match its list.
struct Window {
  double left, top, right, bottom, timeScale, valueScale;
};

Window Snapshot(const TPosition& p) {
  return {p.LeftTime(),    p.TopValue(),  p.RightTime(),
          p.BottomValue(), p.TimeScale(), p.ValueScale()};
}

// The comparison is exact on purpose: a refused call must leave the numbers untouched, not merely
// close.
void ExpectSameWindow(const Window& a, const Window& b) {
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.top, b.top);
  EXPECT_EQ(a.right, b.right);
  EXPECT_EQ(a.bottom, b.bottom);
  EXPECT_EQ(a.timeScale, b.timeScale);
  EXPECT_EQ(a.valueScale, b.valueScale);
}

TEST(Viewport, StartsWithTheInitialWindowAndUnitScales) {
  const TPosition p;
  ExpectSameWindow(Snapshot(p), {-20, 190, 440, -190, 1.0, 1.0});
  EXPECT_EQ(p.PlotRect().Left, 0);
  EXPECT_EQ(p.PlotRect().Top, 0);
  EXPECT_EQ(p.PlotRect().Right, 460);
  EXPECT_EQ(p.PlotRect().Bottom, 380);
}

TEST(Viewport, TwentyFourZoomInsAreAcceptedAndTheTwentyFifthRefused) {
  RecordingErrors errors;
  TPosition p(&errors);
  for (int i = 0; i < 24; ++i) ASSERT_TRUE(p.ZoomIn(100, 100)) << "zoom " << i + 1;
  // Each zoom doubles both scales, and 2 to the power 24 is 16777216, under the limit of 20000000.
  // One more would give 33554432.
  EXPECT_DOUBLE_EQ(p.TimeScale(), 16777216.0);
  EXPECT_DOUBLE_EQ(p.ValueScale(), 16777216.0);
  const Window after24 = Snapshot(p);
  EXPECT_TRUE(errors.messages.empty());
  EXPECT_FALSE(p.ZoomIn(100, 100));
  ASSERT_EQ(errors.messages.size(), 1u);  // both scales fail: only the time message
  EXPECT_EQ(errors.messages[0],
            "Слишком большой масштаб по оси времени. Выполнение операции невозможно");
  ExpectSameWindow(Snapshot(p), after24);
}

TEST(Viewport, NineZoomOutsAreAcceptedAndTheTenthRefused) {
  RecordingErrors errors;
  TPosition p(&errors);
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(p.ZoomOut(300, 50)) << "zoom " << i + 1;
  // Nine halvings give 1/512 = 0.001953125; the tenth would give 0.0009765625, below the limit of
  // 0.001.
  EXPECT_DOUBLE_EQ(p.TimeScale(), 0.001953125);
  const Window after9 = Snapshot(p);
  EXPECT_FALSE(p.ZoomOut(300, 50));
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0],
            "Слишком маленький масштаб по оси времени. Выполнение операции невозможно");
  ExpectSameWindow(Snapshot(p), after9);
}

TEST(Viewport, ZoomInAboutTheCrossingKeepsTheOriginThere) {
  TPosition p;
  ASSERT_TRUE(p.ZoomIn(20, 190));
  // At scale 2 the 20 pixels left of the crossing are worth 10 units and the 190 above it 95,
  // which gives the left and top edges.
  ExpectSameWindow(Snapshot(p), {-10, 95, 220, -95, 2.0, 2.0});
  const vizor::TRealPoint origin = p.PixelToWorld({20, 190});
  EXPECT_EQ(origin.X, 0.0);
  EXPECT_EQ(origin.Y, 0.0);
}

TEST(Viewport, ZoomMovesTheChosenPointToTheCrossing) {
  TPosition p;
  // The point must be read before the zoom, because the same pixel shows another point afterwards.
  // Here it is time -20 + 300 = 280 and value 190 - 50 = 140.
  const vizor::TRealPoint chosen = p.PixelToWorld({300, 50});
  ASSERT_TRUE(p.ZoomOut(300, 50));
  const vizor::TRealPoint there = p.PixelToWorld({20, 190});
  EXPECT_NEAR(there.X, chosen.X, 1e-9);
  EXPECT_NEAR(there.Y, chosen.Y, 1e-9);
  EXPECT_DOUBLE_EQ(p.TimeScale(), 0.5);
}

TEST(Viewport, SetWindowTakesOppositeCornersInAnyOrder) {
  TPosition a;
  TPosition b;
  ASSERT_TRUE(a.SetWindow(-20, 190, 440, -190));
  ASSERT_TRUE(b.SetWindow(440, -190, -20, 190));
  ExpectSameWindow(Snapshot(a), Snapshot(b));
  ExpectSameWindow(Snapshot(b), {-20, 190, 440, -190, 1.0, 1.0});
  // The corners come with the lower value first and are stored with top 3.8 and bottom 0. The
  // scales are 460 / 46 = 10 and 380 / 3.8 = 100.
  ASSERT_TRUE(b.SetWindow(0, 0, 46, 3.8));
  ExpectSameWindow(Snapshot(b), {0, 3.8, 46, 0, 10.0, 100.0});
}

struct Refusal {
  double left, top, right, bottom;
  const char* message;
};

class SetWindowRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(SetWindowRefusal, ShowsOneMessageAndChangesNothing) {
  RecordingErrors errors;
  TPosition p(&errors);
  ASSERT_TRUE(p.ZoomIn(20, 190));  // scales away from 1.0, so a half-stored refusal would show
  const Window before = Snapshot(p);
  const Refusal r = GetParam();
  EXPECT_FALSE(p.SetWindow(r.left, r.top, r.right, r.bottom));
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0], r.message);
  ExpectSameWindow(Snapshot(p), before);
}

// The scale is the plot size divided by the window size, so a zero height counts as too large a
// scale and an infinite height as too small. NaN compares false with both limits, so a check that
// only looks for values outside them would let it through.
INSTANTIATE_TEST_SUITE_P(
    Limits, SetWindowRefusal,
    ::testing::Values(Refusal{-20, 5, 440, 5, vizor::kValueScaleTooLarge},  // zero height
                      Refusal{7, 5, 7, -5, vizor::kTimeScaleTooLarge},      // zero width
                      Refusal{7, 5, 7, 5, vizor::kTimeScaleTooLarge},       // both zero: time first
                      Refusal{0, 1e6, 1, -1e6, vizor::kValueScaleTooSmall},  // 380 / 2e6 < 0.001
                      Refusal{0, 1, 1e6, 0, vizor::kTimeScaleTooSmall},      // 460 / 1e6 < 0.001
                      Refusal{0, 1e-5, 1, 0, vizor::kValueScaleTooLarge},    // 3.8e7 > 2e7
                      Refusal{0, 1, NAN, 0, vizor::kTimeScaleTooLarge},      // no number: no window
                      Refusal{0, INFINITY, 1, 0, vizor::kValueScaleTooSmall}));  // infinite height

TEST(Viewport, ScaleLimitsAreInclusive) {
  TPosition p;
  EXPECT_TRUE(p.SetTimeScale(0.001));
  EXPECT_TRUE(p.SetValueScale(20000000.0));
  EXPECT_FALSE(p.SetTimeScale(0.000999));
  EXPECT_FALSE(p.SetValueScale(20000000.5));
  // A refused setter keeps the last accepted scale.
  EXPECT_EQ(p.TimeScale(), 0.001);
  EXPECT_EQ(p.ValueScale(), 20000000.0);
}

TEST(Viewport, SetWindowAcceptsTheLowerLimitItself) {
  RecordingErrors errors;
  TPosition p(&errors);
  // Both quotients are exactly 1/1000, and division rounds that to the same double as the literal
  // 0.001. Multiplying by a rounded reciprocal instead could land just below the limit and be
  // refused.
  ASSERT_TRUE(p.SetWindow(0, 380000, 460000, 0));
  EXPECT_EQ(p.TimeScale(), 0.001);
  EXPECT_EQ(p.ValueScale(), 0.001);
  EXPECT_TRUE(errors.messages.empty());
}

TEST(Viewport, AZoomThatOnlyTheValueScaleRefusesShowsTheValueMessage) {
  RecordingErrors errors;
  TPosition p(&errors);
  ASSERT_TRUE(p.SetWindow(0, 0.0001, 460, 0));  // time scale 1, value scale 3800000
  ASSERT_TRUE(p.ZoomIn(20, 190));
  ASSERT_TRUE(p.ZoomIn(20, 190));
  EXPECT_DOUBLE_EQ(p.ValueScale(), 15200000.0);
  const Window after2 = Snapshot(p);
  // A third doubling would take the value scale to 30400000, over the limit, while the time scale
  // would only reach 8.
  EXPECT_FALSE(p.ZoomIn(20, 190));
  EXPECT_EQ(errors.messages,
            std::vector<std::string>{
                "Слишком большой масштаб по оси значений. Выполнение операции невозможно"});
  ExpectSameWindow(Snapshot(p), after2);
  EXPECT_EQ(p.TimeScale(), 4.0);  // the time scale, which passed, was not stored either
}

TEST(Viewport, CentreOriginPutsTheOriginOnTheCrossingWithoutChangingScales) {
  TPosition p;
  ASSERT_TRUE(p.SetWindow(100, 50, 146, 12));  // scales 10 and 10
  p.PanTime(3);
  p.PanValue(-2);
  p.CentreOrigin();
  EXPECT_DOUBLE_EQ(p.TimeScale(), 10.0);
  EXPECT_DOUBLE_EQ(p.ValueScale(), 10.0);
  // The crossing lies 20 pixels from the left and 190 from the top, so at scale 10 the left edge
  // is -2 and the top 19, wherever the pans had moved the window.
  EXPECT_DOUBLE_EQ(p.LeftTime(), -2.0);
  EXPECT_DOUBLE_EQ(p.RightTime(), 44.0);
  EXPECT_DOUBLE_EQ(p.TopValue(), 19.0);
  EXPECT_DOUBLE_EQ(p.BottomValue(), -19.0);
  const vizor::TRealPoint origin = p.PixelToWorld({20, 190});
  EXPECT_NEAR(origin.X, 0.0, 1e-12);
  EXPECT_NEAR(origin.Y, 0.0, 1e-12);
}

TEST(Viewport, PanShiftsByATenthAndBack) {
  TPosition p;
  p.PanTime(1);
  // One step is a tenth of the window, 46 in time and 38 in value, and a positive step raises both
  // edges. Stepping back may leave a rounding error, hence the tolerance below.
  EXPECT_DOUBLE_EQ(p.LeftTime(), 26.0);
  EXPECT_DOUBLE_EQ(p.RightTime(), 486.0);
  p.PanValue(1);
  EXPECT_DOUBLE_EQ(p.TopValue(), 228.0);
  EXPECT_DOUBLE_EQ(p.BottomValue(), -152.0);
  p.PanTime(-1);
  p.PanValue(-1);
  EXPECT_NEAR(p.LeftTime(), -20.0, 1e-12);
  EXPECT_NEAR(p.RightTime(), 440.0, 1e-12);
  EXPECT_NEAR(p.TopValue(), 190.0, 1e-12);
  EXPECT_NEAR(p.BottomValue(), -190.0, 1e-12);
  EXPECT_EQ(p.TimeScale(), 1.0);
}

TEST(Viewport, ContainsCountsTheEdgesAsInside) {
  const TPosition p;
  EXPECT_TRUE(p.Contains(-20, 0));
  EXPECT_TRUE(p.Contains(440, 0));
  EXPECT_TRUE(p.Contains(0, 190));
  EXPECT_TRUE(p.Contains(0, -190));
  EXPECT_TRUE(p.Contains(440, -190));
  EXPECT_FALSE(p.Contains(440.001, 0));
  EXPECT_FALSE(p.Contains(0, -190.001));
  // NaN compares false with every edge, so it must come out as outside.
  EXPECT_FALSE(p.Contains(NAN, 0));
}

TEST(Readouts, ShowTheWindowSizeAndTheCursorPosition) {
  TPosition p;
  EXPECT_EQ(vizor::WidthReadout(p), "460.0000 (секунды)");
  EXPECT_EQ(vizor::HeightReadout(p), "380.0000 (усл.ед)");
  EXPECT_EQ(vizor::CursorReadout(p, 20, 190), "(0.00,0.00)");
  EXPECT_EQ(vizor::CursorReadout(p, 0, 0), "(-20.00,190.00)");
  ASSERT_TRUE(p.ZoomIn(20, 190));
  EXPECT_EQ(vizor::WidthReadout(p), "230.0000 (секунды)");
  // One pixel right of and below the crossing is half a unit at scale 2, and downwards is
  // negative.
  EXPECT_EQ(vizor::CursorReadout(p, 21, 191), "(0.50,-0.50)");
}

TEST(Readouts, AreShortenedUntilTheyFitTheirField) {
  TPosition p;
  ASSERT_TRUE(p.SetWindow(0, 1, 235520, 0));
  // Makes a fit test that counts characters, not bytes: UTF-8 continuation bytes are skipped,
  // since a Cyrillic letter takes two bytes.
  const auto upTo = [](std::size_t characters) {
    return [characters](const std::string& text) {
      const auto letters =
          std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
      return static_cast<std::size_t>(letters) <= characters;
    };
  };
  // Decimals are dropped first, then the unit is shortened and the decimals start again at four,
  // and last the unit goes. The full text has 21 characters, so room for 20 costs one decimal. The
  // final form is returned even when it does not fit, as with room for 5.
  const std::pair<std::size_t, std::string> cases[] = {
      {40, "235520.0000 (секунды)"}, {20, "235520.000 (секунды)"}, {18, "235520.0 (секунды)"},
      {17, "235520.0000 (с)"},       {12, "235520.0 (с)"},         {5, "235520.0"},
  };
  for (const auto& [room, text] : cases) {
    EXPECT_EQ(vizor::WidthReadout(p, upTo(room)), text) << room;
  }
  EXPECT_EQ(vizor::HeightReadout(p, upTo(10)), "1.0 (у.е.)");
  EXPECT_EQ(vizor::HeightReadout(p, upTo(40)), vizor::HeightReadout(p));
}

}  // namespace
