#pragma once

#include "engine/canvas.h"
#include "engine/node.h"

namespace zerov {

/// A thumb on a track, upright when the node is higher than wide. The whole box takes touches, so
/// it may be far thicker than the track.
class Slider : public Cloneable<Slider> {
 public:
  using Listener = std::function<void(Slider&)>;

  struct Pictures {
    std::string track;
    std::string fill;  ///< covers the track up to the thumb
    std::string thumb;
  };

  Slider() { set_touch_enabled(true); }

  void set_pictures(const Pictures& pictures);
  double percent() const { return percent_; }
  /// Held between 0 and 100. Does not tell the listener.
  void set_percent(double percent);
  /// Called whenever the finger moves the thumb.
  void on_change(Listener listener) { listener_ = std::move(listener); }
  /// The thumb's centre in the slider's own space.
  Vec2 thumb_position() const;

 protected:
  void paint(const Painter& painter) const override;
  void touched(const Touch& touch) override;

 private:
  bool upright() const { return size().height > size().width; }
  Rect track_box() const;

  Pictures pictures_;
  Size thumb_size_;
  double thickness_ = 0;
  double percent_ = 0;
  Listener listener_;
};

}  // namespace zerov
