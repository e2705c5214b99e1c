#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/assets.h"
#include "engine/canvas.h"
#include "engine/node.h"
#include "engine/touch_router.h"

namespace zerov {

class Layouts;
class TextField;

enum class Key { Back, Enter, Backspace, Delete, Left, Right, Home, End };

/// The engine's one object: it runs a scene, steps time, routes input and lists what to draw.
/// One stage exists at a time, and `stage()` gives it.
class Stage {
 public:
  Stage(Canvas& canvas, Assets& assets);
  ~Stage();

  Canvas& canvas() { return canvas_; }
  Assets& assets() { return assets_; }
  Layouts& layouts() { return *layouts_; }
  Scheduler& scheduler() { return scheduler_; }
  /// The design screen: 1280 units wide, and 640 to 960 high.
  Size size() const { return root_.size(); }
  /// Holds the scene, and whatever must stay above every scene.
  Node& root() { return root_; }

  /// The running scene; null before the first.
  Node* scene() const { return scene_.get(); }
  /// Replaces the running scene at once. The scene is made to cover the screen.
  Node& run_scene(std::unique_ptr<Node> scene, std::function<void()> on_back_key);

  // A frame is `advance`, then the input, then `finish_frame`.

  void advance(Seconds elapsed);
  /// The time that this frame stands for.
  Seconds frame_time() const { return frame_time_; }
  void press(Vec2 point);
  TouchRouter& touch() { return touch_; }
  void key(Key key);
  /// Types into the focused field.
  void type(std::string_view text);
  /// Frees the nodes removed in this frame, and lists what is to be drawn.
  const DrawList& finish_frame();
  /// The frames finished so far: what happens between two finishes belongs to one frame.
  std::uint64_t frame_number() const { return frames_; }

  TextField* focused_field() const;
  /// Gives the keyboard to `field`, or to none.
  void focus(TextField* field);

  void free_later(std::unique_ptr<Node> node) { removed_.push_back(std::move(node)); }

  /// Runs `place` on the node now, and again after every change of the screen's size for as
  /// long as the node lives: for a place that the screen's size decides and that no pin keeps.
  void keep_placed(Node& node, std::function<void(Node&)> place);

  void quit() { quitting_ = true; }
  bool quitting() const { return quitting_; }

 private:
  void resize(Size size);

  Canvas& canvas_;
  Assets& assets_;
  std::unique_ptr<Layouts> layouts_;
  Scheduler scheduler_;
  Node root_;
  TouchRouter touch_{root_};
  Handle<> scene_;
  Handle<TextField> focus_;
  std::function<void()> on_back_key_;
  std::vector<std::unique_ptr<Node>> removed_;
  std::vector<std::pair<Handle<>, std::function<void(Node&)>>> placed_;
  DrawList draw_list_;
  Seconds frame_time_ = 1.0 / 60;
  std::uint64_t frames_ = 0;
  bool quitting_ = false;
};

Stage& stage();

/// Makes `node` cover a parent of the screen's size, now and whenever the window is resized.
void cover_screen(Node& node);

}  // namespace zerov
