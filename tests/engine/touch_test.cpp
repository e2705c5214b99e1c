// Touch routing, and the scroll views that take a touch over once it is a drag.

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/scroll_view.h"
#include "engine/stage_fixture.h"

namespace zerov::testing {
namespace {

using Phase = Touch::Phase;

// Boxes write "name:phase" into one shared list, so its order is the order in which the nodes were
// told.
class TouchTest : public StageTest {
 protected:
  /// A touchable box that writes what it is told into `events`.
  Node& box(Node& parent, std::string name, Rect where, int order = 0) {
    auto node = std::make_unique<Node>(where.size);
    node->set_anchor({0, 0});
    node->set_position(where.origin);
    // The listener takes its own copy of the name here, before the line below moves the string
    // away.
    node->on_touch([this, name](Node&, const Touch& touch) {
      events.push_back(name + ":" + kPhaseNames[static_cast<int>(touch.phase)]);
    });
    node->set_name(std::move(name));
    return parent.add(std::move(node), order);
  }

  // Indexed by the number of the phase, so the names must stand in the order of Touch::Phase.
  static constexpr const char* kPhaseNames[] = {"began", "moved", "ended", "cancelled"};
  std::vector<std::string> events;
};

TEST_F(TouchTest, TopMostFirstAndOnlySwallowingStopsIt) {
  struct Case {
    bool front_swallows;
    std::vector<std::string> began;
  };
  for (const Case& c :
       {Case{true, {"child:began"}},
        Case{false, {"child:began", "front:began", "behind:began", "back:began"}}}) {
    // The press at 60, 60 lies in all four boxes: back covers 0 to 100, front 50 to 150, and the
    // two small ones, placed inside front, 50 to 70.
    Node& back = box(scene(), "back", {{0, 0}, {100, 100}});
    Node& front = box(scene(), "front", {{50, 50}, {100, 100}});
    Node& child = box(front, "child", {{0, 0}, {20, 20}});
    // Its negative order also puts it after its parent when the touch is handed down, so front
    // hears of the press first.
    Node& behind = box(front, "behind", {{0, 0}, {20, 20}}, -1);  // drawn behind its parent
    // When they swallow, the child on top takes the press and the other three hear nothing; when
    // they do not, it passes through down to back.
    for (Node* node : {&child, &behind}) node->set_swallows_touches(c.front_swallows);
    front.set_swallows_touches(c.front_swallows);
    events.clear();
    press({60, 60});
    EXPECT_EQ(events, c.began);
    release({60, 60});
    back.remove();
    // Takes both small boxes along, so the next round builds on an empty scene.
    front.remove();
  }
}

TEST_F(TouchTest, LiftedOffTheNodeIsCancelledAndOnItEnded) {
  Node& node = box(scene(), "node", {{0, 0}, {100, 100}});
  struct Case {
    Vec2 lifted;
    const char* last;
  };
  for (const Case& c : {Case{{90, 90}, "node:ended"}, Case{{150, 50}, "node:cancelled"}}) {
    events.clear();
    press({50, 50});
    // A single step, so exactly one "moved" stands between the first event and the last.
    move({50, 50}, c.lifted, 1);
    release(c.lifted);
    EXPECT_EQ(events, (std::vector<std::string>{"node:began", "node:moved", c.last}));
  }
  // Hidden before it is lifted, it is not tapped either.
  events.clear();
  press({50, 50});
  node.set_visible(false);
  // The finger is still inside the box, so the hiding alone turns the end into a cancel.
  release({50, 50});
  EXPECT_EQ(events.back(), "node:cancelled");
}

TEST_F(TouchTest, DisabledButtonCoversButTellsNobody) {
  Node& under = box(scene(), "under", {{0, 0}, {200, 200}});
  Button& button = place(std::make_unique<Button>("res/box.png"), {0, 0});
  int taps = 0;
  button.on_tap([&](Node&) { ++taps; });
  button.set_enabled(false);
  // The button lies wholly over the box, which would record the touch if the disabled button let
  // it through.
  tap(button);
  EXPECT_EQ(taps, 0);
  EXPECT_TRUE(events.empty());
  button.set_enabled(true);
  tap(button);
  EXPECT_EQ(taps, 1);
  (void)under;
}

/// A list 300 high, of twenty rows 50 high that count their taps.
class ListTest : public TouchTest {
 protected:
  // Rows 0 to 5 fill the 300 units at the start; the other fourteen lie below, clipped away.
  static constexpr Rect kList{{100, 100}, {200, 300}};
  static constexpr double kRow = 50;
  static constexpr int kRows = 20;
  // The largest offset: 20 * 50 - 300 = 700.
  static constexpr double kEnd = kRows * kRow - 300;

