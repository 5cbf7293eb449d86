#include "widgets/programs.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace widgets {

bool StartDetached(const std::string& program, const std::string& folder) {
  return QProcess::startDetached(QString::fromStdString(program), QStringList(),
                                 QString::fromStdString(folder));
}

}  // namespace widgets
