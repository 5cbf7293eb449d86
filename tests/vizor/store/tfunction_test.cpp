#include "vizor/store/tfunction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TFunction, AllocatesABlockForEvery1024Samples) {
  vizor::TFunction f;
  EXPECT_EQ(f.Count(), 0);
  EXPECT_EQ(f.Block(0), nullptr);
  for (int i = 0; i < 1024; ++i) ASSERT_TRUE(f.Append(static_cast<float>(i), -i));
  EXPECT_EQ(f.BlocksAllocated(), 1);
  EXPECT_EQ(f.Block(1), nullptr);
  ASSERT_TRUE(f.Append(1024.0f, 7.0f));
  EXPECT_EQ(f.Count(), 1025);
  ASSERT_NE(f.Block(1), nullptr);
  EXPECT_EQ((*f.Block(1))[0].X, 1024.0f);
  EXPECT_EQ(f.Sample(1024).Y, 7.0f);
  EXPECT_EQ(f.Sample(1023).X, 1023.0f);
  EXPECT_EQ(&f.Sample(1023), &(*f.Block(0))[1023]);
}

TEST(TFunction, HoldsAtMost1048576Samples) {
  vizor::TFunction f;
  for (int i = 0; i < vizor::kMaxSamples; ++i) ASSERT_TRUE(f.Append(i, 0));
  EXPECT_FALSE(f.Append(0, 0));
  EXPECT_EQ(f.Count(), 1048576);
  EXPECT_EQ(f.Sample(1048575).X, 1048575.0f);
}

TEST(Bounds, SpanAllSamplesAndLeaveOutThoseThatAreNoNumber) {
  vizor::TFunction f;
  EXPECT_FALSE(vizor::Bounds(f).valid);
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

}  // namespace
