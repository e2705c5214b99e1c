#include "app/app.h"

#include <fmt/core.h>

#include "account/account_binding.h"
#include "account/configuration.h"
#include "account/login_play_info.h"
#include "account/login_scene.h"
#include "account/ui_account_login.h"
#include "account/ui_change_password.h"
#include "account/ui_register.h"
#include "account/ui_server_select.h"
#include "account/user_info.h"
#include "core/null_bk.h"
#include "core/random.h"
#include "core/scene.h"
#include "core/ui_common.h"
#include "core/ui_help_and_explain.h"
#include "core/ui_show_string.h"
#include "core/updata.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "lobby/about_dialog.h"
#include "lobby/login_reward.h"
#include "lobby/menu_scene.h"
#include "lobby/play_info.h"
#include "lobby/play_infochi.h"
#include "lobby/rank_scene.h"
#include "lobby/rankdata.h"
#include "lobby/setting.h"
#include "lobby/task_scene.h"
#include "lobby/ui_room_list.h"
#include "lobby/ui_sng_game_list.h"
#include "lobby/ui_sng_result.h"
#include "net/http_util.h"
#include "net/net.h"
#include "net/socket_server.h"
#include "social/email.h"
#include "social/email_send.h"
#include "social/emaildata.h"
#include "social/fankui.h"
#include "social/fankui_list.h"
#include "social/fankuidata.h"
#include "social/friend_system.h"
#include "store/market_scene.h"
#include "store/pay_dialog.h"
#include "store/shopdata.h"
#include "store/ui_firstpay.h"
#include "table/nroominfo.h"
#include "table/ui_benefit.h"
#include "table/ui_chat.h"
#include "table/ui_guide.h"
#include "table/ui_guide_scene.h"
#include "table/ui_invite.h"
#include "table/ui_player_brief_info.h"
#include "table/ui_room_scene.h"
#include "table/ui_setting.h"
#include "table/ui_sigle_shop.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

constexpr const char* kEffects[] = {
    "res/sound/allin.ogg",       "res/sound/call.ogg",         "res/sound/check.ogg",
    "res/sound/chip_reward.ogg", "res/sound/collect_chip.ogg", "res/sound/countdown.ogg",
    "res/sound/flod.ogg",        "res/sound/kiss.ogg",         "res/sound/mail.ogg",
    "res/sound/onclick.ogg",     "res/sound/raise.ogg",        "res/sound/deal.ogg",
    "res/sound/turnstart.ogg",   "res/sound/win.ogg",          "res/sound/allin_1.ogg"};
constexpr char kMusic[] = "src/res/sound/bgmusic.ogg";
constexpr const char* kAnimations[] = {"res/effect/allineffect/allineffect",
                                       "res/effect/jinbidiaoluo/jinbidiaoluo",
                                       "res/effect/playnow/NewAnimation",
                                       "res/effect/lobby/yellow",
                                       "res/effect/sng/lvse",
                                       "res/effect/meirirengwu/meirirengwu",
                                       "res/effect/head_hign_light/head_hign_light",
                                       "res/effect/Arrows/Arrows"};

constexpr double kFrameRateSize = 20;
constexpr double kFrameRateMargin = 6;
constexpr int kFrameRateOrder = 1 << 20;
constexpr Color kFrameRateColour{255, 255, 255, 110};

}  // namespace

App::App(Platform platform, AppOptions options)
    : platform_(platform), stage_(platform.canvas, platform.assets) {
  // The frame rate is for the developer's eyes only.
  const bool develop = options.settings.develop;
  build<Services>(platform, std::move(options.settings), std::move(options.data_dir));
  // What a stop in the middle of a write left, before anything is read or written again.
  if (const int drafts = remove_drafts(services().data_dir()); drafts > 0) {
    log_warning(fmt::format("removed {} unfinished files", drafts));
  }
  if (develop) show_frame_rate();
  build<Updata>([this] { start(); }).create();
}

