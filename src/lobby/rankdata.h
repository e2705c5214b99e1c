#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"

namespace zerov {

/// One player of a ranking list.
struct Rankstruct {
  std::int64_t user_id = 0;  ///< unique within a list
  std::string user_nick;
  std::string user_head;                   ///< the head picture's address
  std::int64_t user_head_identifying = 0;  ///< the record's head flag: carried, shown nowhere
  std::int64_t user_chip = 0;              ///< chips held, or hands won in the week
  std::int64_t rank = 0;                   ///< the sort key, always `user_chip`
  std::string origin_str;                  ///< the record it was last filled from
};

/// The four lists; the number is also the `type` of the "UserRank" action.
enum RankType : int {
  Friend_Gold_Rank = 0,  ///< friends by chips held
  World_Gold_Rank = 1,   ///< everyone by chips held
  Friend_Win_Rank = 2,   ///< friends by hands won this week
  World_Win_Rank = 3,    ///< everyone by hands won this week
};
inline constexpr std::array kRankTypes{Friend_Gold_Rank, World_Gold_Rank, Friend_Win_Rank,
                                       World_Win_Rank};

/// Reads a ranking record, "id,nickname,head address,head flag,value". The nickname may hold
/// ",": the other fields are read from both ends. Nothing when the id, the flag or the value is
/// not a whole number, or fields are missing.
std::optional<Rankstruct> add_rankdata_with_str(std::string_view record);
/// Puts `entry` into `list`: over the entry of the same user, which keeps its place, or at the
/// end.
void merge_rank_entry(std::vector<Rankstruct>& list, Rankstruct entry);
/// Highest value first.
void sort_rank_list(std::vector<Rankstruct>& list);
/// The next page to ask for, with `held` entries and 10 a page: 1 for 0 to 9, 2 for 10 to 19.
int next_rank_page(std::size_t held);

/// The signed-in player's four ranking lists, in memory and in the key-value store under keys
/// that begin with the player's id. Pages come from the "UserRank" action, are merged into their
/// list, saved, and handed to whoever asked.
class Rankdata : public Module {
 public:
  /// Who is handed a list when its page arrives.
  enum Requester : int {
    nobody = 0,
    menuType = 1,  ///< the lobby's preview (the riches lists only)
    rankType = 2,  ///< the rankings screen
  };
  /// A list is asked again at login when it was saved this long ago or more.
  static constexpr double refresh_time = 1;
  static constexpr int kPageSize = 10;

  // Life cycle

  /// At every login, once the record holds the new player's id: that player's stored lists.
  void init();
  /// At the login of a returning account, after `init`: empties and asks page 1 of every list
  /// that is empty or stale.
  void need_requset_data();
  /// Writes all four lists, their totals and now as their time.
  void save();

  // Queries

  const std::vector<Rankstruct>& list(RankType type) const { return lists_[type].entries; }
  const std::vector<Rankstruct>& friend_gold_rank_list() const { return list(Friend_Gold_Rank); }
  const std::vector<Rankstruct>& world_gold_rank_list() const { return list(World_Gold_Rank); }
  const std::vector<Rankstruct>& friend_win_rank_list() const { return list(Friend_Win_Rank); }
  const std::vector<Rankstruct>& world_win_rank_list() const { return list(World_Win_Rank); }

  bool isGetfriend_gold_rank_list() const { return !list(Friend_Gold_Rank).empty(); }
  bool isWorld_gold_rank_list() const { return !list(World_Gold_Rank).empty(); }
  bool isFriend_Game_rank_list() const { return !list(Friend_Win_Rank).empty(); }
  bool isWorld_Game_rank_list() const { return !list(World_Win_Rank).empty(); }
  std::size_t getfriend_gold_rank_listNum() const { return list(Friend_Gold_Rank).size(); }
  std::size_t getWorld_gold_rank_listNum() const { return list(World_Gold_Rank).size(); }
  std::size_t getFriend_Game_rank_listNum() const { return list(Friend_Win_Rank).size(); }
  std::size_t getWorld_Game_rank_listNum() const { return list(World_Win_Rank).size(); }

  /// The list's total entries as the server last reported them; 0 before any report.
  std::int64_t get_cur_rank_num(RankType type) const { return lists_[type].num; }
  /// The list's total pages as last reported.
  std::int64_t get_cur_rank_pages(RankType type) const { return lists_[type].page; }
  /// The list's time as `init` read it: seconds since the epoch.
  std::int64_t stored_time(RankType type) const { return lists_[type].time; }
  int get_cur_request_page(RankType type) const { return next_rank_page(list(type).size()); }

  // Requests: a page (from 1) of one list, for `who`, while the showing of `who` that asked is
  // up. No throttle, no retry.

  void request_friend_gold_data(int page, Requester who = nobody);
  void request_world_gold_data(int page, Requester who = nobody);
  void request_friend_win_data(int page, Requester who = nobody);
  void request_world_win_data(int page, Requester who = nobody);
  void request(RankType type, int page, Requester who = nobody);

 private:
  struct List {
    std::vector<Rankstruct> entries;
    std::int64_t page = 0;  ///< total pages
    std::int64_t num = 0;   ///< total entries
    std::int64_t time = 0;  ///< stored time
  };

  void on_reply(RankType type, int page, Requester who, const std::string& body);
  void deliver(RankType type, int page, Requester who);

  std::array<List, kRankTypes.size()> lists_;
  /// The player whose lists these are, and under whose id they are saved.
  std::int64_t owner_ = -1;
};

}  // namespace zerov
