#include "widgets/programs.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace widgets {

bool StartDetached(const std::string& program, const std::string& folder,
                   const std::vector<std::string>& arguments) {
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  return QProcess::startDetached(QString::fromStdString(program), list,
                                 QString::fromStdString(folder));
}

}  // namespace widgets
