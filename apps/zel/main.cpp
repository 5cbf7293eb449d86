// zel: the function generator. It reads its translation tables from its own folder.

#include <QApplication>

#include "widgets/russian_texts.h"
#include "zel/qt_zel_dialogs.h"
#include "zel/zel_main.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The toolkit's own texts (standard dialogs, dates, sizes) in Russian, like the program's.
  widgets::UseRussianTexts(application);
  QApplication::setApplicationName(QStringLiteral("Генератор"));

  zel::QtZelDialogs dialogs;
  zel::ZelMain zelMain(QCoreApplication::applicationDirPath().toStdString(), dialogs);
  zelMain.show();
  return QApplication::exec();
}
