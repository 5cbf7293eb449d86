#pragma once
// A ToolLauncher fake for the workbench: records every program start and answers as scripted.

#include <string>
#include <utility>
#include <vector>

#include "orbalis/panels/tools.h"

namespace testsupport {

class RecordingLauncher : public orbalis::ToolLauncher {
 public:
  bool result = true;         ///< what every start answers
  std::string programFolder;  ///< the workbench's own folder; "" for none
  /// Program and work folder of every start, in order.
  std::vector<std::pair<std::string, std::string>> started;

  bool StartDetached(const std::string& program, const std::string& workDir) override {
    started.emplace_back(program, workDir);
    return result;
  }
  std::string ProgramFolder() const override { return programFolder; }
};

}  // namespace testsupport
