#include "vizor/ui/picture_file.h"

#include <QSaveFile>
#include <QString>

#include "vizor/ui/picture.h"

namespace vizor {

QImage RenderPicture(const TField& field) {
  QImage picture = NewPicture();
  RedrawAll(field, picture, nullptr);
  return picture;
}

bool WritePicturePng(const QImage& picture, const std::string& path) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!picture.save(&file, "PNG")) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace vizor
