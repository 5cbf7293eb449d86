#pragma once
// A RunObserver fake that shows nothing, for tests of a run that look only at its files and
// result.

#include <string>

#include "orbalis/core/run_observer.h"

namespace testsupport {

class QuietRunObserver : public orbalis::RunObserver {
 public:
  void ShowStatusText(const std::string&) override {}
  void RedrawScheme() override {}
  void RunStateChanged(orbalis::RunState) override {}
  void RunParametersNormalised() override {}
};

}  // namespace testsupport
