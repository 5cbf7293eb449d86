#pragma once
// The decimal separator of the system number format, as the system reports it for the user.

#include <string>

#include "signal/platform_file.h"

namespace signalfile {

/// The separator `query` reports (the user's locale by default) when it is one ASCII character,
/// otherwise `fallback`: the workbench's texts are Windows-1251 single characters.
char SystemDecimalSeparator(char fallback = '.',
                            std::string (*query)() = platform::UserDecimalSeparator);

}  // namespace signalfile
