/*
 * Holds the running scene and leads each frame through it: `advance` settles size and focus and
 * runs the scheduled jobs, input goes to the touch router or the focused field, and `finish_frame`
 * frees removed nodes and lists the drawing. Scene, focus and placed nodes are held by handles,
 * which are tested before use because a node may be gone by then.
 */
#include "engine/stage.h"

#include <cassert>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/painter.h"
#include "engine/text_field.h"

namespace zerov {
namespace {

Stage* current = nullptr;

}  // namespace

Stage& stage() {
  assert(current);
  return *current;
}

// The size comes from the stage and not from a parent, so a node can be covered before it is
// added, as `run_scene` does.
void cover_screen(Node& node) {
  node.set_anchor({0, 0});
  node.set_position({0, 0});
  node.set_size(stage().size());
  node.set_pin({0, 0});
  node.set_stretch({1, 1});
}

Stage::Stage(Canvas& canvas, Assets& assets)
    : canvas_(canvas),
      assets_(assets),
      layouts_(std::make_unique<Layouts>(assets)),
      root_(canvas.design_size()) {
  assert(!current);
  current = this;
  root_.set_anchor({0, 0});
}

Stage::~Stage() {
  // Nodes are freed while `current` is still set, so that their destructors can call `stage()`.
  root_.remove_children();
  removed_.clear();
  current = nullptr;
}

Node& Stage::run_scene(std::unique_ptr<Node> scene, std::function<void()> on_back_key) {
  scene_.remove();
  cover_screen(*scene);
  scene_ = root_.add(std::move(scene));
  on_back_key_ = std::move(on_back_key);
  return *scene_;
}

void Stage::advance(Seconds elapsed) {
  frame_time_ = elapsed;
  // Comes before the scheduler, so that the jobs of this frame already find the new size.
  if (size() != canvas_.design_size()) resize(canvas_.design_size());
  if (focus_ && !focus_->visible_in_tree()) focus(nullptr);
  scheduler_.advance(elapsed);
}

void Stage::keep_placed(Node& node, std::function<void(Node&)> place) {
  guarded([&] { place(node); });
  std::erase_if(placed_, [](const auto& entry) { return !entry.first; });
  placed_.emplace_back(Handle<>(&node), std::move(place));
}

void Stage::resize(Size size) {
  root_.set_size(size);
  std::erase_if(placed_, [](const auto& entry) { return !entry.first; });
  // By index: a placement may keep another node placed.
  for (std::size_t at = 0; at < placed_.size(); ++at) {
    if (Node* node = placed_[at].first.get()) guarded([&] { placed_[at].second(*node); });
  }
}

void Stage::press(Vec2 point) {
  const auto hits = touch_.nodes_at(point);
  // Focus is settled before the touch is routed: a press on a second field ends the first one,
  // while a press on the focused field keeps it and can move its caret.
  if (hits.empty() || hits.front().get() != focus_.get()) focus(nullptr);
  touch_.press(point);
}

void Stage::key(Key key) {
  // A copy, because the handler may replace the scene and with it itself.
  if (key == Key::Back) return guarded(std::function(on_back_key_));
  if (focus_) guarded([&] { focus_->key(key); });
}

void Stage::type(std::string_view text) {
  if (focus_) guarded([&] { focus_->insert(text); });
}

TextField* Stage::focused_field() const { return focus_.get(); }

void Stage::focus(TextField* field) {
  if (field == focus_.get()) return;
  // The handle changes before either field is told, so a listener to `Ended` already finds the new
  // field in `focused_field()`.
  const Handle<TextField> before = std::exchange(focus_, field);
  if (before) guarded([&] { before->set_focused(false); });
  if (focus_) guarded([&] { focus_->set_focused(true); });
}

const DrawList& Stage::finish_frame() {
  // Taken out first: a node's destructor may remove further nodes.
  std::exchange(removed_, {}).clear();
  ++frames_;
  draw_list_.clear();
  guarded([this] { root_.visit({&draw_list_, {}, {{}, size()}}); });
  return draw_list_;
}

}  // namespace zerov
