#include "widgets/programs.h"

#include "signal/platform_file.h"

namespace widgets {

// Through the platform layer, not QProcess: a path whose bytes are not UTF-8 cannot pass Qt.
bool StartDetached(const std::string& program, const std::string& folder,
                   const std::vector<std::string>& arguments) {
  return signalfile::platform::StartDetached(program, folder, arguments);
}

bool IsProgramFile(const std::string& path) { return signalfile::platform::MayRun(path); }

}  // namespace widgets
