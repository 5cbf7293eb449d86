#pragma once
// The toolkit's own texts in Russian, like the rest of the three programs: Qt's translations of
// its standard dialogs, the default locale for the numbers, dates and sizes it writes, and a
// file dialog whose file list names sizes, types and dates in Russian. The system locale
// (QLocale::system()) is left alone: the workbench's number format keeps following it.

class QCoreApplication;
class QFileDialog;

namespace widgets {

/// Installs Qt's Russian translation into `app` (when it is there) and makes Russian the
/// default locale.
void UseRussianTexts(QCoreApplication& app);

/// Makes the detail columns of a file dialog that is not the platform's own (size, type, date
/// of change) follow the default locale, and names folders "Папка".
void ShowFileDetailsInRussian(QFileDialog& dialog);

}  // namespace widgets
