#pragma once
// The Windows icon file (.ico): one picture in several sizes, as the resource compiler embeds it
// in a program. Pictures under 256 pixels are stored as 32-bit bitmaps with their mask (every
// Windows reads them), the 256-pixel one as PNG (as Windows Vista and later expect).

#include <QByteArray>
#include <QImage>
#include <vector>

namespace suite_icons {

/// The bytes of an .ico holding `images` (square, at most 256 pixels, in the order given).
/// Empty when an image does not fit the format.
QByteArray IcoFile(const std::vector<QImage>& images);

}  // namespace suite_icons
