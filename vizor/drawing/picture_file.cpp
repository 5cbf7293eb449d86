#include "vizor/drawing/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <string_view>

#include "signal/output_file.h"
#include "vizor/drawing/picture.h"

namespace vizor {

QImage RenderPicture(const TField& field) {
  QImage picture = NewPicture();
  RedrawAll(field, picture, nullptr);
  return picture;
}

signalfile::IoResult WritePicturePng(const QImage& picture, const std::string& path) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) {
    return signalfile::IoResult::Failure(signalfile::WriteFailedMessage(path, 0));
  }
  return signalfile::ReplaceFile(
      path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

}  // namespace vizor
