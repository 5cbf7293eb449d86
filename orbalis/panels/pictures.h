#pragma once
// The workbench's own pictures, drawn in code: its icon (an integrator glyph), the banner
// `imgInfo` with its name and version, and the About box's "made in Russia" picture.

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSize>

namespace orbalis {

/// The workbench's version as the About box and the banner show it.
inline constexpr char kWorkbenchVersion[] = "версия 0.70 (beta).";

/// The icon: an integrator glyph, its rectangle joined to a triangle, on a square tile.
QImage WorkbenchIcon(int size);
/// The same icon painted into the square (0, 0, size, size) of any paint device.
void PaintWorkbenchIcon(QPainter& painter, int size);

/// The banner: the icon, "Orbalis" and the version, on a light panel of `size` pixels.
QImage InfoBannerImage(QSize size);

/// The three stripes of the Russian flag, white, blue and red, with a thin frame.
QImage MadeInRussiaImage(QSize size);

/// `imgInfo`: the banner shown in the panel area while no property panel is (4740 × 1060 twips).
class InfoBanner : public QLabel {
  Q_OBJECT

 public:
  explicit InfoBanner(QWidget* parent = nullptr);
};

}  // namespace orbalis
