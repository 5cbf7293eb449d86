#include "vizor/ui/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <new>
#include <string_view>

#include "signal/out_of_memory.h"
#include "signal/output_file.h"
#include "vizor/ui/picture.h"

namespace vizor {
namespace {

// More than the PNG library takes to encode the picture, in pieces of the size it allocates.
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

}  // namespace

QImage RenderPicture(const TField& field) {
  QImage picture = NewPicture();
  RedrawAll(field, picture, nullptr);
  return picture;
}

signalfile::IoResult WritePicturePng(const QImage& picture, const std::string& path) {
  const signalfile::IoResult outOfMemory =
      signalfile::IoResult::Failure(signalfile::kOutOfMemorySaving + path);
  // The PNG library needs memory of its own (the compressor's state, the rows); without it the
  // library fails with a message of its own in English. A valid picture encoded into memory
  // fails for no other reason.
  if (picture.isNull() || !RoomToEncode()) return outOfMemory;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) return outOfMemory;
  return signalfile::ReplaceFile(
      path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

}  // namespace vizor
