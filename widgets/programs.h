#pragma once
// Starting a companion program of the suite: a process of its own, with the arguments given (none
// as a rule), that the caller does not wait for.

#include <string>
#include <vector>

namespace widgets {

/// Starts `program` detached, with `folder` as its current folder (none: the caller's) and
/// `arguments`; false when it could not be started.
bool StartDetached(const std::string& program, const std::string& folder,
                   const std::vector<std::string>& arguments = {});

/// True when `path` names a regular file that may be started as a program.
bool IsProgramFile(const std::string& path);

}  // namespace widgets
