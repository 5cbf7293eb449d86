#pragma once
// Starting a companion program of the suite: a process of its own, with no arguments, that the
// caller does not wait for.

#include <string>

namespace widgets {

/// Starts `program` detached, with `folder` as its current folder (none: the caller's); false
/// when it could not be started.
bool StartDetached(const std::string& program, const std::string& folder);

/// True when `path` names a regular file that may be started as a program.
bool IsProgramFile(const std::string& path);

}  // namespace widgets
