// The chaotic circuit x''' = -0.6 x'' - x' + |x| - 1 (examples/chaos): no closed form, so the run
// is compared with a reference computed here by the fourth-order Runge-Kutta method at a step a
// hundred times smaller (lab_models.h). Up to its horizon, where the bound derived for the
// workbench's method stays below 0.1, every sample of x and x' lies within that bound of the
// reference; halving the step about halves the error there; and past the horizon the run's error
// grows to the size of the attractor, as chaos makes it: the lesson of the lab. The reference
// file the lab ships for the oscilloscope is that reference.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "orbalis/core/scheme_files.h"
#include "tests/examples/lab_models.h"
#include "tests/examples/lab_runs.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace labtest;
using testsupport::ReadFileBytes;
using testsupport::TempDir;

/// The horizon's limit on the bound of x's error.
constexpr double kHorizonBound = 0.1;

struct ChaosRun {
  Signal x;
  Signal v;
  Times times;
  double horizon = 0;        ///< the last display time up to which the bound holds below the limit
  double largest = 0;        ///< the largest |x - x_ref| and |x' - x'_ref| up to `until`
  double beyondLargest = 0;  ///< the largest |x - x_ref| after the horizon
};

// Runs `scheme`.skm in `folder` and checks x and x' against the reference up to the horizon of
// the bound for its step; the largest errors up to `until` (the horizon when 0).
ChaosRun RunAndCompare(const fs::path& folder, const std::string& scheme, double until = 0) {
  ChaosRun run;
  run.times = SchemeTimes((folder / (scheme + ".skm")).string());
  EXPECT_TRUE(run.times.read);
  const testsupport::ProcessOutcome ran = RunIn(folder, ORBALIS_RUN_PATH, {scheme + ".skm"});
  EXPECT_EQ(ran.exitCode, 0) << ran.errors;
  run.x = ReadSignal((folder / (scheme + "-1.dbn")).string());
  run.v = ReadSignal((folder / (scheme + "-2.dbn")).string());
  EXPECT_EQ(run.x.values.size(), 2001u);
  EXPECT_EQ(run.v.values.size(), 2001u);
  if (run.x.values.size() != 2001u || run.v.values.size() != 2001u) return run;

  const ChaosReference& reference = ChaosReferenceSolution();
  ChaosBounds bounds(run.times.step);
  const long perDisplay = std::lround(run.times.display / run.times.step);
  int beyond = 0;
  std::string first;
  bool within = true;
  for (std::size_t k = 0; k < run.x.values.size(); ++k) {
    const double t = static_cast<double>(k) * run.times.display;
    const Vector& exact = reference.At(t);
    const Vector& error = reference.ErrorAt(t);
    const double offX = std::abs(run.x.values[k] - exact[2]);
    const double offV = std::abs(run.v.values[k] - exact[1]);
    if (within) {
      const long n = static_cast<long>(k) * perDisplay;
      const Vector& bound = bounds.After(n);
      // The horizon ends before the first display step whose bound, or whose growth up to the
      // next display step, leaves the limits within which the bound is derived.
      within = bound[2] <= kHorizonBound && bounds.WithinSteps(n, perDisplay) <= 0.5;
      if (within) {
        run.horizon = t;
        const double boundX = bound[2] + error[2] + Rounding(exact[2]);
        const double boundV = bound[1] + error[1] + Rounding(exact[1]);
        if ((!(offX <= boundX) || !(offV <= boundV)) && beyond++ == 0)
          first = "at t = " + std::to_string(t) + " x is " + std::to_string(offX) + " off (bound " +
                  std::to_string(boundX) + "), x' " + std::to_string(offV) + " off (bound " +
                  std::to_string(boundV) + ")";
      }
    }
    if (t <= (until > 0 ? until : run.horizon)) run.largest = std::max({run.largest, offX, offV});
    if (!within) run.beyondLargest = std::max(run.beyondLargest, offX);
  }
  EXPECT_EQ(beyond, 0) << scheme << " with the step " << run.times.step << ": " << first;
  return run;
}

TEST(ChaosLab, TheRunFollowsTheReferenceWithinItsBoundUpToTheHorizonThenDeparts) {
  TempDir folder;
  CopyLab("chaos", folder.path());
  const ChaosRun run = RunAndCompare(folder.path(), "chaos");
  // A horizon of some oscillations: the bound is not trivially short.
  EXPECT_GE(run.horizon, 8.0);
  EXPECT_GT(run.largest, 0.0);
  // Past it the error grows to the attractor's size (x swings between about -2.5 and 1.3),
  // while the reference's own error stays far below.
  EXPECT_GT(run.beyondLargest, 1.0);
  const ChaosReference& reference = ChaosReferenceSolution();
  double referenceError = 0;
  for (const Vector& error : reference.errors) referenceError = std::max(referenceError, error[2]);
  EXPECT_LT(referenceError, 1e-3);

  // The same scheme with the step halved: within its own bound up to its own horizon, and over
  // the first run's horizon the error about halves.
  TempDir half;
  CopyLab("chaos", half.path());
  orbalis::SchemeFileContents contents =
      orbalis::ReadSchemeBytes(ReadFileBytes(half.File("chaos.skm")));
  ASSERT_EQ(contents.status, orbalis::SchemeFileContents::Status::Read);
  contents.scheme.Parameters.ComputeStep = "0,005";
  testsupport::WriteFileBytes(half.File("half.skm"), orbalis::SchemeFileBytes(contents.scheme));
  const ChaosRun halved = RunAndCompare(half.path(), "half", run.horizon);
  EXPECT_GE(halved.horizon, run.horizon);
  ASSERT_GT(halved.largest, 0.0);
  const double ratio = run.largest / halved.largest;
  EXPECT_GT(ratio, 1.7) << run.largest << " and " << halved.largest << " up to " << run.horizon;
  EXPECT_LT(ratio, 2.3) << run.largest << " and " << halved.largest << " up to " << run.horizon;
}

// The lab's reference.dbn, written by tools/lab_files, is this reference: every sample within its
// rounding to single precision and the reference's own error.
TEST(ChaosLab, TheShippedReferenceIsTheReference) {
  const Signal file = ReadSignal((fs::path(EXAMPLES_DIR) / "chaos" / "reference.dbn").string());
  ASSERT_TRUE(file.read);
  EXPECT_EQ(file.freq, 10);
  EXPECT_EQ(file.startTime, 0.0f);
  ASSERT_EQ(file.values.size(), 2001u);
  const ChaosReference& reference = ChaosReferenceSolution();
  int beyond = 0;
  for (std::size_t k = 0; k < file.values.size(); ++k) {
    const double t = static_cast<double>(k) / 10;
    const double x = reference.At(t)[2];
    if (!(std::abs(file.values[k] - x) <= Rounding(x) + 2 * reference.ErrorAt(t)[2]) &&
        beyond++ == 0)
      ADD_FAILURE() << "at t = " << t << " the file holds " << file.values[k] << ", not " << x;
  }
  EXPECT_EQ(beyond, 0);
}

}  // namespace
