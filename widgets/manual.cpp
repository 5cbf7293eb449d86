#include "widgets/manual.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#ifndef SUITE_MANUAL_FROM_BIN
#define SUITE_MANUAL_FROM_BIN "../share/doc/analog-suite/manual"
#endif

namespace widgets {

std::string ManualPage(const std::string& programFolder) {
  const QString folder =
      programFolder.empty() ? QStringLiteral(".") : QString::fromStdString(programFolder);
  const QString page = QDir(folder).filePath(QStringLiteral(SUITE_MANUAL_FROM_BIN "/index.html"));
  return QDir::toNativeSeparators(QDir::cleanPath(page)).toStdString();
}

std::string ManualMissingMessage(const std::string& page) {
  return "Не найден файл руководства " + page +
         ". Руководство ставится вместе с программами: поставьте их заново.";
}

std::string ManualNotOpenedMessage(const std::string& page) {
  return "Не удалось открыть руководство в браузере. Откройте в браузере файл " + page + ".";
}

std::string OpenManual(const std::string& programFolder) {
  const std::string page = ManualPage(programFolder);
  const QString path = QString::fromStdString(page);
  if (!QFileInfo(path).isFile()) return ManualMissingMessage(page);
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return ManualNotOpenedMessage(page);
  return {};
}

}  // namespace widgets
