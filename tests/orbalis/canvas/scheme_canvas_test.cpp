// The canvas's drawing on recorded primitives: glyphs, labels and the routing of connections in
// exact twips, with a fixed-width text measure (60 twips a character at 8 points).

#include "orbalis/canvas/scheme_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>

#include "tests/support/recording_surface.h"

namespace {

using orbalis::BlockType;
using orbalis::CanvasView;
using orbalis::Scheme;
using testsupport::Primitive;
using testsupport::RecordingSurface;
using Dots = std::vector<std::pair<double, double>>;

Scheme MakeScheme(std::initializer_list<BlockType> types) {
  Scheme scheme;
  int n = 1;
  // Positions count up from 1 in the order of the list, so that order fixes where a block stands
  // on the canvas: glyphs begin at 1275, 3435 and 5595 twips for positions 1, 2 and 3, a step of
  // 2160.
  for (BlockType type : types) scheme.AddBlock(n++, type, false, nullptr);
  return scheme;
}

/// Feeds `slot` of `target` from `source`, keeping LineCount right.
void Feed(Scheme& scheme, int source, int target, int slot) {
  // A slot holds the number of its source block, and 0 when nothing is connected. Writing it
  // directly keeps the feed in the slot the test names, where AddLine may sort the inputs for
  // display.
  scheme.BlockAt(target).SetInputs(slot, static_cast<std::uint8_t>(source));
  ++scheme.LineCount;
}

/// Only the connection lines: DrawLines alone on a fresh surface.
RecordingSurface Lines(const Scheme& scheme) {
  // RefreshScreen would also draw glyphs, labels and stubs; leaving them out lets the tests count
  // dots and check for an empty drawing with the routing alone in view.
  RecordingSurface surface;
  orbalis::DrawLines(surface, scheme, CanvasView{});
  return surface;
}

TEST(SchemeCanvas, EmptySchemeDrawsNothingButTheTimeLabelWhileCalculating) {
  Scheme scheme;
  RecordingSurface surface;
  CanvasView view;
  orbalis::RefreshScreen(surface, scheme, view);
  ASSERT_EQ(surface.primitives.size(), 1u);
  EXPECT_EQ(surface.primitives[0].kind, Primitive::Kind::Clear);

  view.WorkMode = orbalis::kCalculationMode;
  view.CurrentTime = 0.25;
  // The label keeps to the visible part of the canvas: it starts 180 twips right of VisibleLeft,
  // at 2400 + 180 = 2580. Its box has a margin of 45 around the text, whose six characters take 6
  // * 60 = 360, so the box runs from 2535 to 2985.
  view.VisibleLeft = 2400;
  orbalis::RefreshScreen(surface, scheme, view);
  const Primitive* label = surface.FindText("t=0,25");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x1, 2580);
  EXPECT_EQ(label->y1, 120);
  const auto boxes = surface.Of(Primitive::Kind::Box);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].x1, 2535);
  EXPECT_EQ(boxes[0].y1, 75);
  EXPECT_EQ(boxes[0].x2, 2580 + 6 * 60 + 45);
  EXPECT_EQ(boxes[0].y2, 120 + 180 + 45);
  EXPECT_EQ(boxes[0].fill, orbalis::kWhite);
}

// Stubs belong to the blocks and not to the routing, so DrawLines alone records nothing here. A
// stub is 45 twips long, while a connected output runs 120 to its bus at 2115; the last check
// tells the two apart.
TEST(SchemeCanvas, UnconnectedBlockShowsOnlyItsStubs) {
  Scheme scheme = MakeScheme({BlockType::Invertor, BlockType::Invertor});
  EXPECT_TRUE(Lines(scheme).primitives.empty());

  RecordingSurface surface;
  orbalis::RefreshScreen(surface, scheme, CanvasView{});
  EXPECT_TRUE(surface.HasLine(1230, 660, 1275, 660));    // stub of slot 1 of block 1
  EXPECT_TRUE(surface.HasLine(1995, 1140, 2040, 1140));  // output stub of block 1
  EXPECT_FALSE(surface.HasLine(1995, 1140, 2115, 1140));
}

