/*
 * Keeps the visible window as four edges plus two scales and converts pixels to signal coordinates
 * through both. Zooming and restoring end in SetWindow, which derives the scales from the edges
 * and may refuse. Panning and centring move the edges directly and keep the width and height, so
 * the scales need no new check. SetTimeScale and SetValueScale store a scale and leave the edges
 * as they were.
 */
#include "vizor/viewport/viewport.h"

#include <utility>

namespace vizor {

const char* TScale::TimeRefusal(double s) {
  if (s < kMinScale) return kTimeScaleTooSmall;
  if (!(s <= kMaxScale)) return kTimeScaleTooLarge;  // also a zero width (infinity) or NaN
  return nullptr;
}

const char* TScale::ValueRefusal(double s) {
  if (s < kMinScale) return kValueScaleTooSmall;
  if (!(s <= kMaxScale)) return kValueScaleTooLarge;
  return nullptr;
}

void TScale::Report(const char* message) const {
  if (errors_ != nullptr) errors_->ShowError(message);
}

bool TScale::SetTimeScale(double s) {
  if (const char* refusal = TimeRefusal(s)) {
    Report(refusal);
    return false;
  }
  timeScale_ = s;
  return true;
}

bool TScale::SetValueScale(double s) {
  if (const char* refusal = ValueRefusal(s)) {
    Report(refusal);
    return false;
  }
  valueScale_ = s;
  return true;
}

TPosition::TPosition(double leftTime, double topValue, double rightTime, double bottomValue,
                     ErrorDialog* errors)
    : TScale(errors),
      leftTime_(leftTime),
      topValue_(topValue),
      rightTime_(rightTime),
      bottomValue_(bottomValue) {}

bool TPosition::SetWindow(double left, double top, double right, double bottom) {
  if (right < left) std::swap(left, right);
  if (bottom > top) std::swap(top, bottom);
  // The plot's pixel size over the span gives pixels per unit. Equal edges divide to infinity and
  // are refused as too large; an infinite span gives 0 and is refused as too small.
  const double timeScale = 460.0 / (right - left);
  const double valueScale = 380.0 / (top - bottom);
  // Both scales are checked before either is stored, so a refusal changes nothing.
  if (const char* refusal = TimeRefusal(timeScale)) {
    Report(refusal);
    return false;
  }
  if (const char* refusal = ValueRefusal(valueScale)) {
    Report(refusal);
    return false;
  }
  timeScale_ = timeScale;
  valueScale_ = valueScale;
  leftTime_ = left;
  topValue_ = top;
  rightTime_ = right;
  bottomValue_ = bottom;
  return true;
}

bool TPosition::Restore() {
  return SetWindow(InitialWindow.LeftTime, InitialWindow.TopValue, InitialWindow.RightTime,
                   InitialWindow.BottomValue);
}

bool TPosition::ZoomAt(double px, double py, double factor) {
  const TRealPoint p = PixelToWorld({px, py});
  const double w = rightTime_ - leftTime_;
  const double h = topValue_ - bottomValue_;
  // The 20 pixels left of the crossing, measured at the new scale. Zooming in at pixel (220, 90)
  // of the starting window finds the point (200, 100) and an offset of 10, so the window becomes
  // 190 to 420 in time and 5 to 195 in value. The lower value is passed first; SetWindow swaps the
  // two.
  const double offset = 20.0 / (timeScale_ * factor);
  return SetWindow(p.X - offset, p.Y - h / (2.0 * factor), p.X + w / factor - offset,
                   p.Y + h / (2.0 * factor));
}

TRealPoint TPosition::PixelToWorld(TRealPoint pixel) const {
  return {leftTime_ + (pixel.X - plotRect_.Left) / timeScale_,
          topValue_ - (pixel.Y - plotRect_.Top) / valueScale_};
}

void TPosition::CentreOrigin() {
  const double w = rightTime_ - leftTime_;
  const double h = topValue_ - bottomValue_;
  // Puts time 0 at pixel 20: at scale 2 the left edge becomes -10.
  leftTime_ = -20.0 / timeScale_;
  rightTime_ = leftTime_ + w;
  topValue_ = h / 2.0;
  bottomValue_ = topValue_ - h;
}

void TPosition::PanTime(std::int32_t n) {
  // Worked out before either edge moves, since it depends on both: n = 1 shifts -20..440 by 46 to
  // 26..486.
  const double d = (rightTime_ - leftTime_) * n * 0.1;
  rightTime_ += d;
  leftTime_ += d;
}

void TPosition::PanValue(std::int32_t n) {
  const double d = (topValue_ - bottomValue_) * n * 0.1;
  topValue_ += d;
  bottomValue_ += d;
}

bool TPosition::Contains(double t, double v) const {
  return leftTime_ <= t && t <= rightTime_ && bottomValue_ <= v && v <= topValue_;
}

}  // namespace vizor
