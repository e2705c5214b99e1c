#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/timer.h"

namespace zerov {

class Node;
struct Painter;

struct Touch {
  enum class Phase {
    Began,
    Moved,
    Ended,      ///< lifted while still on the node
    Cancelled,  ///< lifted elsewhere, or taken over by a list that began to scroll
  };
  Phase phase;
  Vec2 point;  ///< in screen space
};

/// Whether the finger is still on the screen: the touch has begun or moves.
inline bool finger_down(Touch::Phase phase) {
  return phase == Touch::Phase::Began || phase == Touch::Phase::Moved;
}

/// What a node shares with the handles to it.
struct NodeLife {
  Node* node;
  bool removed = false;
};

/// Throws the error for a node that is absent or of another kind than the code expects.
[[noreturn]] void throw_missing_node(std::string_view what);

/// A weak reference to a node, for whatever outlives a call. It tests false once the node is
/// removed. Using it after the node is gone throws, which costs the current event and a log line.
template <class T = Node>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T& node) : life_(node.life_) {}
  Handle(T* node) : life_(node ? node->life_ : nullptr) {}
  template <std::derived_from<T> U>
  Handle(const Handle<U>& other) : life_(other.life_) {}

  explicit operator bool() const { return life_ && !life_->removed; }
  T* get() const { return *this ? static_cast<T*>(life_->node) : nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    if (!life_ || !life_->node) throw_missing_node("behind a handle");
    return static_cast<T&>(*life_->node);
  }

  /// Removes the node if it is still there.
  void remove() const;

 private:
  template <class>
  friend class Handle;
  std::shared_ptr<NodeLife> life_;
};

/// A box in the scene's tree, which owns its children.
///
/// A node's own space runs from (0, 0), bottom left, to its size; children are placed in it. Its
/// anchor is the point, as a fraction of the size, that stands at its position and around which it
/// scales and turns.
class Node {
 public:
  using TapHandler = std::function<void(Node& tapped)>;
  using TouchListener = std::function<void(Node&, const Touch&)>;

  Node() = default;
  explicit Node(Size size) { look_.size = size; }
  /// Copies the whole subtree with its listeners, but no running actions.
  Node(const Node& other);
  Node& operator=(const Node&) = delete;
  virtual ~Node();

  /// A deep copy of the same kind; `clone_of` keeps the static type.
  virtual std::unique_ptr<Node> clone() const { return std::make_unique<Node>(*this); }

  // Identity

  const std::string& name() const { return look_.name; }
  void set_name(std::string name) { look_.name = std::move(name); }
  int tag() const { return look_.tag; }
  void set_tag(int tag) { look_.tag = tag; }
  /// What the node shows, for widgets that show a text or a picture; otherwise empty.
  virtual std::string text() const { return {}; }
  virtual std::string picture() const { return {}; }

  template <class T>
  T& as() {
    if (T* typed = dynamic_cast<T*>(this)) return *typed;
    throw_missing_node(name());
  }

  // Tree

  Node* parent() const { return parent_; }
  /// Back to front. Copy the list before adding or removing children in a loop over it.
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

  /// Adds `node` in front of its siblings of the same or a lower order.
  template <class T>
  T& add(std::unique_ptr<T> node, int order) {
    node->look_.order = order;
    return add(std::move(node));
  }
  template <class T>
  T& add(std::unique_ptr<T> node) {
    T& added = *node;
    adopt(std::move(node));
    return added;
  }
  template <class T, class... Args>
  T& emplace(Args&&... args) {
    return add(std::make_unique<T>(std::forward<Args>(args)...));
  }

  /// Children of a negative order are drawn behind this node.
  int order() const { return look_.order; }
  void set_order(int order);

  /// Leaves the tree and stops the subtree's actions now; the memory goes at the end of the frame.
  void remove();
  void remove_children();
  /// Removes the first child of that name, if there is one.
  void remove_child(std::string_view name);
  /// Takes the node out of its parent alive, actions and all, to be added elsewhere.
  std::unique_ptr<Node> detach();

  /// The node at a path of names joined by "." or "\", one level a name; null when there is none.
  Node* get_child(std::string_view path) const;
  Node* get_child_by_tag(int tag) const;
  /// Like `get_child`, for a node that must be there.
  template <class T = Node>
  T& child(std::string_view path) const {
    if (T* found = dynamic_cast<T*>(get_child(path))) return *found;
    throw_missing_node(name() + "." + std::string(path));
  }

  // Place

  Vec2 position() const { return look_.position; }
  void set_position(Vec2 position) { look_.position = position; }
  void set_x(double x) { look_.position.x = x; }
  void set_y(double y) { look_.position.y = y; }
  Vec2 anchor() const { return look_.anchor; }
  void set_anchor(Vec2 anchor) { look_.anchor = anchor; }
  Size size() const { return look_.size; }
  /// Children follow by their `pin` and `stretch`.
  virtual void set_size(Size size);
  Vec2 scale() const { return look_.scale; }
  void set_scale(Vec2 scale) { look_.scale = scale; }
  void set_scale(double scale) { look_.scale = {scale, scale}; }
  /// In degrees, clockwise.
  double rotation() const { return look_.rotation; }
  void set_rotation(double degrees) { look_.rotation = degrees; }

