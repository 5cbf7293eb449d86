// The workbench: the main window in the current folder, shown once the start-up notice allows;
// then the scheme named on the command line is loaded as "Загрузить схему" loads it.

#include <QApplication>
#include <QTimer>
#include <new>

#include "apps/command_line/command_line.h"
#include "apps/orbalis/orbalis_options.h"
#include "orbalis/panels/notice_dialog.h"
#include "orbalis/panels/tools.h"
#include "orbalis/ui/main_window.h"
#include "orbalis/ui/qt_dialogs.h"
#include "signal/platform_file.h"
#include "widgets/file_system_paths.h"
#include "widgets/russian_texts.h"
#include "widgets/system_decimal_separator.h"
#include "widgets/window_start.h"

int main(int argc, char* argv[]) try {
  signalfile::platform::OpenStandardDescriptors();
  // The arguments in UTF-8 on every system (on Windows from the UTF-16 command line).
  const signalfile::platform::ConsoleProgram console(argc, argv);
  orbalis::OrbalisArguments arguments;
  const suite::CommandLine line =
      orbalis::ParseOrbalisArguments(suite::ArgumentsOf(argc, argv), arguments);
  if (!line.run) return suite::Finish(line);
  // The toolkit sees no arguments: every one has been read above.
  int appArgc = argc > 0 ? 1 : 0;
  if (!widgets::RoomToStart("orbalis")) return 1;
  widgets::WindowApplication app(appArgc, argv, "orbalis");
  // The toolkit's own texts (standard dialogs, dates, sizes) in Russian, like the program's.
  widgets::UseRussianTexts(app);
  QApplication::setApplicationName(QStringLiteral("Orbalis"));
  orbalis::QtDialogs dialogs;
  orbalis::ProcessToolLauncher launcher;
  orbalis::MainWindow window(dialogs, launcher, widgets::CurrentFolder(),
                             widgets::SystemDecimalSeparator());
  dialogs.SetWindow(&window);
  if (!orbalis::ShowStartupNotice(&window)) return 0;
  if (!arguments.scheme.empty())
    QTimer::singleShot(0, &window, [&] { window.LoadSchemeFile(arguments.scheme); });
  return app.exec();
}
// Every operation catches a lack of memory itself; this ends anything else that runs out.
catch (const std::bad_alloc&) {
  widgets::EndOutOfMemory("orbalis");
}
