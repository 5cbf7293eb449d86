/*
 * Turns a program's arguments into a CommandLine value that says whether to run on, or what to
 * print and which status to end with. A program registers its options through app(), and only then
 * calls Read, which looks each argument up among them, rewrites the list into a form CLI11 cannot
 * misread, and parses it. CLI11's exceptions become texts there, so none of its parse errors
 * reaches the caller. The program may add its own checks through UsageError, and hands a line
 * whose run is false to Finish, the one place here that prints.
 */
#include "apps/command_line/command_line.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "signal/platform_file.h"

#ifndef SUITE_VERSION
#define SUITE_VERSION "0"
#endif

namespace suite {
namespace {

// The help text headed by the suite's own usage line, then what the program does.
class UsageFormatter : public CLI::Formatter {
 public:
  explicit UsageFormatter(std::string usage) : usage_(std::move(usage)) {}
  // CLI11 puts the description ahead of the usage; it is emptied here because make_usage places it
  // after.
  std::string make_description(const CLI::App*) const override { return {}; }
  std::string make_usage(const CLI::App* app, std::string) const override {
    return usage_ + "\n\n" + app->get_description() + "\n";
  }

 private:
  std::string usage_;
};

}  // namespace

const char* SuiteVersion() { return SUITE_VERSION; }

// Members are initialised in declaration order, so app_ can read name_, while the parameter name
// has already been moved from. Keep name_ declared before app_.
CommandLineApp::CommandLineApp(std::string name, std::string usage, std::string about)
    : name_(std::move(name)), usage_(std::move(usage)), app_(std::move(about), name_) {
  app_.formatter(std::make_shared<UsageFormatter>(usage_));
  app_.set_version_flag("--version", name_ + " " + SuiteVersion());
}

const CLI::Option* CommandLineApp::OptionNamed(const std::string& arg) const {
  // CLI11's lookup also matches positionals by their bare names, so a file called "SCHEME" must
  // not reach it. A lone "-", the "--" mark and joined forms such as "-oFILE" give null too, and
  // Read passes them on unchanged.
  const bool isShort = arg.size() == 2 && arg[0] == '-' && arg[1] != '-';
  const bool isLong = arg.size() > 2 && arg.compare(0, 2, "--") == 0;
  if (!isShort && !isLong) return nullptr;
  return app_.get_option_no_throw(arg);
}

CommandLine CommandLineApp::Read(const std::vector<std::string>& args) {
  // An option given twice takes its last value, as the programs always did.
  for (CLI::Option* option : app_.get_options()) {
    // Under CLI11's default policy a second value would be an error; with TakeLast, "--step 2
    // --step 5" reads as 5.
    if (!option->get_positional() && option->get_expected_max() == 1)
      option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  // An option's value is always the argument after it, even one that begins with "-" (a
  // formula "-t", a time "-1") or an empty one: it is handed to CLI11 joined to its option, an
  // empty value as an argument of its own (CLI11 would take the next argument for it).
  std::vector<std::string> joined;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded) {
      joined.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      joined.push_back(arg);
      continue;
    }
    // Only a long option is split at "=": "--step=5" gives the name "--step", while "-o=x" stays
    // whole, matches no option and goes on as it is.
    const std::size_t equals = arg.compare(0, 2, "--") == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    if (const CLI::Option* option = OptionNamed(name); option != nullptr) {
      const bool takesValue = option->get_expected_min() > 0;
      // CLI11 itself would accept a value for a flag, as in "--yes=false", so it is refused before
      // parsing.
      if (!takesValue && equals != std::string::npos)
        return UsageError("у параметра " + name + " не бывает значения");
      if (takesValue && equals == std::string::npos) {
        // This comes before CLI11 sees anything, so "--help --step" ends as a usage error, not as
        // the help.
        if (i + 1 == args.size()) return UsageError("не задано значение параметра " + name);
        // Advancing i consumes the value, so it is never examined as an option: "--step --help"
        // gives --step the text "--help".
        const std::string& value = args[++i];
        if (value.empty()) {
          joined.insert(joined.end(), {name, value});
        } else {
          // "-o" and "-t" become "-o-t"; "--step" and "-1" become "--step=-1".
          joined.push_back(name + (name.size() == 2 ? "" : "=") + value);
        }
        continue;
      }
      // Here equals is a real position, since the branch above has dealt with values that follow
      // separately. In "--output=" it is 8 and the size 9, so the value is empty.
      if (takesValue && equals + 1 == arg.size()) {
        joined.insert(joined.end(), {name, std::string()});
        continue;
      }
    }
    joined.push_back(arg);
  }
  // CLI11 takes a vector of arguments last first.
  std::vector<std::string> reversed(joined.rbegin(), joined.rend());
  // run starts false and turns true only if parse returns without throwing. The types caught first
  // all derive from ParseError, so its handler must stay last or it would swallow help and version
  // requests.
  CommandLine line;
  try {
    app_.parse(reversed);
    line.run = true;
  } catch (const CLI::CallForHelp&) {
    line.output = app_.help();
  } catch (const CLI::CallForAllHelp&) {
    line.output = app_.help("", CLI::AppFormatMode::All);
  } catch (const CLI::CallForVersion&) {
    line.output = name_ + " " + SuiteVersion() + "\n";
  } catch (const CLI::ExtrasError&) {
    line = UsageError(ExtrasProblem());
  } catch (const CLI::RequiredError&) {
    line = UsageError(MissingProblem());
  } catch (const CLI::ParseError&) {
    line = UsageError("неверная командная строка");
  }
  return line;
}

