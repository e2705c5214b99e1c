#pragma once

#include <map>

#include "engine/node.h"

namespace zerov {

/// A bone's state relative to where the layout put it.
struct Pose {
  Vec2 move;
  Vec2 scale{1, 1};
  double rotation = 0;
  double opacity = 255;
};

struct Keyframe {
  Seconds time = 0;
  Pose pose;
  Ease ease = Ease::Linear;  ///< of the way from the key before
};

/// The keys of every bone of one name.
struct Track {
  std::string bone;
  Seconds stagger = 0;  ///< how much later than the one before each such bone starts
  std::vector<Keyframe> keys;
};

struct Movement {
  Seconds duration = 1;
  std::vector<Track> tracks;
};

/// A keyframed animation: its descendants are the bones, which named movements pose.
/// `Layouts::skeleton` makes one from its file.
class Skeleton : public Cloneable<Skeleton> {
 public:
  struct Playback {
    bool loop = false;
    double speed = 1;
    std::function<void()> on_complete;  ///< after each round
  };

  Skeleton() = default;
  /// Takes the bones and the movements, but plays nothing.
  Skeleton(const Skeleton& other) : Cloneable(other), movements_(other.movements_) {}

  void add_movement(std::string name, Movement movement);
  /// Replaces the movement that is playing.
  void play(const std::string& movement, Playback playback);

 private:
  struct Bone {
    Handle<> node;
    Pose rest;
    Seconds delay;
    std::vector<Keyframe> keys;
  };

  void bind(Node& node, const Track& track, int& found);
  void pose(Seconds time, Seconds loop_length) const;

  std::map<std::string, Movement> movements_;
  std::vector<Bone> bones_;
  Running playing_;
};

}  // namespace zerov
