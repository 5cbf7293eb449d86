// vizor: the oscilloscope. The signal store first, then the main window and its dialogs; the
// signal files named on the command line are opened once the window is up.

#include <QApplication>
#include <QTimer>

#include "apps/command_line/command_line.h"
#include "apps/vizor/vizor_options.h"
#include "signal/platform_file.h"
#include "vizor/store/tfield.h"
#include "vizor/ui/qt_window_dialogs.h"
#include "vizor/ui/tform1.h"
#include "widgets/russian_texts.h"

int main(int argc, char** argv) {
  // The arguments in UTF-8 on every system (on Windows from the UTF-16 command line).
  const signalfile::platform::ConsoleProgram console(argc, argv);
  vizor::VizorArguments arguments;
  const suite::CommandLine line =
      vizor::ParseVizorArguments(suite::ArgumentsOf(argc, argv), arguments);
  if (!line.run) return suite::Finish(line);
  // The toolkit sees no arguments: every one has been read above.
  int appArgc = argc > 0 ? 1 : 0;
  QApplication application(appArgc, argv);
  // The toolkit's own texts (standard dialogs, dates, sizes) in Russian, like the program's.
  widgets::UseRussianTexts(application);
  QApplication::setApplicationName(QStringLiteral("Осцилограф"));

  vizor::QtWindowDialogs dialogs;
  vizor::TField field(dialogs);
  vizor::TForm1 form1(field, dialogs);
  form1.show();
  if (!arguments.files.empty())
    QTimer::singleShot(0, &form1, [&] { form1.OpenFiles(arguments.files); });
  return QApplication::exec();
}