std::string CommandLineApp::ExtrasProblem() const {
  std::vector<std::string> extras;
  for (const std::string& extra : app_.remaining()) {
    if (extra == "--") continue;
    if (extra.size() > 1 && extra[0] == '-') return "неизвестный параметр " + extra;
    extras.push_back(extra);
  }
  if (extras.empty()) return "неверная командная строка";
  std::string problem = extras.size() == 1 ? "лишний аргумент:" : "лишние аргументы:";
  for (const std::string& extra : extras) problem += " " + extra;
  return problem;
}

std::string CommandLineApp::MissingProblem() const {
  for (const CLI::Option* option : app_.get_options()) {
    if (option->get_required() && option->count() == 0)
      return (option->get_positional() ? "не задан аргумент " : "не задан параметр ") +
             option->get_name();
  }
  return "не заданы обязательные аргументы";
}

CommandLine CommandLineApp::UsageError(const std::string& problem) const {
  // The qualification is needed: inside the class the plain name finds this one-parameter member
  // and hides the free function.
  return suite::UsageError(name_, usage_, problem);
}

CommandLine UsageError(const std::string& name, const std::string& usage,
                       const std::string& problem) {
  CommandLine line;
  line.exitCode = 2;
  line.errors = usage + "\n" + name + ": " + problem + "\n";
  return line;
}

CommandLine RefuseOutputAmongInputs(const std::string& name, const std::string& usage,
                                    const std::string& output,
                                    const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    // Equal names are refused without asking the platform; the first input that matches is the one
    // named.
    if (input == output || signalfile::platform::SameFile(input, output))
      return UsageError(name, usage, "выходной файл " + output + " совпадает с входным " + input);
  }
  CommandLine line;
  line.run = true;
  return line;
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  // With argc 0 the range below would start after its end.
  if (argc < 1 || argv == nullptr) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

int Finish(const CommandLine& line) {
  if (!line.output.empty() || !line.errors.empty()) signalfile::platform::UseStartingConsole();
  std::fwrite(line.output.data(), 1, line.output.size(), stdout);
  std::fwrite(line.errors.data(), 1, line.errors.size(), stderr);
  std::fflush(stdout);
  return line.exitCode;
}

}  // namespace suite
