/*
 * Checks how a TFunction stores samples and how Bounds finds their extremes. Samples go into
 * blocks of 1024 that are allocated as the count grows, up to a fixed limit after which Append
 * refuses. Bounds is tried first on a few hand-picked samples and then on random signals, where a
 * plain scan of the samples must give bit-for-bit the same result.
 */
#include "vizor/store/tfunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

namespace {

TEST(TFunction, AllocatesABlockForEvery1024Samples) {
  vizor::TFunction f;
  EXPECT_EQ(f.Count(), 0);
  EXPECT_EQ(f.Block(0), nullptr);
  for (int i = 0; i < 1024; ++i) ASSERT_TRUE(f.Append(static_cast<float>(i), -i));
  EXPECT_EQ(f.BlocksAllocated(), 1);
  // The 1024th sample still fits into block 0; only the next one brings block 1, as its first
  // element.
  EXPECT_EQ(f.Block(1), nullptr);
  ASSERT_TRUE(f.Append(1024.0f, 7.0f));
  EXPECT_EQ(f.Count(), 1025);
  ASSERT_NE(f.Block(1), nullptr);
  EXPECT_EQ((*f.Block(1))[0].X, 1024.0f);
  EXPECT_EQ(f.Sample(1024).Y, 7.0f);
  EXPECT_EQ(f.Sample(1023).X, 1023.0f);
  // Equal addresses show that Sample refers into the block and does not hand out a copy.
  EXPECT_EQ(&f.Sample(1023), &(*f.Block(0))[1023]);
}

TEST(TFunction, HoldsAtMost1048576Samples) {
  vizor::TFunction f;
  // The limit is 1024 blocks of 1024; whole numbers up to there are exact in a float.
  for (int i = 0; i < vizor::kMaxSamples; ++i) ASSERT_TRUE(f.Append(i, 0));
  EXPECT_FALSE(f.Append(0, 0));
  EXPECT_EQ(f.Count(), 1048576);
  EXPECT_EQ(f.Sample(1048575).X, 1048575.0f);
}

TEST(Bounds, SpanAllSamplesAndLeaveOutThoseThatAreNoNumber) {
  vizor::TFunction f;
  EXPECT_FALSE(vizor::Bounds(f).valid);
  // A sample with one bad coordinate is dropped whole: neither this Y of 100 nor the X of 4 below
  // may widen the bounds.
  f.Append(NAN, 100);
  f.Append(1, 5);
  f.Append(-3, 2);
  f.Append(4, NAN);
  f.Append(2, -7);
  const vizor::SignalBounds b = vizor::Bounds(f);
  ASSERT_TRUE(b.valid);
  EXPECT_EQ(b.MinX, -3);
  EXPECT_EQ(b.MaxX, 2);
  EXPECT_EQ(b.MinY, -7);
  EXPECT_EQ(b.MaxY, 5);
}

// Bounds read whole chunks from their boxes: against the literal scan over every sample, for
// signals whose chunks hold NaNs, infinities, zeros of either sign (the first one reaching an
// extreme gives its sign) and ordinary values, appended one by one and in batches.
TEST(Bounds, FromChunkBoxesEqualTheScanOfEverySample) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(64);
  const float specials[] = {NAN, INFINITY, -INFINITY, 0.0f, -0.0f, 1e-45f, -3e38f};
  for (int round = 0; round < 200; ++round) {
    vizor::TFunction f;
    const int count = 1 + static_cast<int>(random() % 5000);
    std::vector<float> xy;
    for (int i = 0; i < count; ++i) {
      for (int k = 0; k < 2; ++k) {
        const bool special = random() % (round % 2 == 0 ? 500 : 8) == 0;
        if (round % 4 == 1) {  // few values, zeros of both signs among them the smallest
          const float few[] = {0.0f, -0.0f, 1.0f, 2.0f};
          xy.push_back(few[random() % 4]);
          continue;
        }
        // Sixteenths from -62.5 to 62.5, which a float holds exactly.
        xy.push_back(special ? specials[random() % std::size(specials)]
                             : std::ldexp(static_cast<float>(random() % 2001) - 1000.0f, -4));
      }
    }
    if (round % 3 == 0) {
      ASSERT_EQ(f.AppendMany(xy.data(), count), count);
    } else {
      for (int i = 0; i < count; ++i) f.Append(xy[2 * i], xy[2 * i + 1]);
    }
    vizor::SignalBounds literal;
    for (int i = 0; i < count; ++i) {
      const vizor::TSample& s = f.Sample(i);
      if (!std::isfinite(s.X) || !std::isfinite(s.Y)) continue;
      if (!literal.valid) {
        literal = {true, s.X, s.X, s.Y, s.Y};
        continue;
      }
      // Strict comparisons keep the first of two equal extremes, so 0.0 followed by -0.0 stays
      // 0.0.
      if (s.X < literal.MinX) literal.MinX = s.X;
      if (s.X > literal.MaxX) literal.MaxX = s.X;
      if (s.Y < literal.MinY) literal.MinY = s.Y;
      if (s.Y > literal.MaxY) literal.MaxY = s.Y;
    }
    const vizor::SignalBounds b = vizor::Bounds(f);
    ASSERT_EQ(b.valid, literal.valid) << round;
    // Compared as bytes because == takes 0.0 and -0.0 for equal.
    ASSERT_EQ(std::memcmp(&b.MinX, &literal.MinX, 4), 0) << round;
    ASSERT_EQ(std::memcmp(&b.MaxX, &literal.MaxX, 4), 0) << round;
    ASSERT_EQ(std::memcmp(&b.MinY, &literal.MinY, 4), 0) << round;
    ASSERT_EQ(std::memcmp(&b.MaxY, &literal.MaxY, 4), 0) << round;
  }
}

}  // namespace
