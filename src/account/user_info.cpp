#include "account/user_info.h"

#include <algorithm>
#include <utility>

#include "RequestData.pb.h"
#include "core/text_util.h"
#include "lobby/menu_scene.h"
#include "lobby/ui_room_list.h"
#include "lobby/ui_sng_game_list.h"
#include "net/http_util.h"
#include "net/socket_server.h"
#include "store/market_scene.h"

namespace zerov {
namespace {

constexpr char kGuestName[] = "guest";

/// `code` when it lies within [first, last], else 0.
int code_or_none(std::int64_t code, int first, int last) {
  return code >= first && code <= last ? static_cast<int>(code) : 0;
}

/// The numeric statistics of a `Knockout` reply, by item number from 1. Items 1, 3 (the best
/// cards, a text), 6 and 7 are not numbers of this table.
constexpr std::pair<std::size_t, std::int64_t UserInfoTable::*> kStatistics[] = {
    {2, &UserInfoTable::maxWinGold},      {4, &UserInfoTable::totalPlayNum},
    {5, &UserInfoTable::winGameNum},      {8, &UserInfoTable::tt_bestWin},
    {9, &UserInfoTable::tt_winNum},       {10, &UserInfoTable::tt_playNum},
    {11, &UserInfoTable::jb_championNum}, {12, &UserInfoTable::jb_secondNum},
    {13, &UserInfoTable::jb_playNum},     {14, &UserInfoTable::jb_thirdNum},
};
constexpr std::size_t kBestCardsItem = 3;

/// The balance labels that follow `goldCoin`, in this order. Each does nothing while its panel is
/// not shown. The one place where the screens that show a balance are wired in:
///   the sit-and-go list: `the<UISNGGameList>().updata_gold()`
///   the cash-room picker: `the<UIRoomList>().updata_gold()`
///   the lobby: `the<MenuScene>().updateMyChip()`
///   the store: `the<MarketScene>().updata_gold()`
void refresh_balances() {
  if (has<UISNGGameList>()) the<UISNGGameList>().updata_gold();
  if (has<UIRoomList>()) the<UIRoomList>().updata_gold();
  if (has<MenuScene>()) the<MenuScene>().updateMyChip();
  if (has<MarketScene>()) the<MarketScene>().updata_gold();
}

}  // namespace

int vip_or_none(std::int64_t code) {
  return code_or_none(code, static_cast<int>(Vip_level::level_1),
                      static_cast<int>(Vip_level::level_4));
}

int diamond_or_none(std::int64_t code) {
  return code_or_none(code, static_cast<int>(Diamond_level::level_1),
                      static_cast<int>(Diamond_level::level_4));
}

UserInfoTable UserInfoTable::guest() {
  UserInfoTable record;
  record.userName = kGuestName;
  return record;
}

void userData(UserInfoTable& record, const RequestData& reply) {
  record.userName = reply.nickname();
  record.goldCoin = reply.goldcoin();
  record.sex = reply.gender();
  record.headImageUrl = reply.imagename();
  record.online = static_cast<int>(reply.gold());
  record.score = static_cast<int>(reply.score());
  record.vip = vip_or_none(reply.taskid());
  record.diamond = diamond_or_none(reply.winnum());
  record.broke_times = reply.generalfinish();
  record.isfriend = reply.imgflag();
}

void gameData(UserInfoTable& record, const RequestData& reply) {
  const UserInfoTable defaults;
  const auto numbers = split(reply.msg(), "|", as_numbers);
  for (const auto& [item, field] : kStatistics) {
    const bool given = item <= numbers.size() && numbers[item - 1];
    record.*field = given ? *numbers[item - 1] : defaults.*field;
  }
  const auto texts = split(reply.msg(), "|");
  record.bestCards =
      kBestCardsItem <= texts.size() ? texts[kBestCardsItem - 1] : defaults.bestCards;
  record.jb_winNum = record.jb_championNum + record.jb_secondNum + record.jb_thirdNum;
}

void UserInfoUtil::updata_goldcoin(std::int64_t value) {
  UserInfo.goldCoin = std::max<std::int64_t>(value, 0);
  refresh_balances();
}

void UserInfoUtil::saveMyInfo(std::function<void()> successFun, std::function<void()> failFun) {
  // After a transport failure the wait indicator stays until its own timed removal.
  the<SocketServer>().showWait();
  ApiQuery query("ChangeUserinfo", "var");
  query.add_uri("nickName", UserInfo.userName)
      .add("gender", UserInfo.sex)
      .add("id", UserInfo.userId)
      .add("photo", UserInfo.headImageUrl);
  const auto failed = [failFun] {
    if (failFun) failFun();
  };
  the<HttpUtil>().php_send(query, {.on_reply =
                                       [successFun, failed](const std::string& body) {
                                         // Before decoding: a reply that cannot be read
                                         // still ends the wait.
                                         the<SocketServer>().hideWait();
                                         const auto reply = probufData(body);
                                         if (!reply) return;
                                         if (!reply->result()) return failed();
                                         if (successFun) successFun();
                                       },
                                   .on_failure = failed});
}

void UserInfoUtil::updateMyInfo(std::function<void()> fun) {
  ApiQuery query("Knockout", "var");
  query.add("id", UserInfo.userId).add("type", 1).add("search_id", UserInfo.userId);
  the<HttpUtil>().php_send(query, {.on_reply = [this, fun](const std::string& body) {
                             const auto reply = probufData(body);
                             if (!reply) return;
                             userData(UserInfo, *reply);
                             if (fun) fun();
                           }});
}

}  // namespace zerov
