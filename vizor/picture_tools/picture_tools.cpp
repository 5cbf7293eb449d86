/*
 * Turns tool buttons, mouse moves and clicks into changes of the viewport, with previews and
 * animations drawn by inverting pixels. Inverting the same rectangle twice restores the picture,
 * so each drawn track must be removed with unchanged corners, and trackShown_ tells whether one is
 * there. The Arm methods set the state, MouseMove moves the preview or stretches the box, and
 * MouseDown carries out the zoom and disarms. Animations run to their end before the viewport
 * changes; ReScale then redraws and wipes what they left, after which trackShown_ is cleared.
 */
#include "vizor/picture_tools/picture_tools.h"

#include <utility>

#include "vizor/viewport/axis.h"
#include "vizor/viewport/readouts.h"

namespace vizor {
namespace {

std::int32_t Width(const TPixelRect& r) { return r.Right - r.Left; }
std::int32_t Height(const TPixelRect& r) { return r.Bottom - r.Top; }

}  // namespace

PictureTools::PictureTools(TPosition& position, PictureSurface& surface)
    : position_(position), surface_(surface) {}

// The target is half the plot in each direction, with the cursor 20 pixels inside its left edge
// and halfway down. In a plot of 400 by 200 it runs from x - 20 to x + 180 and from y - 50 to y +
// 50.
TPixelRect PictureTools::ZoomTarget(std::int32_t x, std::int32_t y) const {
  const TPixelRect& plot = position_.PlotRect();
  const double w = Width(plot);
  const double h = Height(plot);
  return TPixelRect{x - 20, y - Nearest(h * 0.25), x + Nearest(w * 0.5 - 20),
                    y + Nearest(h * 0.25)};
}

void PictureTools::DrawTrack() {
  surface_.InvertRect(trackRect_);
  trackShown_ = true;
}

void PictureTools::RemoveTrack() {
  // A redraw in between has wiped the rectangle already; inverting it again would leave a trace.
  if (!trackShown_) return;
  surface_.InvertRect(trackRect_);
  trackShown_ = false;
}

void PictureTools::Disarm() {
  state_ = ToolState::Idle;
  surface_.SetCrossCursor(false);
}

void PictureTools::ArmZoomIn() {
  // The old rectangle has to go before trackRect_ is overwritten, as its corners are needed to
  // invert it back.
  RemoveTrack();
  state_ = ToolState::ZoomInArmed;
  surface_.SetCrossCursor(true);
  trackRect_ = TPixelRect{0, 0, 0, 0};
  firstMove_ = true;
}

void PictureTools::ArmZoomOut() {
  RemoveTrack();
  state_ = ToolState::ZoomOutArmed;
  surface_.SetCrossCursor(true);
  trackRect_ = TPixelRect{0, 0, 0, 0};
  firstMove_ = true;
}

// trackRect_ needs no reset here: the first click sets it before it is drawn.
void PictureTools::ArmRect() {
  RemoveTrack();
  state_ = ToolState::RectArmed;
  surface_.SetCrossCursor(true);
}

void PictureTools::Cancel() {
  state_ = ToolState::Idle;
  // The full redraw wipes the rubber band, so it is not inverted back; only the flag is cleared.
  surface_.ReScale();
  trackShown_ = false;
  surface_.SetCrossCursor(false);
}

void PictureTools::Restore() {
  position_.Restore();
  surface_.ReScale();
  trackShown_ = false;
}

void PictureTools::ShiftUp() {
  // The edge named is the one that moves: the bottom edge travels up for a shift up, the left edge
  // travels right for a shift right.
  ShiftAnimation(ShiftEdge::Bottom);
  position_.PanValue(1);
  surface_.ReScale();
  trackShown_ = false;
}

void PictureTools::ShiftDown() {
  ShiftAnimation(ShiftEdge::Top);
  position_.PanValue(-1);
  surface_.ReScale();
  trackShown_ = false;
}

void PictureTools::ShiftLeft() {
  ShiftAnimation(ShiftEdge::Right);
  position_.PanTime(-1);
  surface_.ReScale();
  trackShown_ = false;
}

void PictureTools::ShiftRight() {
  ShiftAnimation(ShiftEdge::Left);
  position_.PanTime(1);
  surface_.ReScale();
  trackShown_ = false;
}

void PictureTools::Centre() {
  CentringAnimation();
  position_.CentreOrigin();
  surface_.ReScale();
  trackShown_ = false;
}

void PictureTools::MouseMove(std::int32_t x, std::int32_t y) {
  if (state_ == ToolState::ZoomInArmed || state_ == ToolState::ZoomOutArmed) {
    if (!firstMove_) RemoveTrack();
    trackRect_ = ZoomTarget(x, y);
    DrawTrack();
    surface_.RefreshImage();
    firstMove_ = false;
  } else if (state_ == ToolState::RectDragging) {
    // The box must be inverted back before either corner changes.
    RemoveTrack();
    if (growRight_)
      trackRect_.Right = x;
    else
      trackRect_.Left = x;
    if (growDown_)
      trackRect_.Bottom = y;
    else
      trackRect_.Top = y;
    // When the pointer passes the anchor, the sides are swapped and the other side follows from
    // then on. With the anchor at 50 and the pointer moved to 40, Right becomes 40, the swap gives
    // 40 ... 50, and later moves set Left while 50 stays fixed.
    if (trackRect_.Left > trackRect_.Right) {
      std::swap(trackRect_.Left, trackRect_.Right);
      growRight_ = !growRight_;
    }
    if (trackRect_.Top > trackRect_.Bottom) {
      std::swap(trackRect_.Top, trackRect_.Bottom);
      growDown_ = !growDown_;
    }
    DrawTrack();
  }
  surface_.ShowCursorReadout(CursorReadout(position_, x, y));
}

void PictureTools::MouseDown(std::int32_t x, std::int32_t y) {
  const TPixelRect& plot = position_.PlotRect();
  switch (state_) {
    case ToolState::ZoomInArmed:
      RemoveTrack();
      // Zooming in grows the preview to the whole plot; zooming out runs the other way, from the
      // plot to the preview.
      ZoomAnimation(ZoomTarget(x, y), plot, 1, 2);
      position_.ZoomIn(x, y);
      surface_.ReScale();
      trackShown_ = false;
      Disarm();
      break;
    case ToolState::ZoomOutArmed:
      RemoveTrack();
      ZoomAnimation(plot, ZoomTarget(x, y), 18, 20);
      position_.ZoomOut(x, y);
      surface_.ReScale();
      trackShown_ = false;
      Disarm();
      break;
    case ToolState::RectArmed:
      surface_.SetPixel(x, y, kAnchorColour);
      surface_.SetPixel(x - 1, y - 1, kAnchorColour);
      surface_.SetPixel(x - 1, y, kAnchorColour);
      surface_.SetPixel(x, y - 1, kAnchorColour);
      state_ = ToolState::RectDragging;
      growRight_ = true;
      growDown_ = true;
      // The box starts empty at the anchor, and both flags make the first move stretch it right
      // and down.
      trackRect_ = TPixelRect{x, y, x, y};
      DrawTrack();
      break;
    case ToolState::RectDragging: {
      // A box under 3 pixels wide or high is a slip of the hand: the click is passed over and the
      // rubber band stays for the next one.
      if (trackRect_.Right - trackRect_.Left < kLeastZoomBox ||
          trackRect_.Bottom - trackRect_.Top < kLeastZoomBox)
        break;
      RemoveTrack();
      surface_.RefreshWindow();
      const TPixelRect track = trackRect_;
      ZoomAnimation(track, plot, 1, 2);
      // The scales are pixels per unit: with a left time of 2 and 100 pixels per unit, a box
      // starting 50 pixels into the plot begins at 2.5. Values are subtracted because y grows
      // downwards. All four bounds are worked out before SetWindow changes the viewport they are
      // read from.
      const double left = position_.LeftTime() + (track.Left - plot.Left) / position_.TimeScale();
      const double top = position_.TopValue() - (track.Top - plot.Top) / position_.ValueScale();
      const double right = position_.LeftTime() + (track.Right - plot.Left) / position_.TimeScale();
      const double bottom =
          position_.TopValue() - (track.Bottom - plot.Top) / position_.ValueScale();
      position_.SetWindow(left, top, right, bottom);
      surface_.ReScale();
      trackShown_ = false;
      Disarm();
      break;
    }
    case ToolState::Idle:
      break;
  }
}

// Moves each side in equal parts of 0.05, reaching `to` at step 20; a side going from 100 to 0
// stands at 75 on step 5. Each frame is inverted, shown and inverted back, so the picture's pixels
// end as they began. Steps within the second refresh range are shown twice; the callers choose
// those nearest the small rectangle.
void PictureTools::ZoomAnimation(const TPixelRect& from, const TPixelRect& to,
                                 int secondRefreshFrom, int secondRefreshTo) {
  for (int i = 1; i <= kZoomAnimationSteps; ++i) {
    const double f = 0.05 * i;
    const TPixelRect step{from.Left + Nearest((to.Left - from.Left) * f),
                          from.Top + Nearest((to.Top - from.Top) * f),
                          from.Right + Nearest((to.Right - from.Right) * f),
                          from.Bottom + Nearest((to.Bottom - from.Bottom) * f)};
    surface_.InvertRect(step);
    surface_.RefreshImage();
    if (i >= secondRefreshFrom && i <= secondRefreshTo) surface_.RefreshImage();
    surface_.InvertRect(step);
  }
}

void PictureTools::ShiftAnimation(ShiftEdge edge) {
  const TPixelRect& plot = position_.PlotRect();
  // The step count comes from the height even for sideways shifts. A plot 300 high gives 30 / 3 =
  // 10 steps of 2 pixels; a very low one gives none, and the shift happens without animation.
  const int steps = Nearest(Height(plot) * 0.1) / 3;
  TPixelRect previous{};
  for (int i = 1; i <= steps; ++i) {
    TPixelRect step = plot;
    switch (edge) {
      case ShiftEdge::Bottom:
        step.Bottom -= 2 * i;
        break;
      case ShiftEdge::Top:
        step.Top += 2 * i;
        break;
      case ShiftEdge::Right:
        step.Right -= 2 * i;
        break;
      case ShiftEdge::Left:
        step.Left += 2 * i;
        break;
    }
    // The first step has no earlier frame to remove. The last frame stays inverted after the loop,
    // so a caller must follow with ReScale.
    if (i > 1) surface_.InvertRect(previous);
    surface_.InvertRect(step);
    surface_.RefreshImage();
    previous = step;
  }
}

// Shrinks a frame to the middle of the plot and lets it grow back. Each step insets by a twentieth
// of the size, so in a plot of 400 by 200 the insets are 20 and 10 pixels, and step 10 meets at
// the centre. The last frame is left for the caller's ReScale to wipe.
void PictureTools::CentringAnimation() {
  const TPixelRect& plot = position_.PlotRect();
  const std::int32_t dx = Nearest(Width(plot) * 0.05);
  const std::int32_t dy = Nearest(Height(plot) * 0.05);
  TPixelRect previous = plot;
  // Drawn once beforehand, because each step begins by inverting the previous frame away.
  surface_.InvertRect(previous);
  auto step = [&](int i) {
    surface_.InvertRect(previous);
    const TPixelRect inset{plot.Left + i * dx, plot.Top + i * dy, plot.Right - i * dx,
                           plot.Bottom - i * dy};
    surface_.InvertRect(inset);
    surface_.RefreshImage();
    previous = inset;
  };
  for (int i = 1; i <= 10; ++i) step(i);
  for (int i = 10; i >= 1; --i) step(i);
}

}  // namespace vizor
