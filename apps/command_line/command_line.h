#pragma once
// The one command-line convention of the suite's seven programs, on CLI11: "--help" and
// "--version" print to standard output and end with status 0; an unknown option, a missing or
// bad value or a surplus argument prints the usage and the problem, in Russian, to standard error
// and ends with status 2. Reading never prints or exits by itself, so every program's reading is
// a plain function that tests and fuzz targets can call.

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace suite {

/// The suite's version, as "--version" shows it.
const char* SuiteVersion();

/// The outcome of reading a command line.
struct CommandLine {
  bool run = false;    ///< true: the program goes on with what was read
  int exitCode = 0;    ///< otherwise the program ends with this status
  std::string output;  ///< for standard output ("--help", "--version")
  std::string errors;  ///< for standard error (a usage error)
};

/// A CLI11 application of the suite's convention (an option's value is the argument after it,
/// even an empty one or one that begins with "-", or follows "=" on a long option, or is joined
/// to a short one; an option given twice takes its last value): `usage` is the one-line form
/// ("usage: NAME
/// ...") that heads "--help" and every usage error; `about` a sentence on what the program does.
class CommandLineApp {
 public:
  CommandLineApp(std::string name, std::string usage, std::string about);

  CLI::App& app() { return app_; }

  /// Reads `args` (the arguments after the program's name).
  CommandLine Read(const std::vector<std::string>& args);
  /// A usage error found after reading: the usage and "NAME: problem".
  CommandLine UsageError(const std::string& problem) const;

 private:
  /// The option `arg` names ("-o", "--output"), or null.
  const CLI::Option* OptionNamed(const std::string& arg) const;
  /// The problem of CLI11's surplus arguments: an unknown option or the arguments left over.
  std::string ExtrasProblem() const;
  /// The problem of a required argument that was not given.
  std::string MissingProblem() const;

  std::string name_;
  std::string usage_;
  CLI::App app_;
};

/// A usage error of the program `name`: `usage`, then "NAME: problem", status 2.
CommandLine UsageError(const std::string& name, const std::string& usage,
                       const std::string& problem);

/// When `output` is one of `inputs`, by its name or as the same file (another spelling of its
/// path, a link to it), the usage error "выходной файл OUTPUT совпадает с входным INPUT" of the
/// program `name`; otherwise a line that runs on. No program writes onto a file it reads.
CommandLine RefuseOutputAmongInputs(const std::string& name, const std::string& usage,
                                    const std::string& output,
                                    const std::vector<std::string>& inputs);

/// The arguments after the program's name.
std::vector<std::string> ArgumentsOf(int argc, char** argv);

/// Prints the outcome's texts to standard output and standard error; gives its exit status.
int Finish(const CommandLine& line);

}  // namespace suite
