// The picture tools against a recording surface that also keeps a real picture, so that every
// rectangle drawn by inversion can be checked to be removed again.
#include "vizor/picture_tools/picture_tools.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "tests/support/recording_errors.h"
#include "tests/support/recording_picture_surface.h"
#include "vizor/drawing/focus_rect.h"

namespace vizor {
bool operator==(const TPixelRect& a, const TPixelRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}
}  // namespace vizor

namespace {

using vizor::PictureTools;
using vizor::ToolState;
using vizor::TPixelRect;

class PictureToolsTest : public ::testing::Test {
 protected:
  testsupport::RecordingErrors errors;
  vizor::TPosition position{&errors};
  testsupport::RecordingPictureSurface surface;
  PictureTools tools{position, surface};
};

TEST_F(PictureToolsTest, ButtonsArmAndCancelTheTools) {
  EXPECT_EQ(tools.State(), ToolState::Idle);
  tools.ArmZoomIn();
  EXPECT_EQ(tools.State(), ToolState::ZoomInArmed);
  EXPECT_TRUE(tools.FirstMove());
  EXPECT_TRUE(surface.cross);
  tools.ArmZoomOut();
  EXPECT_EQ(tools.State(), ToolState::ZoomOutArmed);
  tools.ArmRect();
  EXPECT_EQ(tools.State(), ToolState::RectArmed);
  tools.ShiftUp();  // leaves the armed tool alone
  EXPECT_EQ(tools.State(), ToolState::RectArmed);
  tools.Cancel();
  EXPECT_EQ(tools.State(), ToolState::Idle);
  EXPECT_FALSE(surface.cross);
}

TEST_F(PictureToolsTest, ClickWithoutToolOnlyUpdatesTheReadout) {
  tools.MouseMove(20, 190);
  EXPECT_EQ(surface.readout, "(0.00,0.00)");
  tools.MouseDown(20, 190);
  tools.MouseMove(0, 0);
  EXPECT_EQ(surface.readout, "(-20.00,190.00)");
  EXPECT_TRUE(surface.inverted.empty());
  EXPECT_EQ(surface.rescales, 0);
  EXPECT_DOUBLE_EQ(position.LeftTime(), -20.0);
}

TEST_F(PictureToolsTest, PreviewFollowsTheMouseAndZoomInAnimatesTwentySteps) {
  tools.ArmZoomIn();
  tools.MouseMove(100, 100);
  ASSERT_EQ(surface.inverted.size(), 1u);
  EXPECT_EQ(surface.inverted[0], (TPixelRect{80, 5, 310, 195}));
  tools.MouseMove(120, 150);
  ASSERT_EQ(surface.inverted.size(), 3u);
  EXPECT_EQ(surface.inverted[1], surface.inverted[0]);  // the old preview removed
  EXPECT_EQ(surface.inverted[2], (TPixelRect{100, 55, 330, 245}));
  EXPECT_EQ(surface.imageRefreshes, 2);

  surface.inverted.clear();
  surface.imageRefreshes = 0;
  tools.MouseDown(20, 190);
  // The preview removed, then 20 steps each drawn and removed, from the target to the picture.
  ASSERT_EQ(surface.inverted.size(), 41u);
  EXPECT_EQ(surface.inverted[1], (TPixelRect{0, 90, 242, 290}));
  EXPECT_EQ(surface.inverted[39], (TPixelRect{0, 0, 460, 380}));
  EXPECT_EQ(surface.imageRefreshes, 22);  // a second refresh on steps 1 and 2
  EXPECT_EQ(surface.rescales, 1);
  EXPECT_DOUBLE_EQ(position.LeftTime(), -10.0);
  EXPECT_DOUBLE_EQ(position.RightTime(), 220.0);
  EXPECT_DOUBLE_EQ(position.TopValue(), 95.0);
  EXPECT_DOUBLE_EQ(position.BottomValue(), -95.0);
  EXPECT_EQ(tools.State(), ToolState::Idle);
  EXPECT_FALSE(surface.cross);
}

TEST_F(PictureToolsTest, ZoomOutAnimatesFromThePictureToTheTarget) {
  tools.ArmZoomOut();
  tools.MouseDown(20, 190);  // no preview drawn: nothing to remove
  ASSERT_EQ(surface.inverted.size(), 40u);
  EXPECT_EQ(surface.inverted[38], (TPixelRect{0, 95, 230, 285}));
  EXPECT_EQ(surface.imageRefreshes, 23);  // a second refresh on steps 18, 19 and 20
  EXPECT_DOUBLE_EQ(position.TimeScale(), 0.5);
  EXPECT_EQ(tools.State(), ToolState::Idle);
}

struct ShiftCase {
  const char* name;
  void (PictureTools::*shift)();
  TPixelRect last;  ///< the rectangle of step 12
  double leftTime, topValue;
};

class ShiftAnimationTest : public PictureToolsTest,
                           public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftAnimationTest, TwelveStepsThenShiftByATenth) {
  const ShiftCase& c = GetParam();
  (tools.*c.shift)();
  // Step 1 is drawn; steps 2 ... 12 each remove the previous one and draw their own.
  ASSERT_EQ(surface.inverted.size(), 23u);
  EXPECT_EQ(surface.imageRefreshes, 12);
  EXPECT_EQ(surface.inverted[21], surface.inverted[20]);
  EXPECT_EQ(surface.inverted[22], c.last);
  EXPECT_EQ(surface.rescales, 1);
  EXPECT_DOUBLE_EQ(position.LeftTime(), c.leftTime);
  EXPECT_DOUBLE_EQ(position.TopValue(), c.topValue);
  EXPECT_DOUBLE_EQ(position.TimeScale(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, ShiftAnimationTest,
    ::testing::Values(ShiftCase{"Up", &PictureTools::ShiftUp, {0, 0, 460, 356}, -20.0, 228.0},
                      ShiftCase{"Down", &PictureTools::ShiftDown, {0, 24, 460, 380}, -20.0, 152.0},
                      ShiftCase{"Left", &PictureTools::ShiftLeft, {0, 0, 436, 380}, -66.0, 190.0},
                      ShiftCase{
                          "Right", &PictureTools::ShiftRight, {24, 0, 460, 380}, 26.0, 190.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureToolsTest, CentringShrinksAndGrowsTheFrameThenCentres) {
  position.PanTime(3);
  position.PanValue(-2);
  tools.Centre();
  // The picture's frame, then 20 steps each removing the previous frame and drawing the next.
  ASSERT_EQ(surface.inverted.size(), 41u);
  EXPECT_EQ(surface.inverted[0], (TPixelRect{0, 0, 460, 380}));
  EXPECT_EQ(surface.inverted[2], (TPixelRect{23, 19, 437, 361}));
  EXPECT_EQ(surface.inverted[20], (TPixelRect{230, 190, 230, 190}));
  EXPECT_EQ(surface.inverted[40], (TPixelRect{23, 19, 437, 361}));
  EXPECT_EQ(surface.imageRefreshes, 20);
  EXPECT_DOUBLE_EQ(position.LeftTime(), -20.0);
  EXPECT_DOUBLE_EQ(position.TopValue(), 190.0);
}

TEST_F(PictureToolsTest, RectangleFollowsTheMouseAcrossTheAnchorAndZooms) {
  tools.ArmRect();
  tools.MouseDown(200, 100);
  EXPECT_EQ(tools.State(), ToolState::RectDragging);
  ASSERT_EQ(surface.pixels.size(), 4u);
  for (const auto& p : surface.pixels) EXPECT_EQ(p.rgb, 0xFF0000u);
  EXPECT_EQ(surface.picture.pixel(199, 99), 0xFFFF0000u);

  tools.MouseMove(100, 50);  // up and left of the anchor
  EXPECT_EQ(tools.TrackRect(), (TPixelRect{100, 50, 200, 100}));
  EXPECT_FALSE(tools.GrowRight());
  EXPECT_FALSE(tools.GrowDown());
  tools.MouseMove(300, 40);  // right of the anchor again, still above it
  EXPECT_EQ(tools.TrackRect(), (TPixelRect{200, 40, 300, 100}));
  EXPECT_TRUE(tools.GrowRight());
  EXPECT_FALSE(tools.GrowDown());

  tools.MouseDown(0, 0);  // the second click zooms to the rectangle; the mouse does not matter
  EXPECT_EQ(surface.windowRefreshes, 1);
  EXPECT_DOUBLE_EQ(position.LeftTime(), 180.0);
  EXPECT_DOUBLE_EQ(position.RightTime(), 280.0);
  EXPECT_DOUBLE_EQ(position.TopValue(), 150.0);
  EXPECT_DOUBLE_EQ(position.BottomValue(), 90.0);
  EXPECT_EQ(tools.State(), ToolState::Idle);
  EXPECT_TRUE(surface.Clean());
}

// A box under 3 pixels wide or high is a slip of the hand, not a zoom: the second click is
// passed over without a message, the rubber band stays, and a later click zooms.
struct SmallBoxCase {
  std::int32_t toX, toY;
};

class SmallBoxTest : public PictureToolsTest, public ::testing::WithParamInterface<SmallBoxCase> {};

TEST_P(SmallBoxTest, IsIgnoredWithoutAMessage) {
  tools.ArmRect();
  tools.MouseDown(200, 100);
  tools.MouseMove(GetParam().toX, GetParam().toY);
  tools.MouseDown(GetParam().toX, GetParam().toY);
  EXPECT_TRUE(errors.messages.empty());
  EXPECT_DOUBLE_EQ(position.LeftTime(), -20.0);
  EXPECT_DOUBLE_EQ(position.TimeScale(), 1.0);
  EXPECT_EQ(surface.rescales, 0);
  EXPECT_EQ(tools.State(), ToolState::RectDragging);

  tools.MouseMove(300, 150);
  tools.MouseDown(300, 150);
  EXPECT_EQ(tools.State(), ToolState::Idle);
  EXPECT_DOUBLE_EQ(position.LeftTime(), 180.0);
  EXPECT_DOUBLE_EQ(position.RightTime(), 280.0);
  EXPECT_TRUE(errors.messages.empty());
  EXPECT_TRUE(surface.Clean());
}

INSTANTIATE_TEST_SUITE_P(Boxes, SmallBoxTest,
                         ::testing::Values(SmallBoxCase{200, 100}, SmallBoxCase{202, 160},
                                           SmallBoxCase{150, 102}, SmallBoxCase{198, 98}));

TEST_F(PictureToolsTest, BoxOfThreePixelsZooms) {
  tools.ArmRect();
  tools.MouseDown(200, 100);
  tools.MouseMove(203, 103);
  tools.MouseDown(203, 103);
  EXPECT_EQ(tools.State(), ToolState::Idle);
  EXPECT_DOUBLE_EQ(position.TimeScale(), 460.0 / 3);
  EXPECT_TRUE(errors.messages.empty());
}

TEST_F(PictureToolsTest, CancelWipesTheRubberBand) {
  tools.ArmRect();
  tools.MouseDown(200, 100);
  tools.MouseMove(250, 150);
  surface.cross = true;
  tools.Cancel();
  EXPECT_EQ(tools.State(), ToolState::Idle);
  EXPECT_EQ(surface.rescales, 1);
  EXPECT_TRUE(surface.Clean());
  EXPECT_FALSE(surface.cross);
}

TEST_F(PictureToolsTest, RedrawInBetweenLeavesNoTraceOfTheOldPreview) {
  tools.ArmZoomIn();
  tools.MouseMove(100, 100);
  tools.ShiftUp();  // redraws the picture: the preview is gone
  tools.MouseMove(120, 120);
  testsupport::RecordingPictureSurface expected;
  vizor::InvertFocusRect(expected.picture, tools.ZoomTarget(120, 120));
  EXPECT_TRUE(surface.picture == expected.picture);
}

TEST(FocusRect, InvertingTwiceRestoresAndEdgesAreClipped) {
  QImage image(460, 381, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QImage before = image;
  for (const TPixelRect rect : {TPixelRect{10, 10, 11, 11}, TPixelRect{-50, 100, 600, 200},
                                TPixelRect{5, 5, 6, 300}, TPixelRect{0, 0, 460, 380}}) {
    vizor::InvertFocusRect(image, rect);
    EXPECT_FALSE(image == before);
    vizor::InvertFocusRect(image, rect);
    EXPECT_TRUE(image == before);
  }
  vizor::InvertFocusRect(image, TPixelRect{30, 30, 30, 30});
  EXPECT_TRUE(image == before);
  // Dotted: on the top edge every other pixel is inverted.
  vizor::InvertFocusRect(image, TPixelRect{0, 0, 460, 380});
  EXPECT_EQ(image.pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(image.pixel(1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(459, 1), 0xFF000000u);
  EXPECT_EQ(image.pixel(230, 190), 0xFFFFFFFFu);
}

}  // namespace
