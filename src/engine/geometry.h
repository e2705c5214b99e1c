#pragma once

#include <compare>
#include <cstdint>

namespace zerov {

using Seconds = double;

/// A point or an offset in design units. The origin is bottom left and y grows upward.
struct Vec2 {
  double x = 0;
  double y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(double x_value, double y_value) : x(x_value), y(y_value) {}

  bool operator==(const Vec2&) const = default;
  constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
  constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
  constexpr Vec2 operator*(double factor) const { return {x * factor, y * factor}; }
  double length() const;
};

struct Size {
  double width = 0;
  double height = 0;

  constexpr Size() = default;
  constexpr Size(double w, double h) : width(w), height(h) {}

  bool operator==(const Size&) const = default;
  /// The point at a fraction of the width and of the height.
  constexpr Vec2 at(Vec2 fraction) const { return {width * fraction.x, height * fraction.y}; }
  constexpr Vec2 centre() const { return at({0.5, 0.5}); }
};

struct Rect {
  Vec2 origin;  ///< the bottom left corner
  Size size;

  bool operator==(const Rect&) const = default;
  double right() const { return origin.x + size.width; }
  double top() const { return origin.y + size.height; }
  Vec2 centre() const { return origin + size.centre(); }
  bool empty() const { return size.width <= 0 || size.height <= 0; }
  bool contains(Vec2 point) const;
  Rect intersection(const Rect& other) const;
};

/// Widths of the four edges of a box, in design units.
struct Insets {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  auto operator<=>(const Insets&) const = default;
};

struct Color {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  auto operator<=>(const Color&) const = default;
};

inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};

/// An affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Transform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Transform translation(Vec2 offset) { return {1, 0, 0, 1, offset.x, offset.y}; }
  static Transform scaling(Vec2 factor) { return {factor.x, 0, 0, factor.y, 0, 0}; }
  static Transform rotation(double degrees_clockwise);

  bool operator==(const Transform&) const = default;
  /// Applies `inner` first, then this.
  Transform operator*(const Transform& inner) const;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// The smallest upright rectangle around the mapped one.
  Rect apply(const Rect& rect) const;
  double determinant() const { return a * d - b * c; }
  /// The identity when the map collapses the plane.
  Transform inverse() const;
};

}  // namespace zerov
