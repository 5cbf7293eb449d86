/*
 * Collects the oscilloscope's FILE arguments in the order given and refuses an empty name among
 * them; having no files at all is accepted.
 */
#include "apps/vizor/vizor_options.h"

#include <algorithm>

namespace vizor {

suite::CommandLine ParseVizorArguments(const std::vector<std::string>& args,
                                       VizorArguments& arguments) {
  suite::CommandLineApp line("vizor", kVizorUsage,
                             "The oscilloscope: up to eight signal files (.dbn, .dxt) drawn as "
                             "traces.");
  line.app()
      .add_option("FILE", arguments.files,
                  "signal files opened into slots 1 ... 8 in order at start")
      ->type_name("");
  suite::CommandLine read = line.Read(args);
  // The names are checked only after a successful Read, so its own result is never replaced by
  // this error.
  if (read.run && std::ranges::any_of(arguments.files, &std::string::empty))
    return line.UsageError("пустое имя файла сигнала");
  return read;
}

}  // namespace vizor
