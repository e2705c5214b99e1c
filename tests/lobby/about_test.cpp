/*
 * Opens the about box from the settings, as a player does, then taps through its tabs and closes
 * it with the back key. The fixture leaves the box open over the settings, which shrink to 0.3 of
 * their size and must grow back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "account/user_info.h"
#include "core/scene.h"
#include "engine/button.h"
#include "lobby/about_dialog.h"
#include "lobby/setting.h"
#include "support/test_app.h"

namespace zerov {
namespace {

class About : public ::testing::Test {
 protected:
  About() {
    Scene::create();
    UserInfo().userId = 4711;
    the<zerov::Setting>().show();
    client.wait(0.5);
    client.tap("Setting.bg.about");
    client.wait(0.5);
  }

  // Insists on exactly one item in the list, so a text left over from the tab before shows up as a
  // failure and not as a pass.
  std::string shown_text() {
    Node* list = client.find("About.bg.list");
    if (!list || list->children().size() != 1) return "(not one item)";
    return list->children().front()->children().front()->text();
  }
  bool selected(const char* tab) {
    // The cast gives null for a missing node as well as for one of another type, and both count as
    // not selected.
    auto* box = dynamic_cast<CheckBox*>(client.find(std::string("About.bg.") + tab));
    return box && box->selected();
  }
  double settings_scale() { return client.at("Setting.bg").scale().x; }

  testing::TestApp client;
};

TEST_F(About, OpensOnTheTermsAndEachTabShowsItsTextAlone) {
  ASSERT_NE(client.find("About"), nullptr);
  EXPECT_DOUBLE_EQ(settings_scale(), 0.3) << "the settings box steps back";
  EXPECT_TRUE(selected("about"));
  EXPECT_EQ(shown_text(), the<AboutDialog>().about());
  for (int round = 0; round < 2; ++round) {  // the selected tab again keeps it selected
    client.tap("About.bg.pri");
    EXPECT_TRUE(selected("pri"));
    EXPECT_FALSE(selected("about"));
    EXPECT_FALSE(selected("desorition"));
    EXPECT_EQ(shown_text(), AboutDialog::policy);
  }
  client.tap("About.bg.desorition");
  EXPECT_EQ(shown_text(), AboutDialog::description);
}

TEST_F(About, TheBackKeyClosesItAndTheSettingsBoxGrowsBack) {
  client.tap("About.bg.pri");
  client.driver().run("back");
  client.wait(0.5);
  EXPECT_EQ(client.find("About"), nullptr);
  EXPECT_DOUBLE_EQ(settings_scale(), 1);
  client.tap("Setting.bg.about");
  client.wait(0.5);
  // The policy tab was selected at the closing, so opening on the terms proves a fresh start.
  EXPECT_TRUE(selected("about")) << "nothing survives a closing";
}

}  // namespace
}  // namespace zerov
