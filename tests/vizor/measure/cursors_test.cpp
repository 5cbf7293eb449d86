// The two cursors: where they stand, how the keys move them, what they read.
#include "vizor/measure/cursors.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "signal/number_text.h"
#include "tests/support/recording_errors.h"
#include "tests/vizor/measure/made_signals.h"
#include "vizor/measure/statistics.h"

namespace {

using measuretest::OneVariable;
using measuretest::Values;

// Moves two cursors over made signals and checks their columns, their sample times and the texts
// read at them. A CursorPair holds two positions and the number of the active cursor. Pixel moves,
// sample moves and snapping act on the active one, while MoveTo names its cursor and leaves the
// active number alone. The first two tests drive the pair directly. The last two put functions
// into a TField and hand field, names and cursors to ReadCursors, whose texts are compared.
const double kPi = std::acos(-1.0);

TEST(Cursors, PlacedAtThirdsAndMovedByWholePixels) {
  vizor::TPosition position;  // -20 ... 440, one unit a pixel
  vizor::CursorPair cursors;
  cursors.Place(position);
  EXPECT_EQ(vizor::PixelColumn(position, cursors.Position(1)), 153);
  EXPECT_EQ(vizor::PixelColumn(position, cursors.Position(2)), 306);
  // The window spans 460 units over 460 pixels, so column 153 covers 133 to 134 and the cursor
  // stands at its middle.
  EXPECT_DOUBLE_EQ(cursors.Position(1), 133.5);
  ASSERT_TRUE(position.SetWindow(0, 1, 0.46, -1));  // 1000 pixels a unit
  // This lies in column 123. Each of the thirty steps must advance exactly one column, so rounding
  // may neither skip a column nor stick in one.
  cursors.MoveTo(1, 0.1234567);
  for (int step = 1; step <= 30; ++step) {
    cursors.MoveByPixels(position, 1);
    EXPECT_EQ(vizor::PixelColumn(position, cursors.Position(1)), 123 + step) << step;
  }
  cursors.MoveByPixels(position, -40);
  EXPECT_EQ(vizor::PixelColumn(position, cursors.Position(1)), 113);
  EXPECT_EQ(cursors.Active(), 1);
  cursors.SwitchActive();
  cursors.MoveByPixels(position, 1);
  EXPECT_EQ(cursors.Active(), 2);
  EXPECT_EQ(vizor::PixelColumn(position, cursors.Position(1)), 113);
  // The cursor near a column, the active one first.
  cursors.MoveTo(1, cursors.Position(2));
  // Both cursors share a position and 2 is active, so 2 wins. The reach is inclusive: 3 columns
  // away still finds a cursor, 4 columns away gives 0.
  EXPECT_EQ(cursors.Near(position, vizor::PixelColumn(position, cursors.Position(2)) + 2, 3), 2);
  cursors.SetActive(1);
  EXPECT_EQ(cursors.Near(position, vizor::PixelColumn(position, cursors.Position(2)) - 3, 3), 1);
  EXPECT_EQ(cursors.Near(position, vizor::PixelColumn(position, cursors.Position(2)) - 4, 3), 0);
}

TEST(Cursors, MovedBySamplesAndSnapped) {
  // Quarter seconds are exact in binary, so positions compare with EXPECT_EQ and 1.375 below is a
  // true tie.
  const auto f = Values("s", 4, 1.0f, {0, 1, 2, 3, 4});  // 1, 1.25, ..., 2 s
  vizor::CursorPair cursors;
  cursors.MoveTo(1, 1.3);  // between 1.25 and 1.5
  ASSERT_TRUE(cursors.MoveBySamples(*f, 1));
  EXPECT_EQ(cursors.Position(1), 1.5);
  ASSERT_TRUE(cursors.MoveBySamples(*f, 1));
  EXPECT_EQ(cursors.Position(1), 1.75);
  cursors.MoveTo(1, 1.3);
  // A step from between samples goes to the neighbour on that side. Snapping to 1.25 first and
  // then stepping back would end at 1.0.
  ASSERT_TRUE(cursors.MoveBySamples(*f, -1));
  EXPECT_EQ(cursors.Position(1), 1.25);
  ASSERT_TRUE(cursors.MoveBySamples(*f, -1));
  EXPECT_EQ(cursors.Position(1), 1.0);
  ASSERT_TRUE(cursors.MoveBySamples(*f, -1));  // held at the first
  EXPECT_EQ(cursors.Position(1), 1.0);
  // From outside the signal, a step towards it lands on the end sample.
  cursors.MoveTo(1, 0.0);
  ASSERT_TRUE(cursors.MoveBySamples(*f, 1));
  EXPECT_EQ(cursors.Position(1), 1.0);
  cursors.MoveTo(1, 9.0);
  ASSERT_TRUE(cursors.MoveBySamples(*f, -1));
  EXPECT_EQ(cursors.Position(1), 2.0);
  // A step held at the end still returns true; false is the answer for pairs, below.
  ASSERT_TRUE(cursors.MoveBySamples(*f, 5));
  EXPECT_EQ(cursors.Position(1), 2.0);

  const std::pair<double, double> snaps[] = {
      {1.3, 1.25}, {1.4, 1.5}, {-5, 1.0}, {7, 2.0}, {1.375, 1.25}};  // a tie goes to the earlier
  for (const auto& [from, to] : snaps) {
    cursors.MoveTo(1, from);
    ASSERT_TRUE(cursors.SnapToSample(*f));
    EXPECT_EQ(cursors.Position(1), to) << from;
  }
  const auto pairs = measuretest::Pairs(
      "p", 4, 3, [](double t) { return t; }, [](double t) { return t; });
  cursors.MoveTo(1, 1.3);
  EXPECT_FALSE(cursors.SnapToSample(*pairs));
  EXPECT_FALSE(cursors.MoveBySamples(*pairs, 1));
  // A refused move leaves the cursor where it was.
  EXPECT_EQ(cursors.Position(1), 1.3);
}

// A sine of known frequency: cursors set on two successive rising crossings, each snapped to
// the nearest sample, are a period apart to within the sample spacing.
TEST(Cursors, TwoCrossingsGiveTheFrequencyToTheSampleSpacing) {
  const double frequency = 3.7;
  const int rate = 500;
  testsupport::RecordingErrors errors;
  vizor::TField field(errors);
  ASSERT_TRUE(field.AdoptFunction(2, OneVariable("sine", rate, 0.0f, 2 * rate, [&](double t) {
                                    return std::sin(2 * kPi * frequency * t);
                                  })));
  const vizor::TFunction& f = *field.Function(2);
  vizor::CursorPair cursors;
  // 1 / 3.7 = 0.27027 s snaps to sample 135 at 0.270 s, and 2 / 3.7 = 0.54054 s to sample 270 at
  // 0.540 s, so dt is 0.270 s.
  cursors.MoveTo(1, 1 / frequency);
  ASSERT_TRUE(cursors.SnapToSample(f));
  cursors.SetActive(2);
  cursors.MoveTo(2, 2 / frequency);
  ASSERT_TRUE(cursors.SnapToSample(f));
  const double dt = cursors.Position(2) - cursors.Position(1);
  EXPECT_LE(std::abs(dt - 1 / frequency), 1.0 / rate);
  // With dt short of the period by at most 1 / rate, 1 / dt exceeds the frequency by at most f * f
  // / (rate - f), here about 0.028 Hz.
  EXPECT_LE(std::abs(1 / dt - frequency), frequency * frequency / (rate - frequency));

  // Indexed by slot number from 1, so element 0 stays unused.
  std::array<std::string, vizor::kSlotCount + 1> names;
  names[2] = "sine";
  const vizor::CursorReadouts r = vizor::ReadCursors(field, names, cursors, ',');
  EXPECT_EQ(r.DeltaT, vizor::MeasuredText(dt, ','));
  EXPECT_EQ(r.Frequency, vizor::MeasuredText(1 / dt, ','));
  EXPECT_NE(r.Frequency.find(','), std::string::npos);
  ASSERT_EQ(r.Slots.size(), 1u);
  EXPECT_EQ(r.Slots[0].Slot, 2);
  EXPECT_EQ(r.Slots[0].Name, "sine");
  EXPECT_EQ(r.Slots[0].Colour, 0x008000u);
  // Near a crossing the values are small and rise from cursor 1 to ... about the same.
  EXPECT_LT(std::abs(std::stod(signalfile::CommasToPoints(r.Slots[0].Value1))), 0.05);
}

TEST(Cursors, ReadTheSampleAtOrBeforeTheirTime) {
  testsupport::RecordingErrors errors;
  vizor::TField field(errors);
  ASSERT_TRUE(field.AdoptFunction(1, Values("a", 2, 0.0f, {1, 2, NAN, 4})));  // 0 ... 1.5 s
  ASSERT_TRUE(field.AdoptFunction(3, Values("b", 1, 1.0f, {10, 30})));        // 1, 2 s
  ASSERT_TRUE(field.AdoptFunction(
      4, measuretest::Pairs(
             "p", 1, 2, [](double t) { return t; }, [](double t) { return t; })));
  std::array<std::string, vizor::kSlotCount + 1> names{"", "a", "", "b", "p"};
  vizor::CursorPair cursors;
  cursors.MoveTo(1, 0.75);
  cursors.MoveTo(2, 1.99);
  const vizor::CursorReadouts r = vizor::ReadCursors(field, names, cursors, '.');
  EXPECT_EQ(r.T1, "0.75");
  EXPECT_EQ(r.T2, "1.99");
  EXPECT_EQ(r.DeltaT, "1.24");
  EXPECT_EQ(r.Frequency, "0.8064516");
  // The empty slot 2 gets no entry, so Slots[1] is slot 3 and Slots[2] is slot 4.
  ASSERT_EQ(r.Slots.size(), 3u);
  EXPECT_EQ(r.Slots[0].Value1, "2");  // the sample at 0.5 s
  EXPECT_EQ(r.Slots[0].Value2, "—");  // after the last sample
  EXPECT_EQ(r.Slots[0].Delta, "—");
  EXPECT_EQ(r.Slots[1].Value1, "—");  // before the first
  // The sample at 1 s is read as it is, with no line drawn towards the 30 at 2 s.
  EXPECT_EQ(r.Slots[1].Value2, "10");
  EXPECT_EQ(r.Slots[2].Value1, "—");  // pairs have no times
  cursors.MoveTo(1, 1.0);
  cursors.MoveTo(2, 1.5);
  const vizor::CursorReadouts s = vizor::ReadCursors(field, names, cursors, '.');
  // The cursor stands on the NaN sample, which reads differently from having no sample at all;
  // either way there is no difference to show.
  EXPECT_EQ(s.Slots[0].Value1, "не число");
  EXPECT_EQ(s.Slots[0].Value2, "4");
  EXPECT_EQ(s.Slots[0].Delta, "—");
  EXPECT_EQ(s.Slots[1].Delta, "0");
  // With both cursors at one time dt is 0, and a dash stands in place of 1 / 0.
  cursors.MoveTo(2, 1.0);
  EXPECT_EQ(vizor::ReadCursors(field, names, cursors, '.').Frequency, "—");
}

}  // namespace
