// zel: the function generator. It reads its translation tables from its own folder.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "zel/qt_zel_dialogs.h"
#include "zel/zel_main.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The standard dialogs' own buttons and captions in Russian, like the rest of the program.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  QApplication::setApplicationName(QStringLiteral("Генератор"));

  zel::QtZelDialogs dialogs;
  zel::ZelMain zelMain(QCoreApplication::applicationDirPath().toStdString(), dialogs);
  zelMain.show();
  return QApplication::exec();
}
