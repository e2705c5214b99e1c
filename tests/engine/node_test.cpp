// The tree and its lifetimes: what a handler may do to the nodes around it, and what survives.

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/scroll_view.h"
#include "engine/skeleton.h"
#include "engine/stage_fixture.h"
#include "engine/text_field.h"

namespace zerov::testing {
namespace {

using NodeTest = StageTest;

// Runs twice, since the handler may take away its own button or the panel that owns it. Either way
// the tap must finish without touching freed memory.
TEST_F(NodeTest, TapHandlerMayRemoveItsButtonOrTheButtonsParent) {
  for (const bool whole_panel : {false, true}) {
    SCOPED_TRACE(whole_panel ? "the panel" : "the button");
    Node& panel = place(std::make_unique<Node>(Size{400, 300}), {100, 100});
    Button& button = panel.emplace<Button>("res/box.png");
    // Handles are taken beside the plain references because they turn false as soon as their node
    // leaves the tree, while the references stay usable until the frame ends.
    const Handle<> panel_handle = panel;
    const Handle<Button> button_handle = button;
    int taps = 0;
    button.on_tap([&](Node& tapped) {
      ++taps;
      (whole_panel ? panel_handle : Handle<>(tapped)).remove();
      // Still usable until the end of the frame, though gone from the tree.
      tapped.set_opacity(10);
    });
    frame();
    tap(button);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(button_handle);
    // Removing the button alone leaves the panel in place, so its handle must still hold; in the
    // second round the panel itself has gone.
    EXPECT_EQ(bool(panel_handle), !whole_panel);
    EXPECT_EQ(button_handle.get(), nullptr);
    frame();  // frees it; ASan sees any use after this
    EXPECT_TRUE(panel_handle || scene().children().empty());
    // Clears the panel that the first round left, so the next starts on an empty scene. In the
    // second round the handle is already empty and the call has nothing to remove.
    panel_handle.remove();
    frame();
  }
}

// Removing a parent must silence its child within the same frame, without waiting for the child to
// be freed.
TEST_F(NodeTest, RemovedNodeStopsItsSubtreesActionsAtOnce) {
  Node& parent = place(std::make_unique<Node>(Size{10, 10}), {});
  Node& child = parent.emplace<Node>();
  int ticks = 0;
  (void)child.every(0, [&] { ++ticks; });
  // The move takes a second and one frame is a fortieth of that, so it is certainly still running
  // when the parent goes.
  const Running moving = child.run(act::move_by(1, {100, 0}));
  frame();
  EXPECT_EQ(ticks, 1);
  parent.remove();
  EXPECT_FALSE(moving);
  // Asked before the next frame, because that frame frees the child and the reference dies with
  // it.
  EXPECT_FALSE(child.run(act::delay(1))) << "a removed node starts nothing";
  frame();
  EXPECT_EQ(ticks, 1);
}

// The removal stands in the middle of the sequence: the step before it runs, while the call and
// the move after it must not.
TEST_F(NodeTest, SequenceThatRemovesItsNodeRunsNoFurtherStep) {
  Node& node = place(std::make_unique<Node>(), {});
  const Handle<> handle = node;
  std::vector<std::string> steps;
  (void)node.run(
      act::sequence({act::call([&] { steps.push_back("before"); }), act::remove(),
                     act::call([&] { steps.push_back("after"); }), act::move_by(1, {10, 10})}));
  wait(1);
  EXPECT_EQ(steps, std::vector<std::string>{"before"});
  EXPECT_FALSE(handle);
}

// The child's own alpha is 255, so under a parent at 64 it is drawn at 64 when opacity cascades
// and stays at 255 when it does not.
TEST_F(NodeTest, OpacityCascadesToChildrenUnlessTurnedOff) {
  struct Case {
    bool cascades;
    std::uint8_t child_alpha;
  };
  for (const Case& c : {Case{true, 64}, Case{false, 255}}) {
    Node& parent = place(std::make_unique<Node>(Size{10, 10}), {});
    parent.set_opacity(64);
    parent.set_cascade_opacity(c.cascades);
    // The background gives the parent a draw command of its own, which comes first; the image
    // follows as the second.
    parent.set_background(kBlack);
    parent.emplace<Image>("a.png");
    const DrawList& drawn = stage.finish_frame();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].color.a, 64) << "the parent's own look";
    EXPECT_EQ(drawn[1].color.a, c.child_alpha);
    // Out of the tree at once, so the next round again counts two commands.
    parent.remove();
  }
}

