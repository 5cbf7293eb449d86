#pragma once
// A RunObserver fake that shows nothing, for tests of a run that look only at its files and
// result: the core's own.

#include "orbalis/core/run_observer.h"

namespace testsupport {

using QuietRunObserver = orbalis::QuietRunObserver;

}  // namespace testsupport
