/*
 * Tests how panels, backdrops, dialogs and toasts share the current scene. Probe panels write
 * their hide and tear-down calls to one journal, so a test can compare the order of calls, while
 * other tests look at the scene's show list and child nodes. Objects fetched with the<>() are
 * reached by a shared reference, and Scene::create() puts a new scene in place under them. Time
 * passes through client.wait(), so the waits in a test add up.
 */
#include "core/scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/null_bk.h"
#include "core/panel.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_common.h"
#include "core/ui_show_string.h"
#include "core/util.h"
#include "engine/label.h"
#include "support/test_app.h"

namespace zerov {
namespace {

/// A panel of no layout that records what was asked of it.
class Probe : public Panel {
 public:
  Probe(std::string name, Hiding hiding, std::vector<std::string>& journal)
      : Panel({.ui_name = std::move(name), .hiding = hiding}), journal_(journal) {}

  void show() { open(); }
  // Records the call before the base class acts, so anything the base hide() sets off is written
  // after it.
  void hide() override {
    journal_.push_back("hide " + ui_name());
    Panel::hide();
  }
  void remove_fun() override { journal_.push_back("remove " + ui_name()); }

 private:
  // Refers to the fixture's journal, which must outlive the probe.
  std::vector<std::string>& journal_;
};

class SceneTest : public ::testing::Test {
 protected:
  // The start shows the login screen: these cases begin on a scene of their own.
  SceneTest() { Scene::create(); }

  // The order of these members matters: the app must be up before the panels are made, and the
  // journal must exist before the probes that refer to it.
  testing::TestApp client;
  std::vector<std::string> journal;
  Probe a{"A", Panel::Hiding::WithModule, journal};
  Probe b{"B", Panel::Hiding::WithModule, journal};
  // The only probe that is hidden ByPanel. The tear-down test depends on this difference.
  Probe c{"C", Panel::Hiding::ByPanel, journal};
  Probe d{"D", Panel::Hiding::WithModule, journal};

  void back() { client.driver().run("back"); }
};

TEST_F(SceneTest, BackKeyActsOnTheNewestShownPanel) {
  a.show();
  b.show();
  c.show();
  // Takes a panel out of the middle, leaving A, C, D. The back key must then skip B and go D, C,
  // A.
  b.hide();
  d.show();
  journal.clear();
  back();
  back();
  back();
  EXPECT_EQ(journal, (std::vector<std::string>{"hide D", "hide C", "hide A"}));
  EXPECT_TRUE(MainScene().show_list().empty());
  back();  // nothing left: nothing happens
}

TEST_F(SceneTest, PanelLayerCoversTheScreen) {
  EXPECT_EQ(MainScene().panel_layer().screen_box(), (Rect{{0, 0}, {1280, 720}}));
}

TEST_F(SceneTest, TearDownsRunOnlyForPanelsStillListed) {
  // A is hidden with its module, so showing and hiding it three times leaves no tear-down behind.
  // C keeps its one after hide(), and the new scene runs it.
  for (int round = 0; round < 3; ++round) {
    a.show();
    a.hide();
  }
  c.show();
  c.hide();
  journal.clear();
  Scene::create();
  EXPECT_EQ(journal, (std::vector<std::string>{"remove C"}));
}

TEST_F(SceneTest, ShowAfterASceneChangeBuildsAFreshPanel) {
  a.show();
  Node* old_panel = MainScene().isChild("A");
  Scene::create();
  client.wait(0.05);
  // hide() was not called: the panel counts as down because its scene is gone. If it still counted
  // as up, the next show() would build nothing.
  EXPECT_FALSE(a.is_up());
  a.show();
  EXPECT_TRUE(a.is_up());
  EXPECT_NE(MainScene().isChild("A"), nullptr);
  (void)old_panel;
}

// A panel made invisible by one over it was not found: its module built a second one, and a
// reply for it went nowhere.
TEST_F(SceneTest, AnInvisiblePanelIsStillUp) {
  a.show();
  Node* panel = MainScene().isChild("A");
  ASSERT_NE(panel, nullptr);
  // Being up depends on the node being in the scene, not on its being visible.
  panel->set_visible(false);
  EXPECT_EQ(MainScene().isChild("A"), panel);
  EXPECT_TRUE(a.is_up());
  a.show();
  EXPECT_EQ(MainScene().show_list().size(), 1u) << "no second panel";
  a.hide();
  EXPECT_FALSE(a.is_up());
}

TEST_F(SceneTest, BackdropsLeaveInAnyOrderTakingOnlyTheirOwnEntry) {
  auto& backdrops = the<null_bk>();
  Node& first = backdrops.show();
  Node& second = backdrops.show({}, 1, 128);
  // The names must differ because the show list is compared by name, and equal ones would not tell
  // the two entries apart.
  EXPECT_NE(first.name(), second.name());
  a.show();
  // The list is first, second, A. Hiding the oldest must remove its own entry and not the newest,
  // which leaves second at index 0.
  backdrops.hide(&first);
  ASSERT_EQ(MainScene().show_list().size(), 2u);
  EXPECT_EQ(MainScene().show_list()[0].name, second.name());
  backdrops.hide(&second);
  ASSERT_EQ(MainScene().show_list().size(), 1u);
  EXPECT_EQ(MainScene().show_list()[0].name, "A");
}

TEST_F(SceneTest, TapOnABackdropRunsItsFunctionOnlyWhenReleasedOnIt) {
  int taps = 0;
  Node& backdrop = the<null_bk>().show([&] { ++taps; });
  // Gives the node a fixed name by which the driver can find it.
  backdrop.set_name("tapped_backdrop");
  client.tap("tapped_backdrop");
  EXPECT_EQ(taps, 1);
  // The press lands on the backdrop, but moving 2000 to the right on a screen 1280 wide puts the
  // release outside it, so the count stays at 1.
  client.driver().run("drag tapped_backdrop 2000 0");
  EXPECT_EQ(taps, 1);
}

TEST(ScreenHelpers, MoveCenterPlacesTheBoundingBoxInTheMiddle) {
  testing::TestApp client;
  Node node(Size{400, 200});
  node.set_anchor({0, 0});
  moveCenter(&node);
  // With the anchor at the corner, the position is the corner of the box: (1280 - 400) / 2 = 440
  // and (720 - 200) / 2 = 260.
  EXPECT_EQ(node.position(), Vec2(440, 260));
}

class DialogTest : public SceneTest {
 protected:
  UICommon& dialog = the<UICommon>();
  int first = 0;
  int second = 0;

