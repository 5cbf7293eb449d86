#include "vizor/drawing/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <string_view>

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

bool EndsWith(const std::string& path, std::string_view ending) {
  if (path.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const char c = path[path.size() - ending.size() + i];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != ending[i]) return false;
  }
  return true;
}

signalfile::IoResult Replace(const std::string& path, const QByteArray& bytes) {
  return signalfile::ReplaceFile(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

signalfile::IoResult WritePicture(const TField& field, const std::string& path) {
  if (EndsWith(path, ".svg")) return Replace(path, PictureSvg(field));
  if (EndsWith(path, ".pdf")) return Replace(path, PicturePdf(field));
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
