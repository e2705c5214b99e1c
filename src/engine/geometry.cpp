#include "engine/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zerov {

double Vec2::length() const { return std::hypot(x, y); }

bool Rect::contains(Vec2 point) const {
  return point.x >= origin.x && point.x < right() && point.y >= origin.y && point.y < top();
}

Rect Rect::intersection(const Rect& other) const {
  const Vec2 low{std::max(origin.x, other.origin.x), std::max(origin.y, other.origin.y)};
  const Vec2 high{std::min(right(), other.right()), std::min(top(), other.top())};
  return {low, {std::max(0.0, high.x - low.x), std::max(0.0, high.y - low.y)}};
}

Transform Transform::rotation(double degrees_clockwise) {
  const double radians = degrees_clockwise * std::numbers::pi / 180;
  const double cos = std::cos(radians);
  const double sin = std::sin(radians);
  return {cos, -sin, sin, cos, 0, 0};
}

Transform Transform::operator*(const Transform& inner) const {
  const Vec2 offset = apply({inner.tx, inner.ty});
  return {a * inner.a + c * inner.b,
          b * inner.a + d * inner.b,
          a * inner.c + c * inner.d,
          b * inner.c + d * inner.d,
          offset.x,
          offset.y};
}

Rect Transform::apply(const Rect& rect) const {
  const Size size{std::abs(a) * rect.size.width + std::abs(c) * rect.size.height,
                  std::abs(b) * rect.size.width + std::abs(d) * rect.size.height};
  return {apply(rect.centre()) - size.centre(), size};
}

Transform Transform::inverse() const {
  const double det = determinant();
  if (det == 0) return {};
  return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

}  // namespace zerov
