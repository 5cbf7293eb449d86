/*
 * Reads the generator window's optional description file name into ZelArguments, refusing a name
 * that is given but empty.
 */
#include "apps/zel/zel_options.h"

namespace zel {

suite::CommandLine ParseZelArguments(const std::vector<std::string>& args,
                                     ZelArguments& arguments) {
  suite::CommandLineApp line("zel", kZelUsage,
                             "The function generator: a formula of t sampled into a signal "
                             "file.");
  const CLI::Option* file =
      line.app()
          .add_option("FILE", arguments.description, "a formula description file opened at start")
          ->type_name("");
  suite::CommandLine read = line.Read(args);
  // An empty description also stands for no file, so the option's count is what separates an empty
  // argument from none.
  if (read.run && file->count() > 0 && arguments.description.empty())
    return line.UsageError("пустое имя файла описания");
  return read;
}

}  // namespace zel