// Slot n lies at 420 + 240 * n, which puts slot 3 at 1140, the height of the output. The line
// therefore needs no vertical piece, and with no branch there is no dot.
TEST(SchemeCanvas, NextBlockAtSlotThreeAloneIsOneStraightLine) {
  Scheme scheme = MakeScheme({BlockType::Invertor, BlockType::Invertor});
  Feed(scheme, 1, 2, 3);
  const auto surface = Lines(scheme);
  EXPECT_TRUE(surface.HasLine(1995, 1140, 2115, 1140));
  EXPECT_TRUE(surface.HasLine(2115, 1140, 3435, 1140));
  EXPECT_TRUE(surface.Dots().empty());
}

// The bus spans the outermost slots, 660 to 1620, and the output meets it in between at 1140. A
// dot marks that junction; the two ends are plain corners and get none.
TEST(SchemeCanvas, NextBlockAtSlotsOneAndFiveHasABusWithTheOutputDot) {
  Scheme scheme = MakeScheme({BlockType::Invertor, BlockType::Invertor});
  Feed(scheme, 1, 2, 1);
  Feed(scheme, 1, 2, 5);
  const auto surface = Lines(scheme);
  EXPECT_TRUE(surface.HasLine(2115, 660, 2115, 1620));
  EXPECT_TRUE(surface.HasLine(2115, 660, 3435, 660));
  EXPECT_TRUE(surface.HasLine(2115, 1620, 3435, 1620));
  EXPECT_EQ(surface.Dots(), (Dots{{2115, 1140}}));
}

// With slots 4 and 5 the bus starts at the output and only goes down, so the output is now a
// corner. Slot 4 leaves at 420 + 4 * 240 = 1380, before the bus ends at 1620, and takes the dot.
TEST(SchemeCanvas, NextBlockBranchesBetweenTheEndsGetDots) {
  Scheme scheme = MakeScheme({BlockType::Invertor, BlockType::Invertor});
  Feed(scheme, 1, 2, 4);
  Feed(scheme, 1, 2, 5);
  auto surface = Lines(scheme);
  EXPECT_TRUE(surface.HasLine(2115, 1140, 2115, 1620));
  EXPECT_EQ(surface.Dots(), (Dots{{2115, 1380}}));

  // Both lower slots are emptied before the upper ones are fed; otherwise the bus would run both
  // ways and the dot would not be at slot 2 alone.
  scheme.BlockAt(2).SetInputs(4, 0);
  scheme.BlockAt(2).SetInputs(5, 0);
  Feed(scheme, 1, 2, 1);
  Feed(scheme, 1, 2, 2);
  surface = Lines(scheme);
  EXPECT_TRUE(surface.HasLine(2115, 1140, 2115, 660));
  EXPECT_EQ(surface.Dots(), (Dots{{2115, 900}}));
}

// A target that is not the next block is reached from below. The channel lies at 2130 + 90 *
// source, here 2220, and the riser at 2160 * target - 2205 + 120 * slot, here 6480 - 2205 + 240 =
// 4515. Distinct offsets for sources and slots keep these connections from covering one another.
TEST(SchemeCanvas, FartherBlockIsReachedByBusChannelAndRiser) {
  Scheme scheme = MakeScheme({BlockType::Invertor, BlockType::Invertor, BlockType::Invertor});
  Feed(scheme, 1, 3, 2);
  const auto surface = Lines(scheme);
  EXPECT_TRUE(surface.HasLine(1995, 1140, 2115, 1140));
  EXPECT_TRUE(surface.HasLine(2115, 1140, 2115, 2220));
  EXPECT_TRUE(surface.HasLine(2115, 2220, 4515, 2220));
  EXPECT_TRUE(surface.HasLine(4515, 2220, 4515, 900));
  EXPECT_TRUE(surface.HasLine(4515, 900, 5595, 900));
  EXPECT_TRUE(surface.Dots().empty());
}

