/*
 * Carries the signed-in player's ranking lists between the server, memory and the key-value store.
 * At login `init` fills memory from the store, then `need_requset_data` asks for what is empty or
 * stale. Each reply goes through `on_reply`, which merges the records by user id, sorts, saves,
 * and has `deliver` pass the list to the screen that asked. `owner_` ties these steps together: it
 * forms the store keys and turns away replies asked for under another account, so `init` must run
 * before any request or save.
 */
#include "lobby/rankdata.h"

#include <algorithm>

#include "account/user_info.h"
#include "core/services.h"
#include "core/text_records.h"
#include "core/text_util.h"
#include "core/user_records.h"
#include "engine/log.h"
#include "lobby/menu_scene.h"
#include "lobby/rank_scene.h"
#include "net/http_util.h"

namespace zerov {
namespace {

/// The fields of a ranking record; the nickname is the one that may hold ",".
enum RecordField : std::size_t { Id, Nick, Head, HeadFlag, Value, FieldCount };

/// The store's suffixes of a list; the page and count keys have no "_" after the user id.
struct ListKeys {
  const char* entries;
  const char* time;
  const char* pages;
  const char* count;
};
// Indexed by `RankType`, so the rows must stand in the order of that enum: row 2 holds the keys of
// `Friend_Win_Rank`. Changing a string cuts the list off from what is already stored under the old
// key.
constexpr std::array<ListKeys, kRankTypes.size()> kKeys{{
    {"_friend_gold_rank_list", "_friend_gold_time", "friend_gold_page", "friend_gold_num"},
    {"_world_gold_rank_list", "_world_gold_time", "world_gold_page", "world_gold_num"},
    {"_friend_win_rank_list", "_friend_win_time", "friend_win_page", "friend_win_num"},
    {"_world_win_rank_list", "_world_win_time", "world_win_page", "world_win_num"},
}};

}  // namespace

std::optional<Rankstruct> add_rankdata_with_str(std::string_view record) {
  // The nickname takes the spare commas: "7,a,b,pic,0,500" gives id 7, nickname "a,b", head "pic",
  // flag 0 and value 500.
  const auto fields = fields_from_both_ends(record, FieldCount, Nick);
  if (!fields) return std::nullopt;
  const auto id = whole_number((*fields)[Id]);
  const auto flag = whole_number((*fields)[HeadFlag]);
  const auto value = whole_number((*fields)[Value]);
  if (!id || !flag || !value) return std::nullopt;
  // One value fills both `user_chip` and the sort key `rank`. `origin_str` keeps the record's own
  // text because `save` writes that back instead of rebuilding a record from the fields.
  return Rankstruct{.user_id = *id,
                    .user_nick = (*fields)[Nick],
                    .user_head = (*fields)[Head],
                    .user_head_identifying = *flag,
                    .user_chip = *value,
                    .rank = *value,
                    .origin_str = std::string(record)};
}

void merge_rank_entry(std::vector<Rankstruct>& list, Rankstruct entry) {
  const auto held = std::find_if(list.begin(), list.end(), [&](const Rankstruct& other) {
    return other.user_id == entry.user_id;
  });
  // Overwriting lets the same page arrive twice without doubling its players. The entry keeps its
  // index even when its value has changed, so a caller has to sort after merging.
  if (held != list.end()) {
    *held = std::move(entry);
  } else {
    list.push_back(std::move(entry));
  }
}

void sort_rank_list(std::vector<Rankstruct>& list) {
  // Stable, so that equal values keep the order in which they came.
  std::stable_sort(list.begin(), list.end(),
                   [](const Rankstruct& a, const Rankstruct& b) { return a.rank > b.rank; });
}

// A partly filled page is asked for again: 25 held gives 25 / 10 + 1 = 3, the page of places 21 to
// 30, and players already held are overwritten by the merge.
int next_rank_page(std::size_t held) { return static_cast<int>(held / Rankdata::kPageSize) + 1; }

namespace {

/// Merges each record that reads; one that does not costs a log line and itself alone.
void merge_records(std::vector<Rankstruct>& list, const auto& records) {
  for (const auto& record : records) {
    if (auto entry = add_rankdata_with_str(record)) {
      merge_rank_entry(list, std::move(*entry));
    } else {
      log_warning("a ranking record does not read; it is skipped");
    }
  }
}

}  // namespace

void Rankdata::init() {
  owner_ = UserInfo().userId;
  const Store& store = services().store();
  for (const RankType type : kRankTypes) {
    List& held = lists_[type];
    const ListKeys& keys = kKeys[type];
    // Emptied first, since at a second login the list still holds the previous player's entries
    // and totals.
    held = {};
    merge_records(held.entries, read_records(store, user_key(owner_, keys.entries)));
    held.time = store.get_int(user_key(owner_, keys.time));
    held.page = store.get_int(user_key(owner_, keys.pages));
    held.num = store.get_int(user_key(owner_, keys.count));
    sort_rank_list(held.entries);
  }
}

void Rankdata::need_requset_data() {
  const double now = services().clock().now();
  for (const RankType type : kRankTypes) {
    List& held = lists_[type];
    // The age counts from the time that `init` read: `save` stamps the store but leaves
    // `held.time` as it was.
    if (!held.entries.empty() && now - static_cast<double>(held.time) < refresh_time) continue;
    held.entries.clear();
    request(type, 1);
  }
}

void Rankdata::save() {
  Store& store = services().store();
  const std::int64_t now = services().clock().whole_seconds();
  for (const RankType type : kRankTypes) {
    const List& held = lists_[type];
    const ListKeys& keys = kKeys[type];
    std::vector<std::string> records;
    records.reserve(held.entries.size());
    for (const Rankstruct& entry : held.entries) records.push_back(entry.origin_str);
    write_records(store, user_key(owner_, keys.entries), records);
    store.set_int(user_key(owner_, keys.time), now);
    store.set_int(user_key(owner_, keys.pages), held.page);
    store.set_int(user_key(owner_, keys.count), held.num);
  }
}

void Rankdata::request_friend_gold_data(int page, Requester who) {
  request(Friend_Gold_Rank, page, who);
}
void Rankdata::request_world_gold_data(int page, Requester who) {
  request(World_Gold_Rank, page, who);
}
void Rankdata::request_friend_win_data(int page, Requester who) {
  request(Friend_Win_Rank, page, who);
}
void Rankdata::request_world_win_data(int page, Requester who) {
  request(World_Win_Rank, page, who);
}

void Rankdata::request(RankType type, int page, Requester who) {
  ApiQuery query("UserRank", "var");
  query.add("type", type).add("id", UserInfo().userId).add("pageIndex", page);
  const std::int64_t asker = UserInfo().userId;
  // The showing that asked; a page it asked for is drawn there and on no later showing.
  Handle<> showing;
  // For `nobody` the handle stays empty, which the reply below also reads as `nobody`.
  if (who == menuType) showing = the<MenuScene>().showing();
  if (who == rankType) showing = the<RankScene>().showing();
  the<HttpUtil>().php_send(
      query, {.on_reply = [this, type, page, who, asker, showing](const std::string& body) {
        // Another player's page never enters these lists.
        if (asker != owner_) return;
        // When the asking screen has closed in the meantime, the page is still merged and saved,
        // only not drawn.
        on_reply(type, page, showing ? who : nobody, body);
      }});
}

void Rankdata::on_reply(RankType type, int page, Requester who, const std::string& body) {
  const auto reply = probufData(body);
  // A reply that does not read leaves the list, its totals and the store as they were.
  if (!reply) return;
  List& held = lists_[type];
  held.page = reply->totalnum();
  held.num = reply->winnum();
  merge_records(held.entries, reply->arr());
  // Sorted before `save` and `deliver`, since both use the entries in the order they stand.
  sort_rank_list(held.entries);
  save();
  deliver(type, page, who);
}

void Rankdata::deliver(RankType type, int page, Requester who) {
  if (who == menuType) {
    if (type == Friend_Gold_Rank) the<MenuScene>().setRank(list(type), MenuScene::FriendsTab);
    if (type == World_Gold_Rank) the<MenuScene>().setRank(list(type), MenuScene::WorldTab);
  } else if (who == rankType) {
    // The whole merged list goes out with the page number, not the newly arrived records alone.
    the<RankScene>().showRank(list(type), type, page);
  }
}

}  // namespace zerov
