#pragma once
// The canvas widget `pbScheme`: shows the persistent picture of its PixmapSurface and carries the
// 15 invisible click targets `imgBlock(1)` ... `imgBlock(15)` over the glyphs.

#include <QWidget>
#include <array>

#include "orbalis/ui/pixmap_surface.h"

namespace orbalis {

/// One invisible target over a glyph; a press reports its number and button.
class ClickTarget : public QWidget {
  Q_OBJECT
 public:
  ClickTarget(int number, QWidget* parent);
  int Number() const { return number_; }

 signals:
  void Pressed(int number, Qt::MouseButton button);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int number_;
};

class SchemeView : public QWidget {
  Q_OBJECT
 public:
  explicit SchemeView(QWidget* parent);

  PixmapSurface& Surface() { return surface_; }
  /// Target n (1..15).
  ClickTarget* Target(int n) const { return targets_[static_cast<std::size_t>(n - 1)]; }
  /// Puts every target over its glyph for the scheme x `visibleLeft` at the left edge.
  void PlaceTargets(double visibleLeft);
  /// Width in twips.
  int WidthTwips() const { return static_cast<int>(width() * kTwipsPerPixel); }

 signals:
  void BlockPressed(int number, Qt::MouseButton button);
  /// The widget got a new size; its picture is empty until redrawn.
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  PixmapSurface surface_;
  std::array<ClickTarget*, 15> targets_{};
};

}  // namespace orbalis
