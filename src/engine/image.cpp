#include "engine/image.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/painter.h"
#include "engine/stage.h"

namespace zerov {

std::optional<Size> checked_picture_size(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const auto size = stage().canvas().picture_size(path);
  if (!size) log_error("missing or broken picture: " + path);
  return size;
}

void Image::set_picture(const std::string& path) {
  const auto natural = checked_picture_size(path);
  picture_.path = natural ? path : "";
  if (!natural || size_fixed_) return;
  Node::set_size(
      {natural->width - bleed_.left - bleed_.right, natural->height - bleed_.top - bleed_.bottom});
}

void Image::set_size(Size size) {
  size_fixed_ = true;
  Node::set_size(size);
}

Rect Image::picture_box() const {
  return {{-bleed_.left, -bleed_.bottom},
          {size().width + bleed_.left + bleed_.right, size().height + bleed_.top + bleed_.bottom}};
}

void Image::paint(const Painter& painter) const {
  painter.picture(picture_, picture_box(), color());
}

void Progress::set_percent(double percent) {
  percent_ = percent > 0 ? std::min(percent, 100.0) : 0;
}

void Progress::paint(const Painter& painter) const {
  const double share = percent_ / 100;
  if (shape_ == Shape::Radial) return painter.picture(source(), picture_box(), color(), share);
  Rect shown = picture_box();
  (shape_ == Shape::LeftToRight ? shown.size.width : shown.size.height) *= share;
  Image::paint(painter.clipped(shown));
}

}  // namespace zerov