// The same rules give the channel of source 2 at 2130 + 180 = 2310 and the riser at 4320 - 2205 +
// 360 = 2475. The riser is left of the output bus at 4275, so the channel runs backwards.
TEST(SchemeCanvas, SelfFeedRisesInItsOwnCellWithTheChannelRunningLeft) {
  Scheme scheme = MakeScheme({BlockType::Invertor, BlockType::Integrator});
  Feed(scheme, 2, 2, 3);
  const auto surface = Lines(scheme);
  EXPECT_TRUE(surface.HasLine(4155, 1140, 4275, 1140));
  EXPECT_TRUE(surface.HasLine(4275, 1140, 4275, 2310));
  EXPECT_TRUE(surface.HasLine(4275, 2310, 2475, 2310));
  EXPECT_TRUE(surface.HasLine(2475, 2310, 2475, 1140));
  EXPECT_TRUE(surface.HasLine(2475, 1140, 3435, 1140));
}

TEST(SchemeCanvas, TargetsOnBothSidesShareTheChannelWithDots) {
  // Block 2 feeds block 1 (slots 2 and 4), block 3 (next, slot 1) and block 4 (slot 5).
  Scheme scheme = MakeScheme(
      {BlockType::Invertor, BlockType::Invertor, BlockType::Invertor, BlockType::Invertor});
  Feed(scheme, 2, 1, 2);
  Feed(scheme, 2, 1, 4);
  Feed(scheme, 2, 3, 1);
  Feed(scheme, 2, 4, 5);
  const auto surface = Lines(scheme);
  const double bx = 4275, yc = 2310;
  EXPECT_TRUE(surface.HasLine(bx, 660, bx, yc));  // bus from slot 1 of block 3 down
  EXPECT_TRUE(surface.HasLine(bx, 660, 5595, 660));
  // One riser serves all slots of a target and takes its offset from the lowest one: slots 2 and 4
  // of block 1 give 240, slot 5 of block 4 gives 600.
  const double r1 = 2160 * 1 - 2205 + 240, r4 = 2160 * 4 - 2205 + 600;
  EXPECT_TRUE(surface.HasLine(r1, yc, r1, 900));
  EXPECT_TRUE(surface.HasLine(r1, 1380, 1275, 1380));
  EXPECT_TRUE(surface.HasLine(bx, yc, r1, yc));
  EXPECT_TRUE(surface.HasLine(bx, yc, r4, yc));
  Dots dots = surface.Dots();
  // Sorting by x and then y frees the check from the drawing order. The three dots are the branch
  // to slot 4 of block 1, the output on its bus, and the point where the channel leaves the bus
  // both ways.
  std::sort(dots.begin(), dots.end());
  EXPECT_EQ(dots, (Dots{{r1, 1380}, {bx, 1140}, {bx, yc}}));
}

TEST(SchemeCanvas, CoefficientsOfOneAppearOnlyWhenAskedFor) {
  Scheme scheme = MakeScheme({BlockType::Invertor, BlockType::Invertor});
  Feed(scheme, 1, 2, 1);
  Feed(scheme, 1, 2, 2);
  // A value just off one must still be shown, and with all its digits. Text is right-aligned to
  // end 60 twips before the glyph: nine characters start at 3375 - 540 = 2835, a single one at
  // 3315.
  scheme.BlockAt(2).SetK(2, 1.0000001);
  RecordingSurface surface;
  CanvasView view;
  orbalis::RefreshScreen(surface, scheme, view);
  EXPECT_EQ(surface.FindText("1"), nullptr);
  const Primitive* k2 = surface.FindText("1,0000001");
  ASSERT_NE(k2, nullptr);
  EXPECT_EQ(k2->x1, 3435 - 700 + 640 - 9 * 60);
  EXPECT_EQ(k2->y1, 190 + 480);

  view.KShowAlways = true;
  orbalis::RefreshScreen(surface, scheme, view);
  const Primitive* k1 = surface.FindText("1");
  ASSERT_NE(k1, nullptr);
  EXPECT_EQ(k1->x1, 3435 - 60 - 60);
}

