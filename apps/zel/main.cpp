// zel: the function generator. It reads its translation tables from its own folder.

#include <QApplication>

#include "zel/qt_zel_dialogs.h"
#include "zel/zel_main.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Генератор"));

  zel::QtZelDialogs dialogs;
  zel::ZelMain zelMain(QCoreApplication::applicationDirPath().toStdString(), dialogs);
  zelMain.show();
  return QApplication::exec();
}
