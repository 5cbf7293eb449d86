// vizor: the oscilloscope. The signal store first, then the main window and its dialogs.

#include <QApplication>

#include "vizor/store/tfield.h"
#include "vizor/ui/qt_window_dialogs.h"
#include "vizor/ui/tform1.h"
#include "widgets/russian_texts.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The toolkit's own texts (standard dialogs, dates, sizes) in Russian, like the program's.
  widgets::UseRussianTexts(application);
  QApplication::setApplicationName(QStringLiteral("Осцилограф"));

  vizor::QtWindowDialogs dialogs;
  vizor::TField field(dialogs);
  vizor::TForm1 form1(field, dialogs);
  form1.show();
  return QApplication::exec();
}
