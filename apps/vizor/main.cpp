// vizor: the oscilloscope. The signal store first, then the main window and its dialogs.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "vizor/store/tfield.h"
#include "vizor/ui/qt_window_dialogs.h"
#include "vizor/ui/tform1.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The standard dialogs' own buttons and captions in Russian, like the rest of the program.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  QApplication::setApplicationName(QStringLiteral("Осцилограф"));

  vizor::QtWindowDialogs dialogs;
  vizor::TField field(dialogs);
  vizor::TForm1 form1(field, dialogs);
  form1.show();
  return QApplication::exec();
}
