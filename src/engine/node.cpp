/*
 * Keeps the scene tree: ownership, layout on resize, drawing, running jobs and touch listeners.
 * Each node holds its children sorted by order, and both insertion and drawing rely on that.
 * Drawing hands a painter down the tree, narrowed by each node's transform, opacity and clip.
 * Removal first retires the subtree, which stops its jobs and turns its handles false, and then
 * passes the memory to the stage to free later, so a node can be removed from within its own
 * callback.
 */
#include "engine/node.h"

#include <algorithm>
#include <stdexcept>

#include "engine/painter.h"
#include "engine/stage.h"

namespace zerov {

void throw_missing_node(std::string_view what) {
  throw std::runtime_error("no node of the expected kind: " + std::string(what));
}

// The copy has no parent and gets a `life_` of its own, so handles to the original do not refer to
// it.
Node::Node(const Node& other) : look_(other.look_) {
  for (const auto& child : other.children_) adopt(child->clone());
}

// Handles may outlive the node through the shared `life_`; the null makes their use throw instead
// of reaching freed memory.
Node::~Node() { *life_ = {nullptr, true}; }

// Tree

void Node::adopt(std::unique_ptr<Node> node) {
  node->parent_ = this;
  if (life_->removed) node->retire();
  // Goes after siblings of equal order: among orders -1, 0, 0, 2 a new 0 lands at index 3.
  const auto place = std::ranges::upper_bound(children_, node->order(), {}, &Node::order);
  children_.insert(place, std::move(node));
}

void Node::set_order(int order) {
  look_.order = order;
  // Setting the order again, even to the same value, brings the node in front of its equals.
  if (Node* parent = parent_) parent->adopt(detach());
}

std::unique_ptr<Node> Node::detach() {
  if (!parent_) return nullptr;
  auto& siblings = std::exchange(parent_, nullptr)->children_;
  // From the back, because `remove_children` goes that way.
  const auto place = std::find_if(siblings.rbegin(), siblings.rend(),
                                  [this](const auto& sibling) { return sibling.get() == this; });
  std::unique_ptr<Node> self = std::move(*place);
  // A reverse iterator's base lies one past its element, hence the step: for the child at index 2,
  // `place.base()` is index 3 and this is index 2.
  siblings.erase(std::next(place).base());
  return self;
}

void Node::retire() {
  life_->removed = true;
  stop_actions();
  for (const auto& child : children_) child->retire();
}

void Node::remove() {
  retire();
  if (parent_) stage().free_later(detach());
}

void Node::remove_children() {
  while (!children_.empty()) children_.back()->remove();
}

void Node::remove_child(std::string_view name) {
  if (Node* found = get_child(name)) found->remove();
}

Node* Node::get_child(std::string_view path) const {
  // For "a.b\c" this looks up "a" and hands "b\c" to that child. Just the first child of a name is
  // followed, and an empty name finds nothing.
  const std::size_t cut = path.find_first_of(".\\");
  const std::string_view first = path.substr(0, cut);
  const auto found = std::ranges::find(children_, first, &Node::name);
  if (first.empty() || found == children_.end()) return nullptr;
  return cut == std::string_view::npos ? found->get() : (*found)->get_child(path.substr(cut + 1));
}

Node* Node::get_child_by_tag(int tag) const {
  const auto found = std::ranges::find(children_, tag, &Node::tag);
  return found == children_.end() ? nullptr : found->get();
}

// Place and look

void Node::set_size(Size size) {
  const Size growth{size.width - look_.size.width, size.height - look_.size.height};
  look_.size = size;
  for (const auto& child : children_) {
    // With a pin of (0.5, 0.5), a parent that widens from 100 to 140 moves the child by 20.
    const Vec2 shift = growth.at(child->look_.pin);
    child->set_position(child->position() + shift);
    child->look_.resize_shift = child->look_.resize_shift + shift;
    const Vec2 extra = growth.at(child->look_.stretch);
    if (extra == Vec2{}) continue;
    child->set_size({child->size().width + extra.x, child->size().height + extra.y});
  }
}

Transform Node::local_transform() const {
  Transform placed = Transform::translation(position());
  if (rotation() != 0) placed = placed * Transform::rotation(rotation());
  // Applied from right to left: the anchor goes to the origin, then come scale, rotation and
  // position.
  return placed * Transform::scaling(scale()) * Transform::translation(size().at(anchor()) * -1);
}

Transform Node::screen_transform() const {
  if (!parent_) return local_transform();
  // Must apply the same children's offset as `visit`, or touches would miss what is drawn.
  return parent_->screen_transform() * Transform::translation(parent_->children_offset()) *
         local_transform();
}

bool Node::visible_in_tree() const { return visible() && (!parent_ || parent_->visible_in_tree()); }

void Node::visit(const Painter& parent) {
  if (!visible()) return;
  prepare();
  Painter own = parent.moved(local_transform());
  own.opacity *= std::clamp(opacity() / 255, 0.0, 1.0);

  // Clipped before the children's offset is applied, so the window stays still while its content
  // scrolls.
  Painter inner = look_.clips ? own.clipped(box()) : own;
  inner = inner.moved(Transform::translation(children_offset()));
  if (!look_.cascades) inner.opacity = parent.opacity;
  const auto visit_child = [&](const std::unique_ptr<Node>& child) {
    if (!culls_children() || inner.shows(child->bounding_box())) child->visit(inner);
  };

  // Splits the sorted children at the first order of 0 or more; the background and the node's own
  // content go between the two groups.
  const auto front = std::ranges::lower_bound(children_, 0, {}, &Node::order);
  std::for_each(children_.begin(), front, visit_child);
  own.fill(box(), look_.background);
  paint(own);
  std::for_each(front, children_.end(), visit_child);
  paint_over(own);
}

// Time

Running Node::start(Job job) {
  if (life_->removed) return {};
  // Finished jobs are dropped here, when the next one starts.
  std::erase_if(jobs_, [](const Timer& running) { return !running; });
  const Running running = stage().scheduler().start(std::move(job));
  jobs_.emplace_back(running);
  return running;
}

Running Node::run(const Action& action) {
  // The action itself starts at once, in the capture; its job ends when a step returns a value.
  return start({[step = action.start(*this)](Seconds elapsed, Job& job) {
    return step(elapsed, job).has_value();
  }});
}

Running Node::after(Seconds delay, std::function<void()> callback) {
  return run(act::sequence({act::delay(delay), act::call(std::move(callback))}));
}

Running Node::every(Seconds interval, std::function<void()> callback) {
  return poll(interval, [callback = std::move(callback)] {
    callback();
    return false;
  });
}

Running Node::poll(Seconds interval, std::function<bool()> tick) {
  return start(polling_job(interval, std::move(tick)));
}

// Touch

void Node::on_touch(TouchListener listener) {
  look_.touch_enabled = true;
  look_.listener = std::move(listener);
}

void Node::on_tap(TapHandler handler) {
  on_touch([handler = std::move(handler)](Node& node, const Touch& touch) {
    if (handler && touch.phase == Touch::Phase::Ended) handler(node);
  });
}

void Node::touched(const Touch& touch) {
  // A copy, because the listener may replace itself.
  if (const TouchListener listener = look_.listener) listener(*this, touch);
}

}  // namespace zerov
