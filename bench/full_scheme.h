#pragma once
// The full scheme both workbench benchmarks run: 15 blocks of the four computing types, 75 lines,
// 15 watches, binary output, 0 to 10 with step 0,00001 (a million steps), display step 0,001.

#include <string>

#include "orbalis/core/scheme.h"

/// The scheme, named `schemeFileName` (its watch files are named after it).
orbalis::Scheme FullBenchScheme(const std::string& schemeFileName);
