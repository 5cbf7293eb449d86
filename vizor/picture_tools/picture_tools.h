#pragma once
// The oscilloscope's picture tools: the armed tool (ToolState), the preview and rubber-band
// rectangles, the anchor mark, and the zoom, shift and centring animations. Plain C++: the
// window is reached through PictureSurface, the viewport is changed directly.

#include <cstdint>
#include <string>

#include "vizor/viewport/viewport.h"

namespace vizor {

enum class ToolState : std::uint8_t {
  Idle = 0,
  ZoomInArmed = 1,
  ZoomOutArmed = 2,
  RectArmed = 3,
  RectDragging = 4,
};

/// What the tools need of the window's picture.
class PictureSurface {
 public:
  virtual ~PictureSurface() = default;
  /// Draws the focus rectangle of `rect` by inverting pixels: drawing it twice restores them.
  virtual void InvertRect(const TPixelRect& rect) = 0;
  /// Sets one pixel of the picture to 0xRRGGBB (nothing outside the picture).
  virtual void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t rgb) = 0;
  /// Shows the picture on the screen at once.
  virtual void RefreshImage() = 0;
  /// Repaints the whole window at once.
  virtual void RefreshWindow() = 0;
  /// The picture's cursor: the cross while a tool is armed, else the arrow.
  virtual void SetCrossCursor(bool cross) = 0;
  /// The window's full redraw with its readouts; wipes every rectangle.
  virtual void ReScale() = 0;
  /// Shows the cursor readout at once.
  virtual void ShowCursorReadout(const std::string& text) = 0;
};

/// Steps of the click and rectangle zoom animations.
inline constexpr int kZoomAnimationSteps = 20;
/// Smallest width and height of a rectangle zoom's box, in pixels: a smaller box is ignored.
inline constexpr std::int32_t kLeastZoomBox = 3;
/// Pure red of the rectangle tool's anchor mark.
inline constexpr std::uint32_t kAnchorColour = 0xFF0000;

class PictureTools {
 public:
  PictureTools(TPosition& position, PictureSurface& surface);

  ToolState State() const { return state_; }
  const TPixelRect& TrackRect() const { return trackRect_; }
  bool FirstMove() const { return firstMove_; }
  bool GrowRight() const { return growRight_; }
  bool GrowDown() const { return growDown_; }

  void ArmZoomIn();   ///< SpeedButton1
  void ArmZoomOut();  ///< SpeedButton2
  void ArmRect();     ///< SpeedButton4
  void Cancel();      ///< SpeedButton5
  void Restore();     ///< SpeedButton3
  void ShiftUp();     ///< SpeedButton6
  void ShiftLeft();   ///< SpeedButton7
  void ShiftDown();   ///< SpeedButton8
  void ShiftRight();  ///< SpeedButton9
  void Centre();      ///< SpeedButton11

  void MouseMove(std::int32_t x, std::int32_t y);
  void MouseDown(std::int32_t x, std::int32_t y);

  /// The window has been redrawn: no rectangle is on the picture any more.
  void PictureCleared() { trackShown_ = false; }

  /// The preview of the click zooms and the target rectangle of a click at (x, y).
  TPixelRect ZoomTarget(std::int32_t x, std::int32_t y) const;

 private:
  enum class ShiftEdge { Bottom, Top, Right, Left };

  void DrawTrack();
  void RemoveTrack();
  void ZoomAnimation(const TPixelRect& from, const TPixelRect& to, int secondRefreshFrom,
                     int secondRefreshTo);
  void ShiftAnimation(ShiftEdge edge);
  void CentringAnimation();
  void Disarm();

  TPosition& position_;
  PictureSurface& surface_;
  ToolState state_ = ToolState::Idle;
  TPixelRect trackRect_{};
  bool trackShown_ = false;  ///< whether trackRect_ is on the picture now
  bool firstMove_ = false;
  bool growRight_ = true;
  bool growDown_ = true;
};

}  // namespace vizor
