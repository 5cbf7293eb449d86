#pragma once
// The 17 pictures of the image list `imlMode` that both toolbars share, drawn in code.

#include <QIcon>

namespace orbalis {

inline constexpr int kModePictureCount = 17;

/// Picture `index` (1..17) of `imlMode`.
QIcon ModePicture(int index);

}  // namespace orbalis
