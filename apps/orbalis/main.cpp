// The workbench: the main window in the current folder, shown once the start-up notice allows;
// then the scheme named on the command line is loaded as "Загрузить схему" loads it.

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTimer>

#include "apps/command_line/command_line.h"
#include "apps/orbalis/orbalis_options.h"
#include "orbalis/ui/frm_message.h"
#include "orbalis/ui/main_window.h"
#include "orbalis/ui/qt_dialogs.h"
#include "orbalis/ui/tools.h"
#include "signal/platform_file.h"
#include "widgets/russian_texts.h"

namespace {

/// The system number format's decimal separator; a separator outside ASCII reads as ','.
char SystemDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point[0].unicode() < 0x80) return static_cast<char>(point[0].unicode());
  return ',';
}

}  // namespace

int main(int argc, char* argv[]) {
  // The arguments in UTF-8 on every system (on Windows from the UTF-16 command line).
  const signalfile::platform::ConsoleProgram console(argc, argv);
  orbalis::OrbalisArguments arguments;
  const suite::CommandLine line =
      orbalis::ParseOrbalisArguments(suite::ArgumentsOf(argc, argv), arguments);
  if (!line.run) return suite::Finish(line);
  // The toolkit sees no arguments: every one has been read above.
  int appArgc = argc > 0 ? 1 : 0;
  QApplication app(appArgc, argv);
  // The toolkit's own texts (standard dialogs, dates, sizes) in Russian, like the program's.
  widgets::UseRussianTexts(app);
  QApplication::setApplicationName(QStringLiteral("Orbalis"));
  orbalis::QtDialogs dialogs;
  orbalis::ProcessToolLauncher launcher;
  orbalis::MainWindow window(dialogs, launcher, QDir::currentPath().toStdString(),
                             SystemDecimalSeparator());
  dialogs.SetWindow(&window);
  if (!orbalis::ShowStartupNotice(&window)) return 0;
  if (!arguments.scheme.empty())
    QTimer::singleShot(0, &window, [&] { window.LoadSchemeFile(arguments.scheme); });
  return app.exec();
}