void App::start() {
  // The load order: texts and game data, the shared screens, then the game's modules, and the
  // message hub after every module whose handlers it holds.
  build<Random>(start_seed(platform_.clock.whole_seconds()));
  build<Scenes>();
  build<null_bk>();
  build<UIShowString>();
  build<UICommon>();
  build<UICommon1>();
  build<UIHelp_and_explain>();
  build<configuration>();
  build<UserInfoUtil>();
  // The network early: the modules that own commands register their handlers when built. The
  // heartbeat starts with `net`.
  build<HttpUtil>();
  build<SocketServer>();
  build<net>();
  build<LoginScene>();
  build<UIServerSelect>();
  build<LoginPlayInfo>();
  build<UIAccountLogin>();
  build<UIRegister>();
  build<UIChangePassword>();
  build<AccountBinding>();
  build<MenuScene>();
  build<Setting>();
  build<LoginReward>();
  build<AboutDialog>();
  build<UIRoomList>();
  build<nroomlist>();
  build<Rankdata>();
  build<RankScene>();
  build<PlayInfo>();
  build<PlayInfochi>();
  build<TaskScene>();
  // The sit-and-go screens, in their load order.
  build<UISNGGameList>();
  build<UISNGGameLose>();
  build<UISNGGameWin>();
  build<UISNGInfo>();
  // The table folder, in its load order.
  build<UIRoomScene>();
  build<nroominfo>();
  build<UISetting>();
  build<UIChat>();
  build<UIInvite>();
  build<UIPlayerBriefInfo>();
  build<UIWaitPanel>();
  // The tutorial folder, in its load order.
  build<UIGuideScene>();
  build<UIGuide>();
  build<PayDialog>();
  // After the purchase flow, whose confirmed purchases they answer.
  build<UISigleShop>();
  build<UIBenefit>();
  build<MarketScene>();
  build<UIFirstpay>();
  build<Shopdata>();
  // The mail folder.
  build<Emaildata>();
  build<Email>();
  build<EmailSend>();
  // The social folder.
  build<FriendSystem>();
  build<Fankuidata>();
  build<Fankui>();
  build<FankuiList>();

  if (PhoneHost* host = platform_.host) {
    host->setEnterBackFunctionID([] {}, [] {});
    host->init_tracker("video");
    host->set_adverts(true);
  }
  // Every module is built before the settings are read.
  the<UserInfoUtil>().getImageSrc();
  the<configuration>().init();
  enter_first_screen();
  pre_load_resouce();
}

void App::enter_first_screen() {
  // A phone host showing a view of its own keeps it; the client then creates no scene.
  if (PhoneHost* host = platform_.host) {
    if (const int view = host->getCurView(); view != 0) return returnScene(host->getMacID(), view);
  }
  Scene::create(SceneType::Normal);
  the<UIServerSelect>().show();
}

void App::pre_load_resouce() {
  for (const char* effect : kEffects) platform_.audio.preload_effect(effect);
  platform_.audio.preload_music(kMusic);
  for (const char* animation : kAnimations) stage_.layouts().register_skeleton(animation);
}

App::~App() {
  // The screens go first, while the modules that they call still stand.
  stage_.root().remove_children();
  while (!modules_.empty()) {
    modules_.back().module.reset();
    modules_.back().forget();
    modules_.pop_back();
  }
}

void App::show_frame_rate() {
  auto& label =
      stage_.root().add(std::make_unique<Label>(
                            "", TextStyle{.font = {.size = kFrameRateSize}, .align = Align::Right}),
                        kFrameRateOrder);
  label.set_name("frame_rate");
  // The top right corner, which no screen fills.
  label.set_anchor({1, 1});
  label.set_pin({1, 1});
  label.set_position(
      {stage_.size().width - kFrameRateMargin, stage_.size().height - kFrameRateMargin});
  label.set_color(kFrameRateColour);
  label.every(1, [this, &label] {
    label.set_text(fmt::format("{} fps", std::exchange(frames_this_second_, 0)));
  });
}

void App::advance(Seconds elapsed) {
  ++frames_this_second_;
  guarded([&] { platform_.http.poll(); });
  guarded([&] { platform_.net.poll(); });
  if (platform_.host) guarded([&] { platform_.host->poll(); });
  stage_.advance(elapsed);
}

void App::draw() {
  platform_.canvas.draw(stage_.finish_frame());
  platform_.store.commit();
}

}  // namespace zerov
