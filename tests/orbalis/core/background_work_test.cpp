/*
 * Checks how work is started with a limited wait and later collected. Start returns true when the
 * work ended within the patience, leaving nothing to collect; otherwise the work goes on, and the
 * caller polls Ended and then calls Collect before starting more.
 */
#include "orbalis/core/background_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace orbalis {
namespace {

using std::chrono::milliseconds;

TEST(BackgroundWorkTest, WorkDoneWithinThePatienceIsCollectedAtOnce) {
  BackgroundWork work;
  int done = 0;
  EXPECT_TRUE(work.Start([&done] { done = 1; }, milliseconds(60000)));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(work.Busy());
  EXPECT_TRUE(work.Ended());
}

TEST(BackgroundWorkTest, LongerWorkGoesOnUntilItEndsAndIsCollected) {
  BackgroundWork work;
  std::atomic<bool> release{false};
  std::atomic<bool> done{false};
  EXPECT_FALSE(work.Start(
      [&] {
        while (!release) std::this_thread::sleep_for(milliseconds(1));
        done = true;
      },
      milliseconds(20)));
  EXPECT_TRUE(work.Busy());
  EXPECT_FALSE(work.Ended());
  // The work is held until the checks above are made, so they cannot race with its end.
  release = true;
  while (!work.Ended()) std::this_thread::sleep_for(milliseconds(1));
  EXPECT_TRUE(work.Busy());  // until collected
  work.Collect();
  EXPECT_FALSE(work.Busy());
  EXPECT_TRUE(done);
  // The next work starts afresh.
  int second = 0;
  EXPECT_TRUE(work.Start([&second] { second = 2; }, milliseconds(60000)));
  EXPECT_EQ(second, 2);
}

}  // namespace
}  // namespace orbalis
