#pragma once

#include "engine/canvas.h"
#include "engine/node.h"

namespace zerov {

/// The size of the picture at `path`; nothing, with an error line, when it cannot be shown.
std::optional<Size> checked_picture_size(const std::string& path);

/// A picture. It takes the size of each picture it is given, until `set_size` fixes one.
class Image : public Cloneable<Image> {
 public:
  Image() = default;
  explicit Image(const std::string& path) { set_picture(path); }

  std::string picture() const override { return picture_.path; }
  /// An empty path shows nothing.
  void set_picture(const std::string& path);
  void set_size(Size size) override;

  /// Makes it a nine-slice picture, whose edges keep their size when it is stretched.
  void set_slice(Insets edges) { picture_.slice = edges; }
  bool grey() const { return picture_.grey; }
  void set_grey(bool on) { picture_.grey = on; }
  /// Cuts the picture to the ellipse inside its box.
  void set_round(bool on) { picture_.round = on; }
  /// How far the picture reaches past the node's box: room for a shadow that layout ignores.
  void set_bleed(Insets margins) { bleed_ = margins; }

 protected:
  void paint(const Painter& painter) const override;
  const Picture& source() const { return picture_; }
  /// The box with its bleed.
  Rect picture_box() const;

 private:
  Picture picture_;
  Insets bleed_;
  bool size_fixed_ = false;
};

/// A picture of which a share shows.
class Progress : public Cloneable<Progress, Image> {
 public:
  enum class Shape { LeftToRight, BottomToTop, Radial };

  Progress() = default;
  Progress(const std::string& path, Shape shape) : Cloneable(path), shape_(shape) {}

  void set_shape(Shape shape) { shape_ = shape; }
  double percent() const { return percent_; }
  /// Held between 0 and 100.
  void set_percent(double percent);

 protected:
  void paint(const Painter& painter) const override;

 private:
  Shape shape_ = Shape::LeftToRight;
  double percent_ = 0;
};

}  // namespace zerov
