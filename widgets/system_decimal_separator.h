#pragma once
// The decimal separator of the system number format as the toolkit reports it for the user, the
// one source of every program that has Qt at hand (the windows, and orbalis-run built with Qt),
// so that the workbench window and orbalis-run write the same texts. Qt Core alone: header-only,
// so that orbalis-run takes it without the widgets' library.

#include <QLocale>
#include <QString>
#include <string>

#include "signal/system_number_format.h"

namespace widgets {

/// The system's decimal separator when it is one ASCII character, otherwise ".".
inline char SystemDecimalSeparator() {
  return signalfile::SystemDecimalSeparator(
      '.', [] { return QLocale::system().decimalPoint().toStdString(); });
}

}  // namespace widgets
