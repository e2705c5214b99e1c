/*
 * Plays keyframed movements on the nodes below a skeleton. `play` puts the last movement's bones
 * back at rest, binds each track to the descendants of its name and starts a tween, which calls
 * `pose` with the time in the movement. The rest is read from the nodes while binding, so the
 * reset must come first.
 */
#include "engine/skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace zerov {
namespace {

Pose pose_at(const std::vector<Keyframe>& keys, Seconds time) {
  // Keys must be in order of time. `next` is strictly later than `time`, so the division below
  // never gets 0: between keys at 0 and 0.5, a time of 0.2 gives 0.4 before easing.
  const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
  if (next == keys.begin()) return keys.empty() ? Pose{} : next->pose;
  const Keyframe& before = *std::prev(next);
  if (next == keys.end()) return before.pose;
  const double t = eased(next->ease, (time - before.time) / (next->time - before.time));
  const Pose& from = before.pose;
  const Pose& to = next->pose;
  return {from.move + (to.move - from.move) * t, from.scale + (to.scale - from.scale) * t,
          std::lerp(from.rotation, to.rotation, t), std::lerp(from.opacity, to.opacity, t)};
}

void apply(Node& node, const Pose& rest, const Pose& pose) {
  node.set_position(rest.move + pose.move);
  node.set_scale({rest.scale.x * pose.scale.x, rest.scale.y * pose.scale.y});
  node.set_rotation(rest.rotation + pose.rotation);
  node.set_opacity(rest.opacity * pose.opacity / 255);
}

}  // namespace

void Skeleton::add_movement(std::string name, Movement movement) {
  movements_.insert_or_assign(std::move(name), std::move(movement));
}

void Skeleton::play(const std::string& name, Playback playback) {
  const auto movement = movements_.find(name);
  if (movement == movements_.end()) return log_error("missing movement: " + name);

  playing_.stop();
  for (const Bone& bone : std::exchange(bones_, {})) {
    if (bone.node) apply(*bone.node, bone.rest, {});
  }
  for (const Track& track : movement->second.tracks) {
    int found = 0;
    bind(*this, track, found);
    if (found == 0) log_error("missing bone: " + track.bone);
  }

  const Seconds length = movement->second.duration;
  const Seconds loop_length = playback.loop ? length : 0;
  pose(0, loop_length);
  const Action round = act::sequence(
      {act::tween(length / playback.speed, [=, this](double t) { pose(t * length, loop_length); }),
       act::call(std::move(playback.on_complete))});
  playing_ = run(playback.loop ? act::forever(round) : round);
}

void Skeleton::bind(Node& node, const Track& track, int& found) {
  for (const auto& child : node.children()) {
    if (child->name() == track.bone) {
      const Pose rest{child->position(), child->scale(), child->rotation(), child->opacity()};
      // `found` counts through the whole tree, a parent before its children: with a stagger of 0.1
      // the third match starts 0.2 late.
      bones_.push_back({*child, rest, track.stagger * found++, track.keys});
    }
    bind(*child, track, found);
  }
}

void Skeleton::pose(Seconds time, Seconds loop_length) const {
  for (const Bone& bone : bones_) {
    Seconds own_time = time - bone.delay;
    // `floor` also wraps times below 0: in a loop of 1 second, a bone delayed by 0.3 stands at 0.8
    // when the time is 0.1. Without a loop it waits on its first key.
    if (loop_length > 0) own_time -= std::floor(own_time / loop_length) * loop_length;
    if (bone.node) apply(*bone.node, bone.rest, pose_at(bone.keys, own_time));
  }
}

}  // namespace zerov
