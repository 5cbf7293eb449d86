#pragma once
// A row of the process tests: one run of a program that writes one file.

#include <string>
#include <vector>

namespace faulttest {

struct Writer {
  std::string name;  ///< the row's name in a failure's trace
  std::string program;
  std::vector<std::string> args;
  std::string target;  ///< the file the run writes
};

}  // namespace faulttest