TEST(SchemeCanvas, LongNamesAreCentredOrShortened) {
  Scheme scheme = MakeScheme({BlockType::Invertor, BlockType::Invertor});
  scheme.BlockAt(1).SetBlockName(std::string(15, 'a'));  // 900 wide
  // The name has 30 characters, 1800 twips. The shortened one keeps 19 and adds three points, 1320
  // twips in all; the cut counts characters, since a Cyrillic letter takes two bytes in UTF-8.
  scheme.BlockAt(2).SetBlockName("Длинное название блока, 30 зн.");
  RecordingSurface surface;
  orbalis::RefreshScreen(surface, scheme, CanvasView{});
  const Primitive* centred = surface.FindText(std::string(15, 'a'));
  ASSERT_NE(centred, nullptr);
  EXPECT_EQ(centred->x1, 1275 + 45 - 75);
  const Primitive* cut = surface.FindText("Длинное название бл...");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->x1, 3435 - 195);
  EXPECT_EQ(cut->y1, 120);
}

TEST(SchemeCanvas, WithoutFillGlyphsAreOutlinesAndLabelsHaveNoBoxes) {
  Scheme scheme = MakeScheme({BlockType::Integrator, BlockType::Invertor});
  // The type is changed on a block already placed, because adding an external input goes through
  // the choice of a file.
  scheme.BlockAt(2).SetBlockType(BlockType::ExternalInput);
  auto whiteLines = [](const RecordingSurface& s) {
    int count = 0;
    // Glyphs are filled by drawing white lines, so their number by colour shows whether the fill
    // was made.
    for (const auto& p : s.Of(Primitive::Kind::Line)) count += p.color == orbalis::kWhite;
    return count;
  };
  RecordingSurface surface;
  CanvasView view;
  orbalis::RefreshScreen(surface, scheme, view);
  EXPECT_EQ(whiteLines(surface), 15 + 31);
  EXPECT_EQ(surface.Of(Primitive::Kind::Box).size(), 3u);  // two names and the value 0
  ASSERT_EQ(surface.Of(Primitive::Kind::Circle).size(), 1u);
  EXPECT_EQ(surface.Of(Primitive::Kind::Circle)[0].fill, orbalis::kWhite);

  view.MakeBlocksFill = false;
  // The surface is used again: a refresh clears it and the recording starts anew, so the boxes of
  // the first drawing do not count here.
  orbalis::RefreshScreen(surface, scheme, view);
  EXPECT_EQ(whiteLines(surface), 0);
  EXPECT_TRUE(surface.Of(Primitive::Kind::Box).empty());
  EXPECT_EQ(surface.Of(Primitive::Kind::Circle)[0].fill, std::nullopt);
  EXPECT_NE(surface.FindText("0"), nullptr);  // the integrator's initial condition
}

TEST(SchemeCanvas, ValuesLimitsAndWatchMark) {
  Scheme scheme = MakeScheme({BlockType::Limitator, BlockType::Invertor});
  scheme.BlockAt(1).SetBlockMin(-2.5);
  scheme.BlockAt(1).SetBlockMax(123456789);
  scheme.BlockAt(1).SetCurState(-0.0001234568);
  // The mark shows the number of the watch, not of the block: block 2 has the first watch and is
  // labelled "1".
  scheme.AddWatch(2);
  RecordingSurface surface;
  CanvasView view;
  orbalis::RefreshScreen(surface, scheme, view);
  const Primitive* low = surface.FindText("-2,5");
  ASSERT_NE(low, nullptr);
  // The text is 4 * 60 = 240 wide and is centred in 420, which moves it 90 to the right, to 1410.
  EXPECT_EQ(low->x1, 1275 + 45 + (420 - 240) / 2.0);
  EXPECT_EQ(low->y1, 1260 - 90);
  const Primitive* high = surface.FindText("1234567...");  // 540 wide, cut to fit 480
  ASSERT_NE(high, nullptr);
  EXPECT_EQ(high->x1, 1275 + 45);
  const Primitive* watch = surface.FindText("1");
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->x1, 3435 + 1440 - 30 - 20);
  EXPECT_EQ(watch->y1, 300 - 90 + 10);
  EXPECT_EQ(watch->color, orbalis::kBlack);
  EXPECT_TRUE(surface.HasLine(4155, 540, 4695, 360));
  EXPECT_EQ(surface.FindText("-0,0001234568"), nullptr);  // no values outside the calculation

  view.WorkMode = orbalis::kCalculationMode;
  orbalis::RefreshScreen(surface, scheme, view);
  const Primitive* value = surface.FindText("-0,0001234568");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->x1, 1275 + 45 - 120);  // 780 wide: one 120-twip step to the left
}

