#pragma once
// The viewport: which part of signal space the 460 x 380 plot rectangle shows, the mapping
// between pixels and signal coordinates, and the operations that move or rescale the window.
// Reals are doubles. Refusals go to the ErrorDialog the viewport was given (none: silent) and
// leave everything unchanged.

#include <cstdint>
#include <string>

#include "vizor/viewport/error_dialog.h"

namespace vizor {

/// Fixed size of the plot rectangle in pixels; the picture has one more row below it.
inline constexpr int kPlotWidth = 460;
inline constexpr int kPlotHeight = 380;
inline constexpr int kPictureWidth = 460;
inline constexpr int kPictureHeight = 381;

/// Scale limits, both inclusive.
inline constexpr double kMinScale = 0.001;
inline constexpr double kMaxScale = 20000000.0;

inline constexpr const char* kTimeScaleTooSmall =
    "Слишком маленький масштаб по оси времени. Выполнение операции невозможно";
inline constexpr const char* kTimeScaleTooLarge =
    "Слишком большой масштаб по оси времени. Выполнение операции невозможно";
inline constexpr const char* kValueScaleTooSmall =
    "Слишком маленький масштаб по оси значений. Выполнение операции невозможно";
inline constexpr const char* kValueScaleTooLarge =
    "Слишком большой масштаб по оси значений. Выполнение операции невозможно";

/// A pixel position (X right, Y down) or a signal-space point (X horizontal, Y vertical).
struct TRealPoint {
  double X = 0.0;
  double Y = 0.0;
};

/// A rectangle of image pixels.
struct TPixelRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
};

/// The starting window: one unit per pixel, signal origin at pixel (20, 190).
struct InitialWindowEdges {
  double LeftTime = -20.0;
  double TopValue = 190.0;
  double RightTime = 440.0;
  double BottomValue = -190.0;
};
inline constexpr InitialWindowEdges InitialWindow{};

/// The two scales, in pixels per unit; both 1.0 on creation and always within the limits.
class TScale {
 public:
  explicit TScale(ErrorDialog* errors = nullptr) : errors_(errors) {}

  double TimeScale() const { return timeScale_; }
  double ValueScale() const { return valueScale_; }

  /// Validate and store one scale; false (with the message shown) when outside the limits.
  /// A scale that is not a number counts as above the upper limit.
  bool SetTimeScale(double s);
  bool SetValueScale(double s);

  /// Where refusals are reported; may be null.
  void SetErrorDialog(ErrorDialog* errors) { errors_ = errors; }

 protected:
  void Report(const char* message) const;
  /// The message a candidate scale would be refused with, or null when it is accepted.
  static const char* TimeRefusal(double s);
  static const char* ValueRefusal(double s);

  double timeScale_ = 1.0;
  double valueScale_ = 1.0;
  ErrorDialog* errors_ = nullptr;
};

/// The window's edges and the plot rectangle, on top of the scales.
class TPosition : public TScale {
 public:
  /// Stores the four edges as given; the scales stay 1.0.
  TPosition(double leftTime, double topValue, double rightTime, double bottomValue,
            ErrorDialog* errors = nullptr);
  explicit TPosition(ErrorDialog* errors = nullptr)
      : TPosition(InitialWindow.LeftTime, InitialWindow.TopValue, InitialWindow.RightTime,
                  InitialWindow.BottomValue, errors) {}

  double LeftTime() const { return leftTime_; }
  double TopValue() const { return topValue_; }
  double RightTime() const { return rightTime_; }
  double BottomValue() const { return bottomValue_; }
  const TPixelRect& PlotRect() const { return plotRect_; }

  /// Any two opposite corners in any order; derives and checks both scales (time first).
  /// True when the window was changed; a refusal shows one message and changes nothing.
  bool SetWindow(double left, double top, double right, double bottom);
  /// SetWindow with InitialWindow: both scales back to 1.0.
  bool Restore();

  /// Both scales times `factor`, the pixel (px, py) moved to the axes' crossing (20, 190).
  bool ZoomAt(double px, double py, double factor);
  bool ZoomIn(double px, double py) { return ZoomAt(px, py, 2.0); }
  bool ZoomOut(double px, double py) { return ZoomAt(px, py, 0.5); }

  /// Signal coordinates of a pixel position.
  TRealPoint PixelToWorld(TRealPoint pixel) const;

  /// Puts the signal origin on the axes' crossing; scales unchanged, no limit check.
  void CentreOrigin();
  /// Shifts the window by n tenths of its width (time) or height (value).
  void PanTime(std::int32_t n);
  void PanValue(std::int32_t n);

  /// True when the point lies in the window, edges included.
  bool Contains(double t, double v) const;

 private:
  double leftTime_;
  double topValue_;
  double rightTime_;
  double bottomValue_;
  TPixelRect plotRect_{0, 0, kPlotWidth, kPlotHeight};
};

}  // namespace vizor
