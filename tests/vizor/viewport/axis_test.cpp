/*
 * Checks the two axes drawn over the plot: their line segments, and the labels beside them. Both
 * are built from the plot rectangle alone, so the lines stay put when the window moves, while
 * Labels also takes the viewport and its texts follow the zoom. Coordinates are pixels with Y
 * growing downwards, and the axes cross at (20,190), where the starting window has its origin.
 */
#include "vizor/viewport/axis.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using vizor::TPosition;

std::vector<std::string> Texts(const std::vector<vizor::AxisLabel>& labels) {
  std::vector<std::string> texts;
  for (const auto& label : labels) texts.push_back(label.Text);
  return texts;
}

TEST(Axis, FixedAxesComeFromThePlotRectangle) {
  const TPosition p;
  const vizor::TAxis value = vizor::MakeValueAxis(p.PlotRect());
  const vizor::TAxis time = vizor::MakeTimeAxis(p.PlotRect());
  // The value axis runs upwards, from row 360 to its tip at row 20, and the time axis runs right
  // to its tip at column 440. Row 190 is half of the plot height of 380.
  EXPECT_EQ(std::vector<int>({value.X1, value.Y1, value.X2, value.Y2, value.Step}),
            std::vector<int>({20, 360, 20, 20, 10}));
  EXPECT_TRUE(value.Vertical);
  EXPECT_EQ(std::vector<int>({time.X1, time.Y1, time.X2, time.Y2, time.Step}),
            std::vector<int>({10, 190, 440, 190, 20}));
  EXPECT_FALSE(time.Vertical);
}

TEST(Axis, ValueAxisHasItsArrowAndThirtyTicks) {
  const vizor::TAxis axis = vizor::MakeValueAxis(TPosition().PlotRect());
  const auto lines = axis.Segments();
  // The first three segments are not ticks: 1 and 2 are the arrow strokes, both starting at the
  // tip (20,20). Ticks begin at index 3.
  ASSERT_EQ(lines.size(), 3u + 30u);
  EXPECT_EQ(std::vector<int>({lines[1].X1, lines[1].Y1, lines[1].X2, lines[1].Y2}),
            std::vector<int>({20, 20, 17, 30}));
  EXPECT_EQ(std::vector<int>({lines[2].X1, lines[2].Y1, lines[2].X2, lines[2].Y2}),
            std::vector<int>({20, 20, 23, 30}));
  std::set<int> rows;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].X1, 18);
    EXPECT_EQ(lines[i].X2, 22);
    EXPECT_EQ(lines[i].Y1, lines[i].Y2);
    rows.insert(lines[i].Y1);
  }
  std::set<int> expected;
  // Rows 40 to 340 in steps of 10 make 31, and leaving out 190, where the time axis crosses, gives
  // 30. Comparing sets ignores the drawing order, but a repeated row would leave the set too
  // small.
  for (int y = 40; y <= 340; y += 10) {
    if (y != 190) expected.insert(y);
  }
  EXPECT_EQ(rows, expected);
}

TEST(Axis, TimeAxisHasItsArrowAndTwentyTicks) {
  const vizor::TAxis axis = vizor::MakeTimeAxis(TPosition().PlotRect());
  const auto lines = axis.Segments();
  ASSERT_EQ(lines.size(), 3u + 20u);
  EXPECT_EQ(std::vector<int>({lines[1].X2, lines[1].Y2, lines[2].X2, lines[2].Y2}),
            std::vector<int>({430, 193, 430, 187}));
  for (std::size_t i = 3; i < lines.size(); ++i) {
    // The first tick is one step right of the crossing at 20 and the last is at 40 + 20 * 19 =
    // 420, one step short of the tip.
    EXPECT_EQ(lines[i].X1, 40 + 20 * static_cast<int>(i - 3));
    EXPECT_EQ(lines[i].X2, lines[i].X1);
    EXPECT_EQ(lines[i].Y1, 188);
    EXPECT_EQ(lines[i].Y2, 192);
  }
}

TEST(Axis, StartingLabelsAndPlaces) {
  const TPosition p;
  const auto value = vizor::MakeValueAxis(p.PlotRect()).Labels(p);
  ASSERT_EQ(value.size(), 3u);
  EXPECT_EQ(Texts(value), std::vector<std::string>({"(0.0,0.0)", "100.0", "-100.0"}));
  // At scale 1 the value 100 lies at row 190 - 100 = 90 and its label at 87, three pixels higher;
  // time 200 lies at column 220 and its label at 215.
  EXPECT_EQ(
      std::vector<int>({value[0].X, value[0].Y, value[1].X, value[1].Y, value[2].X, value[2].Y}),
      std::vector<int>({23, 193, 23, 87, 23, 287}));
  const auto time = vizor::MakeTimeAxis(p.PlotRect()).Labels(p);
  ASSERT_EQ(time.size(), 1u);
  EXPECT_EQ(time[0].Text, "200.0");
  EXPECT_EQ(time[0].X, 215);
  EXPECT_EQ(time[0].Y, 193);
}

TEST(Axis, LabelsAfterOneZoomInAboutTheCrossing) {
  TPosition p;
  ASSERT_TRUE(p.ZoomIn(20, 190));
  // The labelled pixels stay the same and the scale is now 2, so 100 pixels stand for 50 units.
  EXPECT_EQ(Texts(vizor::MakeValueAxis(p.PlotRect()).Labels(p)),
            std::vector<std::string>({"(0.0,0.0)", "50.0", "-50.0"}));
  EXPECT_EQ(vizor::MakeTimeAxis(p.PlotRect()).Labels(p)[0].Text, "100.0");
}

TEST(Axis, NearestTakesHalvesToEven) {
  // Rounding halves away from zero, as std::round does, would give 1 here and 3 for 2.5.
  EXPECT_EQ(vizor::Nearest(0.5), 0);
  EXPECT_EQ(vizor::Nearest(1.5), 2);
  EXPECT_EQ(vizor::Nearest(2.5), 2);
  EXPECT_EQ(vizor::Nearest(-2.5), -2);
  EXPECT_EQ(vizor::Nearest(2.6), 3);
}

}  // namespace