  // The first function belongs to btn_look and the second to btn_shop. Both change members of the
  // fixture, so they stay valid after ask() has returned.
  void ask(std::string message) {
    dialog.show(
        std::move(message), "No", "Yes", [&] { ++first; }, [&] { ++second; });
  }
  std::string message() { return client.at("UICommon.back.Label_2").text(); }
};

TEST_F(DialogTest, ASecondConfirmWhileOneIsUpIsDropped) {
  ask("first");
  ask("second");
  client.wait(0.1);
  EXPECT_EQ(message(), "first");
  client.tap("UICommon.back.btn_shop");
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(dialog.is_up());
  EXPECT_TRUE(MainScene().show_list().empty()) << "the backdrop's entry went with the dialog";
}

// Only the top entry reacts to the key: the panel under the confirm stays up.
TEST_F(DialogTest, BackKeyClosesTheConfirmWithoutEitherFunction) {
  a.show();
  ask("leave?");
  back();
  EXPECT_FALSE(dialog.is_up());
  EXPECT_EQ(first + second, 0);
  EXPECT_TRUE(a.is_up());
}

TEST_F(DialogTest, AButtonMayChainAnotherConfirm) {
  // The dialog must be down before its function runs. Otherwise the confirm asked for inside it
  // would be dropped as a second one.
  dialog.show("one", {}, {}, [&] { ask("two"); }, {});
  client.tap("UICommon.back.btn_look");
  client.wait(0.1);
  ASSERT_TRUE(dialog.is_up());
  EXPECT_EQ(message(), "two");
}

TEST_F(DialogTest, OneButtonNoticeRunsItsFunctionHoweverItCloses) {
  int closed = 0;
  the<UICommon1>().show("lost", "OK", [&] { ++closed; });
  // Unlike the confirm with two buttons, the notice runs its function on the back key too, so the
  // caller always learns that it was closed.
  back();
  EXPECT_EQ(closed, 1);
  the<UICommon1>().show("lost", "OK", [&] { ++closed; });
  client.tap("UICommon1.back.btn_shop");
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(MainScene().show_list().empty());
}

TEST_F(SceneTest, ToastsReplaceTheirOwnKindAndRemoveThemselves) {
  auto& toasts = the<UIShowString>();
  toasts.show_only("one");
  toasts.show_only("two");
  toasts.show("top");
  client.wait(0.1);
  int toasts_up = 0;
  // Adds 1 for each match. A lookup by name would not show that two toasts are up.
  for (const auto& child : MainScene().children()) toasts_up += child->name() == "show_only";
  EXPECT_EQ(toasts_up, 1);
  EXPECT_EQ(client.at("show_only").children().back()->text(), "two");
  // The clock stands at 2.6 s after this wait, just before the 2.7 s of show_only. The next waits
  // take it to 2.8 s and 4.3 s, just past the end of each toast.
  client.wait(2.5);
  EXPECT_NE(client.find("show_only"), nullptr);
  client.wait(0.2);
  EXPECT_EQ(client.find("show_only"), nullptr) << "2.7 s in all";
  EXPECT_NE(client.find("tips"), nullptr) << "4.2 s in all";
  client.wait(1.5);
  EXPECT_EQ(client.find("tips"), nullptr);
}

// The chip shower once stood in front of the toasts, and of a banner shown before it.
TEST_F(SceneTest, ToastsAndBannersStandInFrontOfTheChipShower) {
  auto& toasts = the<UIShowString>();
  toasts.show_game_tip("before");
  toasts.show("before");
  // Comes between the toasts on purpose: those already up must stay in front of it, so the shower
  // cannot simply be added as the last child.
  BonusAnimalScene(25000);
  toasts.show_only("after");
  const auto& children = MainScene().children();
  // Gives the index among the children, where a later one stands in front. A missing name gives
  // the number of children, which would pass as in front, so the loop also checks for that.
  const auto place = [&](std::string_view name) {
    return std::ranges::find(children, name, [](const auto& child) { return child->name(); }) -
           children.begin();
  };
  // The shower's node has no name, so it is found as the first child with an empty one.
  const auto shower =
      std::ranges::find_if(children, [](const auto& child) { return child->name().empty(); }) -
      children.begin();
  ASSERT_LT(shower, std::ssize(children));
  EXPECT_GT(shower, place("panel_layer"));
  for (const char* over : {"game_tips", "tips", "show_only"}) {
    EXPECT_LT(place(over), std::ssize(children)) << over;
    EXPECT_GT(place(over), shower) << over;
  }
}

TEST_F(SceneTest, GameTipSlidesInFromBehindTheTopEdge) {
  the<UIShowString>().show_game_tip("Blinds up");
  client.wait(0.05);
  Node* tip = client.find("game_tips");
  ASSERT_NE(tip, nullptr);
  client.wait(0.6);
  // After 0.65 s the slide is over and the tip's top edge lies on the screen's, within half a
  // unit.
  EXPECT_NEAR(tip->screen_box().top(), screenSize().height, 0.5);
  client.wait(3.1);
  EXPECT_EQ(client.find("game_tips"), nullptr);
}

TEST_F(SceneTest, TextsOfAnyLengthStayOnTheScreenAndInTheirBanner) {
  // Names and replies from a server may be of any length, and hold line breaks.
  std::string flood;
  while (flood.size() < 8000) flood += "Wolfgang Amadeus\n";
  auto& toasts = the<UIShowString>();
  toasts.show(flood);
  toasts.show_only(std::string(8000, 'W'));
  // The name is cut before it goes into the sentence. Cutting the finished sentence would lose its
  // end, which is checked below.
  toasts.show_game_tip(format_text(Text::PlayerSatDown, banner_name(flood)));
  // The banner starts behind the top edge, so its box is measured only after it has slid in.
  client.wait(0.6);
  const Rect screen{{0, 0}, screenSize()};
  for (const char* name : {"tips", "show_only", "game_tips"}) {
    const Rect box = client.at(name).children().back()->screen_box();
    EXPECT_GE(box.origin.x, screen.origin.x) << name;
    EXPECT_LE(box.right(), screen.right()) << name;
    EXPECT_GE(box.origin.y, screen.origin.y) << name;
    EXPECT_LE(box.top(), screen.top()) << name;
  }
  const Node& banner = client.at("game_tips");
  const Rect text = banner.children().back()->screen_box();
  EXPECT_GT(text.origin.x, banner.screen_box().origin.x);
  EXPECT_LT(text.right(), banner.screen_box().right());
  EXPECT_TRUE(banner.children().back()->text().ends_with(".. sat down."))
      << "the sentence after the name is whole";

  // A name cut for a row, in proportion, also when it is longer than a line is measured.
  for (const std::size_t length : {std::size_t{40}, std::size_t{8000}}) {
    // Made anew in each round, because getOmitText() changes the label's own text.
    Label name(std::string(length, 'W'), 28);
    getOmitText(200, name);
    EXPECT_TRUE(name.text().ends_with("W..")) << length;
    EXPECT_LT(name.size().width, 200 + 20) << length << ": its mark may stand past the width";
  }
}

}  // namespace
}  // namespace zerov
