#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/module.h"
#include "engine/geometry.h"

class RequestData;

namespace zerov {

/// The four VIP cards, by their goods ids.
enum class Vip_level : int { None = 0, level_1 = 14, level_2 = 15, level_3 = 16, level_4 = 17 };
/// The four diamond cards, by their goods ids.
enum class Diamond_level : int { None = 0, level_1 = 10, level_2 = 11, level_3 = 12, level_4 = 13 };
enum Gender : int { female = 0, male = 1 };

/// A VIP or diamond code as the server sent it: 0 unless it names a card.
int vip_or_none(std::int64_t code);
int diamond_or_none(std::int64_t code);

/// A player's record: the signed-in player's, or another's while a profile shows it.
struct UserInfoTable {
  std::string sessionId;  ///< the login token
  std::int64_t userId = -1;
  std::string userName;
  int sex = male;
  std::string headImageUrl;
  std::int64_t goldCoin = 0;
  int score = 0;  ///< 1 once the tutorial reward was taken
  int broke_times = 0;
  int vip = 0;            ///< a `Vip_level`
  int diamond = 0;        ///< a `Diamond_level`
  int binding_statu = 0;  ///< 0 none left, 1 the social network, 2 an e-mail account, 3 both
  int login_type = 0;
  int first_login = 0;
  int has_pay = 0;
  bool show_adv = false;
  int first_pay = 0;
  int sign_reward = 0;
  int sign_day = 0;
  int unread_system_email = 0;
  int unread_actor_email = 0;
  int online = 0;
  int isfriend = 0;
  std::int64_t maxWinGold = 1;
  std::int64_t totalPlayNum = 0;
  std::int64_t winGameNum = 0;
  std::string bestCards;  ///< card codes joined by ","
  std::int64_t tt_bestWin = 1;
  std::int64_t tt_winNum = 0;
  std::int64_t tt_playNum = 0;
  std::int64_t jb_championNum = 0;
  std::int64_t jb_secondNum = 0;
  std::int64_t jb_thirdNum = 0;
  std::int64_t jb_winNum = 0;
  std::int64_t jb_playNum = 0;

  /// The record after a logout.
  static UserInfoTable guest();
};

/// Copies the record part of a `Knockout` reply.
void userData(UserInfoTable& record, const RequestData& reply);
/// Copies the statistics text of a `Knockout` reply.
void gameData(UserInfoTable& record, const RequestData& reply);

/// The signed-in player's record and the functions around it.
class UserInfoUtil : public Module {
 public:
  UserInfoTable UserInfo;

  /// Counts the players signed in during the run: a reply to a request of an earlier player is
  /// dropped. Call `new_session` whenever `UserInfo` comes to stand for another player.
  std::int64_t session() const { return session_; }
  void new_session() { ++session_; }

  /// Sets the balance (never below 0) and refreshes every balance on screen.
  void updata_goldcoin(std::int64_t value);
  /// Sends the own name, sex and head address.
  void saveMyInfo(std::function<void()> successFun = {}, std::function<void()> failFun = {});
  /// Reads the own record again, then calls `fun`.
  void updateMyInfo(std::function<void()> fun = {});

 private:
  std::int64_t session_ = 0;
};

inline UserInfoTable& UserInfo() { return the<UserInfoUtil>().UserInfo; }

}  // namespace zerov
