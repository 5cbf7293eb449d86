#pragma once
// The scheme the process tests run: an integrator fed by a constant 1 through an inverter (its
// output is the time), watched, run from 0 to a given end with both steps 0,01 unless told.

#include <gtest/gtest.h>

#include <string>

#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "orbalis/core/scheme.h"
#include "orbalis/core/scheme_files.h"
#include "signal/file_names.h"
#include "tests/support/scripted_dialogs.h"

namespace faulttest {

/// Writes the scheme to `path`; its watch file is "NAME-1" + the layout's extension beside it.
inline void WriteRampScheme(const std::string& path, const std::string& tEnd,
                            orbalis::FileFormat format, const std::string& computeStep = "0,01",
                            const std::string& displayStep = "0,01") {
  orbalis::Scheme scheme;
  scheme.NewScheme(',');
  scheme.AddBlock(1, orbalis::BlockType::Integrator, true, nullptr);
  scheme.AddBlock(2, orbalis::BlockType::Invertor, true, nullptr);
  scheme.AddLine(2, 1, true);
  scheme.AddWatch(1);
  scheme.Parameters.TEnd = tEnd;
  scheme.Parameters.ComputeStep = computeStep;
  scheme.Parameters.DisplayStep = displayStep;
  scheme.Parameters.OutputFormat = format;
  testsupport::ScriptedDialogs dialogs;
  orbalis::Options options;
  orbalis::InputFiles inputs(dialogs, options, std::string(signalfile::FolderPart(path)), ',');
  orbalis::SchemeFiles files(dialogs, options, inputs);
  ASSERT_EQ(files.WriteSchemeFile(scheme, path), "");
}

}  // namespace faulttest