  /// The point of the parent that the node keeps its distance to when the parent is resized:
  /// (0.5, 0.5) is its centre and (1, 1) its top right corner. Bottom left by default.
  void set_pin(Vec2 fraction) { look_.pin = fraction; }
  Vec2 pin() const { return look_.pin; }
  /// The share of the parent's growth by which the node grows too. None by default.
  void set_stretch(Vec2 fraction) { look_.stretch = fraction; }
  /// How far the parent's resizes have moved the node by its pin, in all: a slide under way
  /// follows that, so that it ends where the resized screen puts its end.
  Vec2 resize_shift() const { return look_.resize_shift; }

  /// The box in the parent's space, scale and rotation included.
  Rect bounding_box() const { return Node::local_transform().apply(box()); }
  Rect screen_box() const { return screen_transform().apply(box()); }
  Vec2 to_screen(Vec2 own_point) const { return screen_transform().apply(own_point); }
  Vec2 from_screen(Vec2 point) const { return screen_transform().inverse().apply(point); }
  /// Where the anchor stands on the screen.
  Vec2 screen_position() const { return to_screen(size().at(anchor())); }

  // Look

  bool visible() const { return look_.visible; }
  void set_visible(bool visible) { look_.visible = visible; }
  /// True when this node and all its ancestors are visible.
  bool visible_in_tree() const;
  /// Tints a picture, or colours a text. It does not reach the children.
  Color color() const { return look_.color; }
  void set_color(Color color) { look_.color = color; }
  /// From 0 to 255.
  double opacity() const { return look_.opacity; }
  void set_opacity(double opacity) { look_.opacity = opacity; }
  /// Whether the children fade with this node. On by default.
  void set_cascade_opacity(bool on) { look_.cascades = on; }
  /// A solid colour behind the node's content; clear by default.
  void set_background(Color color) { look_.background = color; }
  /// Shows the children, and lets them be touched, only inside this node's box.
  void set_clips(bool on) { look_.clips = on; }

  // Time. Whatever runs on a node ends with it.

  Running run(const Action& action);
  Running after(Seconds delay, std::function<void()> callback);
  /// Calls back every `interval` (0: every frame), first after one interval.
  Running every(Seconds interval, std::function<void()> callback);
  /// Like `every`, until `tick` returns true.
  Running poll(Seconds interval, std::function<bool()> tick);
  void stop_actions() { jobs_.clear(); }

  // Touch

  bool touch_enabled() const { return look_.touch_enabled; }
  void set_touch_enabled(bool on) { look_.touch_enabled = on; }
  /// Whether a touch on this node is kept from the nodes beneath. On by default.
  void set_swallows_touches(bool on) { look_.swallows = on; }
  /// Turns touch on and replaces the listener.
  void on_touch(TouchListener listener);
  /// Like `on_touch`, for a touch that ends on the node. Without a handler it only takes touches.
  void on_tap(TapHandler handler);

  /// Adds the subtree's commands; `parent` paints in the parent's space.
  void visit(const Painter& parent);

 protected:
  Rect box() const { return {{}, size()}; }
  virtual Transform local_transform() const;
  /// How far the children are shifted, by scrolling.
  virtual Vec2 children_offset() const { return {}; }
  /// Runs before the node is painted.
  virtual void prepare() {}
  virtual void paint(const Painter&) const {}
  /// Paints in front of the children.
  virtual void paint_over(const Painter&) const {}
  /// Whether a clipping node skips a child whose own box is out of view, subtree and all.
  virtual bool culls_children() const { return false; }
  /// Tells the listener; widgets add their own behaviour.
  virtual void touched(const Touch& touch);

 private:
  template <class>
  friend class Handle;
  friend class TouchRouter;

  /// All that a copy takes over, but for the children.
  struct Look {
    std::string name;
    int tag = -1;
    int order = 0;
    Vec2 position;
    Vec2 anchor{0.5, 0.5};
    Size size;
    Vec2 scale{1, 1};
    double rotation = 0;
    Vec2 pin;
    Vec2 stretch;
    Vec2 resize_shift;
    Color color;
    Color background{0, 0, 0, 0};
    double opacity = 255;
    bool visible = true;
    bool cascades = true;
    bool clips = false;
    bool touch_enabled = false;
    bool swallows = true;
    TouchListener listener;
  };

  void adopt(std::unique_ptr<Node> node);
  void retire();
  Running start(Job job);
  Transform screen_transform() const;

  Look look_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<Timer> jobs_;
  std::shared_ptr<NodeLife> life_ = std::make_shared<NodeLife>(NodeLife{this});
};

/// Gives a widget its `clone`: `class Image : public Cloneable<Image>`.
template <class Derived, class Base = Node>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Node> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

template <class T>
void Handle<T>::remove() const {
  if (*this) life_->node->remove();
}

template <class T>
std::unique_ptr<T> clone_of(const T& node) {
  return std::unique_ptr<T>(static_cast<T*>(node.clone().release()));
}

}  // namespace zerov
