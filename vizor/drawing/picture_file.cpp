#include "vizor/drawing/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <string_view>

#include "signal/file_names.h"
#include "signal/output_file.h"
#include "vizor/drawing/picture.h"
#include "vizor/drawing/vector_picture.h"

namespace vizor {

QImage RenderPicture(const TField& field) {
  QImage picture = NewPicture();
  RedrawAll(field, picture, nullptr);
  return picture;
}

namespace {

signalfile::IoResult Replace(const std::string& path, const QByteArray& bytes) {
  return signalfile::ReplaceFile(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

signalfile::IoResult WritePicture(const TField& field, const std::string& path) {
  if (signalfile::HasEnding(path, ".svg")) return Replace(path, PictureSvg(field));
  if (signalfile::HasEnding(path, ".pdf")) return Replace(path, PicturePdf(field));
  return WritePicturePng(RenderPicture(field), path);
}

signalfile::IoResult WritePicturePng(const QImage& picture, const std::string& path) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) {
    return signalfile::IoResult::Failure(signalfile::WriteFailedMessage(path, 0));
  }
  return Replace(path, png);
}

}  // namespace vizor