// With the pivot in the middle, the box starts half its size before the position: 200 - 50 = 150
// and 100 - 25 = 75. At twice the size it starts at 200 - 100 = 100 and 100 - 50 = 50.
TEST_F(NodeTest, OriginIsBottomLeftAndAnchorIsThePivot) {
  Node& node = place(std::make_unique<Node>(Size{100, 50}), {});
  node.set_anchor({0.5, 0.5});
  node.set_position({200, 100});
  EXPECT_EQ(node.screen_box(), (Rect{{150, 75}, {100, 50}}));
  node.set_scale(2);
  EXPECT_EQ(node.screen_box(), (Rect{{100, 50}, {200, 100}}));
  node.set_scale(1);
  node.set_rotation(90);  // clockwise: the top edge turns to the right
  // The point lies 25 above the pivot in the node's own units; a quarter turn clockwise puts it 25
  // to the right, at 200 + 25 = 225 and level with the pivot at 100.
  const Vec2 top_middle = node.to_screen({50, 50});
  EXPECT_NEAR(top_middle.x, 225, 1e-9);
  EXPECT_NEAR(top_middle.y, 100, 1e-9);
}

TEST_F(NodeTest, CloneKeepsChildrenAndListenersButNoRunningActions) {
  Node& original = place(std::make_unique<Node>(Size{100, 100}), {});
  original.set_name("panel");
  Button& button = original.emplace<Button>("res/box.png");
  button.set_name("ok");
  int taps = 0;
  button.on_tap([&](Node&) { ++taps; });
  (void)original.run(act::move_by(1, {500, 0}));

  // Cloned while the original's move is under way: after a second the original has gone its 500
  // and the copy still stands where it was placed.
  Node& copy = place(original.clone(), {0, 300});
  wait(1);
  EXPECT_EQ(original.position().x, 500);
  EXPECT_EQ(copy.position(), (Vec2{0, 300}));
  tap(copy.child("ok"));
  // The copied listener holds the same reference to the counter, so a tap on the copy's button is
  // counted here.
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(&copy.child("ok"), copy.get_child("ok"));
  EXPECT_NE(&copy.child("ok"), &button);
}

// Widgets that keep a handle to their own running job must not share it with a copy.
TEST_F(NodeTest, CloneOfAMovingWidgetLeavesTheOriginalMoving) {
  auto& view = place(std::make_unique<ScrollView>(), {});
  view.set_size({100, 100});
  view.set_content_length(1000);
  // 900 is as far as the view can go: 1000 of content less the 100 that the box shows.
  view.scroll_to(900, 1);
  auto& copy = place(clone_of(view), {200, 0});
  copy.jump_to(0);  // stops the copy's own glide, of which it has none
  wait(1);
  EXPECT_EQ(view.offset(), 900);

  auto& skeleton = place(std::make_unique<Skeleton>(), {});
  Node& bone = skeleton.emplace<Node>();
  bone.set_name("arm");
  // The arm goes from 0 to 100 in one second, so its x is 100 times the seconds played: 50 when
  // the twin is made and 75 a quarter of a second later. Had the twin's play stopped the original,
  // it would rest at 50.
  skeleton.add_movement("wave", {1, {{"arm", 0, {{0, {}}, {1, {.move = {100, 0}}}}}}});
  skeleton.play("wave", {.loop = true});
  wait(0.5);
  auto& twin = place(clone_of(skeleton), {});
  twin.play("wave", {});
  wait(0.25);
  EXPECT_NEAR(bone.position().x, 75, 1e-6) << "the original plays on undisturbed";
}

// Children lie in rising order, and those with the same order keep the sequence in which they were
// added: -1 comes first and the second of the two fives last.
TEST_F(NodeTest, ChildrenAreOrderedAndFoundByPathAndTag) {
  Node& root = place(std::make_unique<Node>(), {});
  Node& back = root.add(std::make_unique<Node>(), 5);
  Node& front = root.add(std::make_unique<Node>(), 5);
  Node& behind = root.add(std::make_unique<Node>(), -1);
  back.set_name("a");
  front.set_name("b");
  front.set_tag(7);
  front.emplace<Node>().set_name("c");
  EXPECT_EQ(root.children().front().get(), &behind);
  EXPECT_EQ(root.children().back().get(), &front);
  // A dot and a backslash separate the steps of a path alike. A step that finds no child gives
  // null, as "a.c" does below.
  EXPECT_EQ(root.get_child("b.c"), root.get_child("b\\c"));
  EXPECT_NE(root.get_child("b.c"), nullptr);
  EXPECT_EQ(root.get_child("a.c"), nullptr);
  EXPECT_EQ(root.get_child_by_tag(7), &front);
  // A new order moves the child among its siblings at once: 9 passes the 5 of the other.
  back.set_order(9);
  EXPECT_EQ(root.children().back().get(), &back);
}

TEST_F(NodeTest, DestructorMayRemoveOtherNodes) {
  // A screen that tidies up in its destructor, as modules do.
  struct Tidy : Node {
    // A handle, not a reference, since the other node may have gone before this destructor runs.
    Handle<> other;
    ~Tidy() override { other.remove(); }
  };
  // Freed at the end of the frame, it removes a node elsewhere in the tree.
  auto& removed = place(std::make_unique<Tidy>(), {});
  const Handle<> elsewhere = place(std::make_unique<Node>(), {});
  removed.other = elsewhere;
  removed.remove();
  frame();
  EXPECT_FALSE(elsewhere);
}

}  // namespace
}  // namespace zerov::testing