TEST(SchemeCanvas, ValuesBeyondTheNumberRangeShowTheMarkNeverInf) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, std::string> cases[] = {
      {inf, orbalis::kOutOfRangeMark},
      {-inf, orbalis::kOutOfRangeMark},
      {std::numeric_limits<double>::quiet_NaN(), orbalis::kOutOfRangeMark},
      {1e39, "1E+39"},  // beyond single precision but still a number: shown in double precision
      {-2.5e300, "-2,5E+300"},
      {0.5, "0,5"},
  };
  for (const auto& [state, text] : cases) {
    Scheme scheme = MakeScheme({BlockType::Integrator});
    scheme.BlockAt(1).SetCurState(state);
    RecordingSurface surface;
    CanvasView view;
    view.WorkMode = orbalis::kCalculationMode;
    orbalis::RefreshScreen(surface, scheme, view);
    EXPECT_NE(surface.FindText(text), nullptr) << state;
  }
  // Outside the calculation the initial condition, limits and coefficients never show "inf".
  Scheme scheme = MakeScheme({BlockType::Integrator, BlockType::Limitator});
  scheme.BlockAt(1).SetNU(inf);
  scheme.BlockAt(2).SetBlockMax(inf);
  scheme.BlockAt(2).SetBlockMin(-inf);
  Feed(scheme, 1, 2, 3);
  scheme.BlockAt(2).SetK(3, inf);
  RecordingSurface surface;
  CanvasView view;
  view.KShowAlways = true;
  orbalis::RefreshScreen(surface, scheme, view);
  int marks = 0;
  for (const Primitive& p : surface.Of(Primitive::Kind::Text)) {
    EXPECT_EQ(p.text.find("inf"), std::string::npos) << p.text;
    // Only the beginning is compared, so a mark shortened to fit its place still counts. The four
    // are the initial condition, both limits and the coefficient of slot 3.
    marks += p.text.rfind("вне", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(marks, 4);
}

// The first box is the single frame, from 15 twips left of the glyph and 750 wide. The next three
// are the cells of blocks 1 to 3, so the last starts at 5595 - 15 = 5580.
TEST(SchemeCanvas, FramesAreDashedForOneBlockAndDottedForTheCells) {
  RecordingSurface surface;
  orbalis::DrawBlockFrame(surface, 2, orbalis::kGreen);
  orbalis::DrawCellFrames(surface, 3, orbalis::kMagenta);
  const auto boxes = surface.Of(Primitive::Kind::Box);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].style, orbalis::LineStyle::Dash);
  EXPECT_EQ(boxes[0].x1, 3420);
  EXPECT_EQ(boxes[0].y1, 405);
  EXPECT_EQ(boxes[0].x2, 4170);
  EXPECT_EQ(boxes[0].y2, 1875);
  EXPECT_EQ(boxes[3].style, orbalis::LineStyle::Dot);
  EXPECT_EQ(boxes[3].x1, 5580);
  EXPECT_EQ(boxes[3].color, orbalis::kMagenta);
}

}  // namespace
