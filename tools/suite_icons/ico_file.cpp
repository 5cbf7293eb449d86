/*
 * Builds an icon file in memory. Every image is encoded first, because its directory entry has to
 * state the length and offset of the encoded picture; the header, the entries and the pictures are
 * then joined in that order. Numbers go through the Put helpers, which write the low byte first
 * whatever the machine's own order. One image that does not fit or cannot be encoded leaves the
 * whole result empty.
 */
#include "tools/suite_icons/ico_file.h"

#include <QBuffer>

namespace suite_icons {
namespace {

void PutU8(QByteArray& out, int value) { out.append(static_cast<char>(value & 0xFF)); }
void PutU16(QByteArray& out, int value) {
  PutU8(out, value);
  PutU8(out, value >> 8);
}
void PutU32(QByteArray& out, quint32 value) {
  PutU16(out, static_cast<int>(value & 0xFFFF));
  PutU16(out, static_cast<int>(value >> 16));
}

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return bytes;
}

// A BITMAPINFOHEADER of twice the height (picture and mask), the BGRA rows bottom up, then the
// mask of the transparent pixels, its rows padded to 32 bits.
QByteArray Bitmap(const QImage& picture) {
  // Gives plain, not premultiplied, colours in the layout that the QRgb reads below rely on.
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const int size = image.width();
  // Whole 32-bit words, in bytes: 20 pixels take 4 bytes, 40 pixels take 8.
  const int maskRow = (size + 31) / 32 * 4;
  QByteArray out;
  PutU32(out, 40);
  PutU32(out, static_cast<quint32>(size));
  PutU32(out, static_cast<quint32>(2 * size));
  PutU16(out, 1);   // planes
  PutU16(out, 32);  // bits per pixel
  PutU32(out, 0);   // no compression
  PutU32(out, static_cast<quint32>(size * size * 4 + maskRow * size));
  // The four header fields left, resolution and palette counts, bring it to its 40 bytes.
  for (int i = 0; i < 4; ++i) PutU32(out, 0);
  for (int y = size - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < size; ++x) {
      PutU8(out, qBlue(line[x]));
      PutU8(out, qGreen(line[x]));
      PutU8(out, qRed(line[x]));
      PutU8(out, qAlpha(line[x]));
    }
  }
  for (int y = size - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    QByteArray mask(maskRow, '\0');
    for (int x = 0; x < size; ++x) {
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Partly transparent
      // pixels stay unmarked.
      if (qAlpha(line[x]) == 0) mask[x / 8] = static_cast<char>(mask[x / 8] | (0x80 >> (x % 8)));
    }
    out.append(mask);
  }
  return out;
}

}  // namespace

QByteArray IcoFile(const std::vector<QImage>& images) {
  std::vector<QByteArray> pictures;
  for (const QImage& image : images) {
    if (image.width() != image.height() || image.width() < 1 || image.width() > 256) return {};
    pictures.push_back(image.width() == 256 ? Png(image) : Bitmap(image));
    if (pictures.back().isEmpty()) return {};
  }
  QByteArray out;
  PutU16(out, 0);  // reserved
  PutU16(out, 1);  // an icon, not a cursor
  PutU16(out, static_cast<int>(images.size()));
  // The first picture follows the 6-byte header and the 16-byte entries: at 134 for eight images.
  quint32 offset = static_cast<quint32>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = images[i].width();
    PutU8(out, size == 256 ? 0 : size);  // 0 stands for 256
    PutU8(out, size == 256 ? 0 : size);
    PutU8(out, 0);  // no palette
    PutU8(out, 0);
    PutU16(out, 1);   // planes
    PutU16(out, 32);  // bits per pixel
    PutU32(out, static_cast<quint32>(pictures[i].size()));
    PutU32(out, offset);
    offset += static_cast<quint32>(pictures[i].size());
  }
  // Must keep the order of the entries, whose offsets were summed up in it.
  for (const QByteArray& picture : pictures) out.append(picture);
  return out;
}

}  // namespace suite_icons
