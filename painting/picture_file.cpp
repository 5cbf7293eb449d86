#include "painting/picture_file.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <new>
#include <string_view>

#include "painting/svg_document.h"
#include "signal/file_names.h"
#include "signal/out_of_memory.h"
#include "signal/output_file.h"

namespace painting {
namespace {

// More than the PNG library takes to encode a picture, in pieces of the size it allocates.
constexpr std::size_t kEncodingPiece = std::size_t{256} << 10;
constexpr int kEncodingPieces = 16;

// Whether that much can be had now (asked of operator new itself, which no compiler leaves out).
bool RoomToEncode() {
  void* pieces[kEncodingPieces] = {};
  bool room = true;
  for (void*& piece : pieces) {
    piece = ::operator new(kEncodingPiece, std::nothrow);
    room = room && piece != nullptr;
  }
  for (void* piece : pieces) ::operator delete(piece);
  return room;
}

signalfile::IoResult Replace(const std::string& path, const QByteArray& bytes) {
  return signalfile::ReplaceFile(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

bool HasPictureEnding(const std::string& path) {
  return signalfile::HasEnding(path, ".png") || signalfile::HasEnding(path, ".svg") ||
         signalfile::HasEnding(path, ".pdf");
}

QByteArray PictureSvg(const PictureDrawing& drawing) {
  SvgDocument svg(drawing.size);
  svg.SetTitle(drawing.title);
  QPainter painter(&svg);
  drawing.paint(painter);
  painter.end();
  return svg.Bytes();
}

QByteArray PicturePdf(const PictureDrawing& drawing) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  // One point a pixel: a reader at 72 dots an inch shows the picture's own pixels.
  pdf.setResolution(72);
  pdf.setPageLayout(QPageLayout(
      QPageSize(QSizeF(drawing.size), QPageSize::Point, QString(), QPageSize::ExactMatch),
      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
  pdf.setTitle(drawing.title);
  pdf.setCreator(drawing.creator);
  QPainter painter(&pdf);
  drawing.paint(painter);
  painter.end();
  return bytes;
}

signalfile::IoResult WritePicture(const PictureDrawing& drawing, const std::string& path) {
  if (signalfile::HasEnding(path, ".svg")) return Replace(path, PictureSvg(drawing));
  if (signalfile::HasEnding(path, ".pdf")) return Replace(path, PicturePdf(drawing));
  return WritePng(drawing.image(), path);
}

signalfile::IoResult WritePng(const QImage& image, const std::string& path) {
  const signalfile::IoResult outOfMemory =
      signalfile::IoResult::Failure(signalfile::kOutOfMemorySaving + path);
  // The PNG library needs memory of its own (the compressor's state, the rows); without it the
  // library fails with a message of its own in English. A valid picture encoded into memory
  // fails for no other reason.
  if (image.isNull() || !RoomToEncode()) return outOfMemory;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return outOfMemory;
  return Replace(path, png);
}

}  // namespace painting
