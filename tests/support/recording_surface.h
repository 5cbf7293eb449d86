/*
 * Keeps a picture as a list of plain values, so that tests can ask what was drawn without
 * comparing pixels. Drawing calls append to one vector in call order, and a clear empties it
 * first, so the list holds just what came since the last clear. The queries scan that vector from
 * the front and compare coordinates exactly, with no tolerance.
 */
#pragma once
// A DrawSurface that records every primitive in twips, with a fixed-width text measure:
// every character is 60 twips wide (90 at 12 points) and every text 180 twips high (270).

#include <optional>
#include <string>
#include <vector>

#include "orbalis/canvas/draw_surface.h"
#include "signal/cp1251.h"

namespace testsupport {

// One struct serves every kind; fields a kind does not use keep their defaults. A Text has 0 in x2
// and y2, and a Circle's style stays Solid.
struct Primitive {
  enum class Kind { Clear, Line, Box, Circle, Text };
  Kind kind = Kind::Clear;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  ///< Circle: centre in x1, y1 and radius in x2
  orbalis::Rgb color;                     ///< border, line or text colour
  orbalis::LineStyle style = orbalis::LineStyle::Solid;
  std::optional<orbalis::Rgb> fill;
  std::string text;
  int pointSize = 0;
};

class RecordingSurface : public orbalis::DrawSurface {
 public:
  std::vector<Primitive> primitives;

  void Clear(orbalis::Rgb background) override {
    primitives.clear();
    // The clear stays in the list as its first entry, with the background held in color.
    Primitive p = Make(Primitive::Kind::Clear, 0, 0, 0, 0, background);
    primitives.push_back(p);
  }
  void Line(double x1, double y1, double x2, double y2, orbalis::Rgb color,
            orbalis::LineStyle style) override {
    Primitive p = Make(Primitive::Kind::Line, x1, y1, x2, y2, color);
    p.style = style;
    primitives.push_back(p);
  }
  void Box(double x1, double y1, double x2, double y2, orbalis::Rgb border,
           orbalis::LineStyle style, std::optional<orbalis::Rgb> fill) override {
    Primitive p = Make(Primitive::Kind::Box, x1, y1, x2, y2, border);
    p.style = style;
    p.fill = fill;
    primitives.push_back(p);
  }
  void Circle(double cx, double cy, double radius, orbalis::Rgb border,
              std::optional<orbalis::Rgb> fill) override {
    Primitive p = Make(Primitive::Kind::Circle, cx, cy, radius, 0, border);
    p.fill = fill;
    primitives.push_back(p);
  }
  void Text(double x, double y, const std::string& text, int pointSize,
            orbalis::Rgb color) override {
    Primitive p = Make(Primitive::Kind::Text, x, y, 0, 0, color);
    p.text = text;
    p.pointSize = pointSize;
    primitives.push_back(p);
  }
  double TextWidth(const std::string& text, int pointSize) override {
    // Sizes from 12 points up share the wider step: five characters measure 450 at 12 or 14
    // points, but 300 at 10.
    return static_cast<double>(signalfile::CharCount(text)) * (pointSize >= 12 ? 90 : 60);
  }
  double TextHeight(const std::string&, int pointSize) override {
    return pointSize >= 12 ? 270 : 180;
  }

  static Primitive Make(Primitive::Kind kind, double x1, double y1, double x2, double y2,
                        orbalis::Rgb color) {
    Primitive p;
    p.kind = kind;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    p.color = color;
    return p;
  }

  // Returns copies in drawing order, so the result stays valid after a later clear.
  std::vector<Primitive> Of(Primitive::Kind kind) const {
    std::vector<Primitive> result;
    for (const auto& p : primitives) {
      if (p.kind == kind) result.push_back(p);
    }
    return result;
  }
  /// True when a line joins the two points, in either direction.
  bool HasLine(double x1, double y1, double x2, double y2) const {
    for (const auto& p : primitives) {
      if (p.kind != Primitive::Kind::Line) continue;
      // Both ends must match: a longer line that merely passes through the two points does not
      // count.
      if ((p.x1 == x1 && p.y1 == y1 && p.x2 == x2 && p.y2 == y2) ||
          (p.x1 == x2 && p.y1 == y2 && p.x2 == x1 && p.y2 == y1)) {
        return true;
      }
    }
    return false;
  }
  /// Centres of the junction dots (radius 45, filled black).
  std::vector<std::pair<double, double>> Dots() const {
    std::vector<std::pair<double, double>> result;
    for (const auto& p : primitives) {
      // An empty fill compares unequal to black, so an outlined circle of the same radius is
      // skipped.
      if (p.kind == Primitive::Kind::Circle && p.x2 == 45 && p.fill == orbalis::kBlack) {
        result.emplace_back(p.x1, p.y1);
      }
    }
    return result;
  }
  // Gives the first exact match, or null. The pointer goes into the vector, so further drawing or
  // a clear can leave it dangling.
  const Primitive* FindText(const std::string& text) const {
    for (const auto& p : primitives) {
      if (p.kind == Primitive::Kind::Text && p.text == text) return &p;
    }
    return nullptr;
  }
};

}  // namespace testsupport
