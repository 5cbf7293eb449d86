#pragma once
// What the property panels and the settings dialog work on: the main window's scheme, its
// dialogs, the system's decimal separator and the work folder. The main window owns all of it
// for the life of the program.

#include <string>

#include "orbalis/core/dialogs.h"
#include "orbalis/core/scheme.h"

namespace orbalis {

struct PanelContext {
  Scheme* scheme = nullptr;
  Dialogs* dialogs = nullptr;
  char decimalSeparator = ',';  ///< the system number format's (',' on a Russian system)
  std::string workDir;          ///< the work folder: the current folder at start-up
};

}  // namespace orbalis
