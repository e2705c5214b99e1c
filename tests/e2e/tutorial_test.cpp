#include <gtest/gtest.h>

#include "account/user_info.h"
#include "e2e/programs.h"
#include "table/ui_guide_scene.h"

// A new guest meets the tutorial in the lobby, plays it to its end by taps and collects the
// reward from the real local server, once.

namespace zerov::e2e {
namespace {

constexpr char kAnywhere[] = "guide_click_layer";

TEST(TutorialTest, ANewGuestPlaysTheTutorialToTheRewardOnce) {
  LocalServer server;
  ScratchFolder data;
  LiveClient client(server, data.path());
  ASSERT_TRUE(client.new_guest());
  ASSERT_TRUE(client.until("UIGuide.btn_start"));
  const std::int64_t before = UserInfo().goldCoin;
  client.run("tap UIGuide.btn_start");
  ASSERT_TRUE(client.until("UIRoomScene.Image_9.label"));

  // The demonstration: each touch runs a step once it is due.
  const auto& guide = the<UIGuideScene>();
  for (const int step : {2, 3, 4, 5, 6, 7, 8, 9}) {
    ASSERT_TRUE(client.until([&] { return guide.cur_id == step; })) << "step " << step;
    client.run(std::string("tap ") + kAnywhere);
  }
  // The practice hand, by the action bar.
  for (const char* button : {"call", "check", "call"}) {
    ASSERT_TRUE(client.until(std::string("UIRoomScene.speakstatu.") + button));
    client.run("wait 0.3");  // the bar slides in
    client.run(std::string("tap UIRoomScene.speakstatu.") + button);
    ASSERT_TRUE(client.gone(std::string("UIRoomScene.speakstatu.") + button));
  }
  ASSERT_TRUE(client.until("UIRoomScene.speakstatu.addcall"));
  client.run("wait 0.3");
  client.run("tap UIRoomScene.speakstatu.addcall");
  client.run("drag UIRoomScene.raise_widget.slider 0 400");
  ASSERT_TRUE(client.until("UIRoomScene.speakstatu.allin"));
  client.run("tap UIRoomScene.speakstatu.allin");
  for (const int step : {13, 14, 15}) {
    ASSERT_TRUE(client.until([&] { return guide.cur_id == step; })) << "step " << step;
    client.run(std::string("tap ") + kAnywhere);
  }
  ASSERT_TRUE(client.until("UICommon.btn_look"));
  client.shot("tutorial_end");
  EXPECT_EQ(UserInfo().score, 1);
  EXPECT_GT(UserInfo().goldCoin, before);
  const std::int64_t rewarded = UserInfo().goldCoin;

  // Replayed, the tutorial pays nothing more and ends without the dialog.
  client.run("tap UICommon.btn_look");
  ASSERT_TRUE(client.until([&] { return guide.cur_id == 2; }));
  EXPECT_EQ(UserInfo().goldCoin, rewarded);
}

}  // namespace
}  // namespace zerov::e2e
