// zel: the function generator. It reads its translation tables from its own folder, or from the
// suite's installed data folder; a formula description named on the command line is opened as
// File -> Open opens it.

#include <QApplication>
#include <QTimer>
#include <new>

#include "apps/command_line/command_line.h"
#include "apps/zel/zel_options.h"
#include "signal/platform_file.h"
#include "widgets/file_system_paths.h"
#include "widgets/russian_texts.h"
#include "widgets/window_start.h"
#include "zel/ui/main_window.h"
#include "zel/ui/qt_zel_dialogs.h"

int main(int argc, char** argv) try {
  signalfile::platform::OpenStandardDescriptors();
  // The arguments in UTF-8 on every system (on Windows from the UTF-16 command line).
  const signalfile::platform::ConsoleProgram console(argc, argv);
  zel::ZelArguments arguments;
  const suite::CommandLine line = zel::ParseZelArguments(suite::ArgumentsOf(argc, argv), arguments);
  if (!line.run) return suite::Finish(line);
  // The toolkit sees no arguments: every one has been read above.
  int appArgc = argc > 0 ? 1 : 0;
  if (!widgets::RoomToStart("zel")) return 1;
  widgets::WindowApplication application(appArgc, argv, "zel");
  // The toolkit's own texts (standard dialogs, dates, sizes) in Russian, like the program's.
  widgets::UseRussianTexts(application);
  QApplication::setApplicationName(QStringLiteral("Генератор"));

  zel::QtZelDialogs dialogs;
  zel::ZelMain zelMain(widgets::ProgramFolder(), dialogs);
  zelMain.show();
  if (!arguments.description.empty())
    QTimer::singleShot(0, &zelMain, [&] { zelMain.OpenDescriptionFile(arguments.description); });
  return QApplication::exec();
}
// Every operation catches a lack of memory itself; this ends anything else that runs out.
catch (const std::bad_alloc&) {
  widgets::EndOutOfMemory("zel");
}
