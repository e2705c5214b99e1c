#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/module.h"
#include "engine/geometry.h"
#include "engine/node.h"

class RequestData;

namespace zerov {

class Image;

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
/// Copies the statistics text of a `Knockout` reply: items joined by "|", of which a missing one,
/// or one that is no number where a number is wanted, leaves its field at the default.
void gameData(UserInfoTable& record, const RequestData& reply);

/// The head record of one player, which every head picture reads.
struct BriefInfo {
  std::string headImageUrl;  ///< the server's address of the picture
  int sex = male;            ///< chooses the default head: `female`, or else the man's
  std::string temp_tex;      ///< a local picture, shown until the server's one is cached
};

/// The text after the last "/" of an address, query and all; the whole text without a "/".
std::string getImageNameFromUrl(std::string_view url);
/// The name under which the picture at `url` is cached; nothing when it is not fetched at all:
/// an address other than http or https, or a name that is empty, hidden (".", ".."), holds
/// control bytes, is overlong, or is one of the update's own.
std::optional<std::string> head_file_name(std::string_view url);

/// The z orders of a head's pieces under the widget's parent.
struct HeadOrder {
  int clip = 0;    ///< the round copy, in a node named "clipnode"
  int border = 1;  ///< the ring, named "border"
};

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

  // Head pictures. They are cached on the device for good, under the last segment of their
  // address; a head without one shows a local picture just chosen, or the default head by sex.

  /// User id to head record: every screen that shows a head stores it here first. Never emptied.
  std::map<std::int64_t, BriefInfo> UserInfoList;

  /// Sets the cache folder, "new_version" in the data folder. Once, before anything is drawn.
  void getImageSrc();
  const std::string& android_src() const { return android_src_; }
  /// Whether the cache holds a file of that name; false for an empty name.
  bool hasHeadImage(std::string_view tex) const;
  /// Downloads the picture into the cache unless it is there, and reports nothing back. The file
  /// appears whole or not at all, and only when it shows as a picture.
  void requsetHeadImage(const std::string& url);

  /// Draws the round head of `uesr_id` in place of the picture widget `image`, which it hides:
  /// a round copy of it named like it inside "clipnode", and the ring "border", both beside it.
  /// Drawing again only changes the copy's picture. One head per parent node.
  void addClipHead(std::int64_t uesr_id, Image& image, Node::TapHandler touch_event = {},
                   HeadOrder order = {});
  /// The head of `user_id` in place of `image`, drawn again once its download lands: stores the
  /// record, starts the download, tags the widget and its copy with the id, and every 2 seconds
  /// looks for the file while the widget stands and still shows that record. For every screen.
  void show_head(Image& image, std::int64_t user_id, BriefInfo info,
                 Node::TapHandler touch_event = {}, HeadOrder order = {});
  /// The path of the picture that a head of `user_id` shows now.
  std::string head_picture(std::int64_t user_id) const;

  /// Uploads the own picture from a local file; on the phone only.
  void saveMyHeadImage(const std::string& path);

 private:
  /// The cache file of an address, or nothing when it is not to be fetched.
  std::optional<std::string> head_path(std::string_view url) const;
  void store_head(const std::string& file, const std::string& body) const;
  void own_head_back_to(const std::string& address);

  std::int64_t session_ = 0;
  std::string android_src_;
};

inline UserInfoTable& UserInfo() { return the<UserInfoUtil>().UserInfo; }

}  // namespace zerov
