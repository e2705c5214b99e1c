// The relief panel over the table.

#include "table/ui_benefit.h"

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/logging.h"
#include "core/node_helpers.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/util.h"
#include "engine/label.h"
#include "engine/log.h"
#include "net/http_util.h"
#include "net/socket_server.h"

namespace zerov {
namespace {

// Compared exactly, including the upper case; another message counts as a refusal.
constexpr char kSuccess[] = "SUCCESS";

}  // namespace

void UIBenefit::ctor(Node& panel) {
  moveCenter(panel.get_child("back"));
  set_text_in_custom_font(panel.get_child("back.Label_7"), String_table(Text::ReliefTitle));
  // The grants left are read once, while the panel is built.
  set_text_in_custom_font(panel.get_child("back.Label_4"),
                          format_text(Text::ReliefRemaining, UserInfo().broke_times));
  set_text_in_custom_font(panel.get_child("back.btn_collect.Label_3"),
                          String_table(Text::ReliefCollect));
  // This is the fixed usual amount. The chips credited come from the reply and may differ.
  set_text_in_custom_font(panel.get_child("back.Label_5"),
                          conventNumToStingWith2(benefit_num).text);
  set_touch_end(panel.get_child("back.btn_collect"), [this](Node&) { btn_collect_touch(); });
  set_touch_end(panel.get_child("back.btn_close"), [this](Node&) { hide(); });
}

void UIBenefit::btn_collect_touch() {
  ApiQuery query("BrokeGet", "var");
  query.add("id", UserInfo().userId);
  the<HttpUtil>().php_send(query,
                           {.on_reply = [this](const std::string& body) { collect_reply(body); }});
  // `collect_reply` takes the indicator away on both of its paths.
  the<SocketServer>().showWait();
}

void UIBenefit::collect_reply(const std::string& body) {
  const auto reply = probufData(body);
  // The empty reply is tested first, because the message can be read only from a decoded one.
  if (!reply || reply->msg() != kSuccess) {
    cclog("BrokeGet: %s", reply ? reply->msg() : std::string("no reply data"));
    return the<SocketServer>().hideWait();
  }
  UserInfoTable& player = UserInfo();
  // Taken before the balance is overwritten below, or the gain would be 0. A balance of 200 and a
  // reply of 1000 give a gain of 800.
  const Chips gain = reply->goldcoin() - player.goldCoin;
  // The reply carries the grants left after this one, which replace the old count.
  player.broke_times = reply->generalfinish();
  player.goldCoin = reply->goldcoin();
  the<UserInfoUtil>().updata_goldcoin(reply->goldcoin());
  // The panel may already be closed when the reply arrives; the balance is updated all the same.
  if (is_up()) hide();
  the<SocketServer>().hideWait();
  // Runs after the panel and the indicator are gone, so neither covers the shower.
  BonusAnimalScene(gain);
}

}  // namespace zerov
