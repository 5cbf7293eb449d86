// vizor: the oscilloscope. The signal store first, then the main window and its dialogs; the
// signal files named on the command line are opened once the window is up. The first
// oscilloscope of the user listens for the files the generator hands over.

#include <QApplication>
#include <QTimer>
#include <new>

#include "apps/command_line/command_line.h"
#include "apps/vizor/vizor_options.h"
#include "signal/platform_file.h"
#include "vizor/store/tfield.h"
#include "vizor/ui/main_window.h"
#include "vizor/ui/qt_window_dialogs.h"
#include "widgets/russian_texts.h"
#include "widgets/system_decimal_separator.h"
#include "widgets/vizor_link.h"
#include "widgets/window_start.h"

int main(int argc, char** argv) try {
  signalfile::platform::OpenStandardDescriptors();
  // The arguments in UTF-8 on every system (on Windows from the UTF-16 command line).
  const signalfile::platform::ConsoleProgram console(argc, argv);
  vizor::VizorArguments arguments;
  const suite::CommandLine line =
      vizor::ParseVizorArguments(suite::ArgumentsOf(argc, argv), arguments);
  if (!line.run) return suite::Finish(line);
  // The toolkit sees no arguments: every one has been read above.
  int appArgc = argc > 0 ? 1 : 0;
  if (!widgets::RoomToStart("vizor")) return 1;
  widgets::WindowApplication application(appArgc, argv, "vizor");
  // The toolkit's own texts (standard dialogs, dates, sizes) in Russian, like the program's.
  widgets::UseRussianTexts(application);
  QApplication::setApplicationName(QStringLiteral("Осцилограф"));
  QApplication::setApplicationVersion(QString::fromLatin1(suite::SuiteVersion()));

  vizor::QtWindowDialogs dialogs;
  vizor::TField field(dialogs);
  vizor::TForm1 form1(field, dialogs);
  form1.SetDecimalSeparator(widgets::SystemDecimalSeparator());
  form1.show();
  widgets::VizorLinkServer link(
      [&form1](const std::string& path) { return form1.TakeHandedFile(path); });
  link.Listen(widgets::VizorLinkName());
  if (!arguments.files.empty())
    QTimer::singleShot(0, &form1, [&] { form1.OpenFiles(arguments.files); });
  return QApplication::exec();
}
// Every operation catches a lack of memory itself; this ends anything else that runs out.
catch (const std::bad_alloc&) {
  widgets::EndOutOfMemory("vizor");
}