  ListTest() {
    list.set_size(kList.size);
    for (int i = 0; i < kRows; ++i) {
      list.emplace<Button>("res/box.png").on_tap([this, i](Node&) { taps.push_back(i); });
    }
    list.on_scroll([this](ScrollView& view) { most_pull = std::max(most_pull, view.pull()); });
    frame();
  }
  /// A point on the list, `down` units below its top edge.
  static Vec2 at(double down) { return {kList.centre().x, kList.top() - down}; }

  ListView& list = place(std::make_unique<ListView>(), kList.origin);
  std::vector<int> taps;
  // Starts far below any real pull, so the first report replaces it, even one of 0.
  double most_pull = -1e9;
};

// 75 below the top edge lies in row 1, which spans 50 to 100. Row 6 would span 300 to 350, but the
// list ends at 300.
TEST_F(ListTest, TapReachesTheRowOnlyInsideTheList) {
  tap(at(75));
  tap(at(325));  // where the seventh row lies, clipped away
  EXPECT_EQ(taps, std::vector<int>{1});
}

TEST_F(ListTest, DragCancelsTheRowsTapAndScrollsWithTheFinger) {
  Node& row = list.item(0);
  press(at(25));
  frame();
  // The finger goes from 25 below the top edge to 35 above it: a drag goes on outside the list,
  // and the 60 units count in full.
  move(at(25), at(25 - 60));
  release(at(25 - 60));
  EXPECT_TRUE(taps.empty());
  EXPECT_NEAR(list.offset(), 60, 1e-9);
  // Row 0 began flush with the top edge, so its top now stands the scrolled 60 above it.
  EXPECT_NEAR(row.screen_box().top(), kList.top() + 60, 1e-9);
}

TEST_F(ListTest, WheelScrollsWithinTheEnds) {
  stage.touch().wheel(at(100), -2);
  EXPECT_GT(list.offset(), 0);
  const double down = list.offset();
  stage.touch().wheel(at(100), 1);
  // Notches add up evenly: two down and one back leave half the way.
  EXPECT_NEAR(list.offset(), down / 2, 1e-9);
  // Far more notches than the way back needs; the list must settle at its start and not beyond it.
  stage.touch().wheel(at(100), 100);
  wait(1);
  EXPECT_EQ(list.offset(), 0);
  stage.touch().wheel({10, 10}, -1);  // not over the list
  EXPECT_EQ(list.offset(), 0);
}

TEST_F(ListTest, FlingCoastsToAStopWithinTheEnds) {
  press(at(250));
  // A hundred units in two frames, so the finger is still fast when it lifts.
  move(at(250), at(150), 2);
  release(at(150));
  const double let_go_at = list.offset();
  wait(0.2);
  EXPECT_GT(list.offset(), let_go_at + 10) << "it coasts on";
  wait(3);
  const double rest = list.offset();
  wait(1);
  // Compared exactly: after three seconds the list must stand still, not creep on.
  EXPECT_EQ(list.offset(), rest);
  EXPECT_LE(rest, kEnd);
}

TEST_F(ListTest, PullPastTheEndIsReportedAndSpringsBack) {
  list.jump_to_end();
  EXPECT_EQ(list.pull(), 0);
  press(at(250));
  move(at(250), at(150));
  EXPECT_GT(list.pull(), 20);
  EXPECT_LT(list.pull(), 100) << "the content follows the finger only in part";
  release(at(150));
  // The listener had to hear of the pull while it lasted, as the view itself has none left after
  // springing back.
  EXPECT_GT(most_pull, 20);
  wait(1);
  EXPECT_EQ(list.pull(), 0);
  EXPECT_EQ(list.offset(), kEnd);
}

TEST_F(ListTest, ScrollBarShowsOnlyWhileThereIsMoreToSee) {
  // Counts the solids less than 10 wide, which is how a scroll bar is told from other filled
  // boxes.
  const auto bars = [&] {
    int count = 0;
    for (const DrawCommand& command : stage.finish_frame()) {
      const Rect box = command.transform.apply(Rect{{}, command.size});
      count += std::holds_alternative<Solid>(command.what) && box.size.width < 10;
    }
    return count;
  };
  EXPECT_EQ(bars(), 1);
  while (list.item_count() > 4) list.item(0).remove();
  // Four rows take 200 of the 300 units, so nothing is left to scroll to.
  EXPECT_EQ(bars(), 0);
}

}  // namespace
}  // namespace zerov::testing
