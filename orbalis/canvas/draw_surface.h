#pragma once
// The drawing surface the scheme canvas paints on, in twips (x to the right, y downwards, the
// origin at the scheme's left edge). The window's surface paints a persistent pixmap; tests record
// the primitives.

#include <cstdint>
#include <optional>
#include <string>

namespace orbalis {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kMagenta{255, 0, 255};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

enum class LineStyle { Solid, Dash, Dot };

class DrawSurface {
 public:
  virtual ~DrawSurface() = default;
  /// Fills the whole surface with `background`.
  virtual void Clear(Rgb background) = 0;
  /// A one-pixel line between two points.
  virtual void Line(double x1, double y1, double x2, double y2, Rgb color, LineStyle style) = 0;
  /// The rectangle between two corners: its outline in `border` and `style`, its inside filled
  /// with `fill` when given.
  virtual void Box(double x1, double y1, double x2, double y2, Rgb border, LineStyle style,
                   std::optional<Rgb> fill) = 0;
  /// A circle outlined in `border`, filled with `fill` when given.
  virtual void Circle(double cx, double cy, double radius, Rgb border, std::optional<Rgb> fill) = 0;
  /// Text whose top-left corner is at (x, y), in the canvas font of `pointSize` points.
  virtual void Text(double x, double y, const std::string& text, int pointSize, Rgb color) = 0;
  virtual double TextWidth(const std::string& text, int pointSize) = 0;
  virtual double TextHeight(const std::string& text, int pointSize) = 0;
};

}  // namespace orbalis
