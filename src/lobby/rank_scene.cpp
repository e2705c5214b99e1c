/*
 * Shows four rankings, friends or world by hands won or by riches, as four list views of which one
 * is visible. The check boxes lead through choose to select, which shows a view and fills it from
 * Rankdata's cache, or requests the first page if the cache is empty too. showRank appends the
 * rows a view still lacks, and pulling a list asks for more. gameType names the list being timed,
 * so end_time_count has to run before it changes.
 */
#include "lobby/rank_scene.h"

#include <utility>

#include "account/user_info.h"
#include "core/node_helpers.h"
#include "core/picture_families.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/util.h"
#include "engine/action.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "lobby/menu_scene.h"
#include "lobby/play_info.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr char kMaleHead[] = "res/temp/men_oneself.png";
constexpr double kBarOpacity = 200;
constexpr double kNameWidth = 200;
// Places up to the last medal picture show a medal; those after it show their number.
constexpr std::size_t kMedalPlaces = kRankMedals.last;
constexpr Seconds kMoreLabelShown = 2;
constexpr Seconds kBehindProfile = 0.1;

/// What each list is called in the usage events, and what its view shows.
struct ListLook {
  RankScene::ViewTag tag;
  const char* time_event;  ///< with the seconds spent on the list
  const char* time_name;
  bool riches;  ///< chips with the chip icon, else a count of hands won
};
// Indexed by RankType, so the rows must keep the order of that enum.
constexpr std::array<ListLook, kRankTypes.size()> kLooks{{
    {RankScene::friend_rich_tag, "ranking_weeklytime", "rich_friend", true},
    {RankScene::world_rich_tag, "ranking_richtime", "rich_world", true},
    {RankScene::friend_win_tag, "ranking_friendtime", "week_friend", false},
    {RankScene::world_win_tag, "ranking_worldtime", "week_world", false},
}};

/// The options come in pairs; each names its partner.
constexpr std::pair<std::string_view, std::string_view> kOptionPairs[] = {
    {"week", "moneyrank"}, {"moneyrank", "week"}, {"friend", "world"}, {"world", "friend"}};

Seconds now() { return services().clock().now(); }

}  // namespace

void RankScene::show() {
  open();
  start_time = now();
  // With -1 no list is being timed. The first select comes only after the box has grown, so it
  // finds this value and starts the timing.
  gameType = -1;
}

void RankScene::ctor(Node& panel) {
  bgb = panel;
  // hide sets this flag and leaves it set; without the reset a panel opened again could not be
  // closed.
  hiding_ = false;
  bind_box(panel);
  if (!bg) return;
  if (Node* close = bg->get_child("goback")) close->on_tap([this](Node&) { hide(); });
  // The layout holds a single column, which serves as the pattern for all four views. Each copy
  // gets its own tag and passes its type to the scroll listener, and only the friends' weekly list
  // starts visible, matching the boxes ticked below.
  if (const auto* column = dynamic_cast<const ListView*>(bg->get_child("ranklist"))) {
    for (const RankType type : kRankTypes) {
      std::unique_ptr<ListView> copy = clone_of(*column);
      copy->set_tag(kLooks[type].tag);
      copy->set_visible(type == Friend_Win_Rank);
      copy->set_scroll_bar_opacity(kBarOpacity);
      copy->on_scroll([this, type](ScrollView&) { ScrollViewEventListener(type); });
      views_[type] = bg->add(std::move(copy), column->order());
    }
  }
  bind_options();
  set_label_text(bg->get_child("week.label"), String_table(Text::Str_rank_week));
  set_label_text(bg->get_child("moneyrank.label"), String_table(Text::Str_rank_rich));
  set_label_text(bg->get_child("friend.label"), String_table(Text::Str_menu_rank_friend));
  set_label_text(bg->get_child("world.label"), String_table(Text::Str_menu_rank_world));
  for (const char* option : {"week", "friend"}) {
    if (auto* box = dynamic_cast<CheckBox*>(bg->get_child(option))) box->set_selected(true);
  }
  auto& cache = the<Rankdata>();
  // Rows already in the cache are built at once, so the delayed first selection finds a filled
  // view and merely jumps to its start.
  if (cache.isFriend_Game_rank_list()) {
    showRank(cache.friend_win_rank_list(), Friend_Win_Rank, 1);
  } else {
    cache.request_friend_win_data(1, Rankdata::rankType);
  }
  // The first selection waits for the box to have grown.
  bg->after(kDialogPopIn, [this] { getWeek_friendrank(); });
}

void RankScene::hide() {
  // A second tap while the box shrinks reports nothing twice.
  if (!_panel || std::exchange(hiding_, true)) return;
  play_sound_effect(kClick);
  uMengUser_time("ranking_time", "ranking_scene_time", now() - start_time);
  end_time_count();
  DialogPanel::hide();
}

// Reports the seconds since the list was chosen: chosen at 100 and left at 130 sends 30. Going
// back to -1 makes a second call report nothing.
void RankScene::end_time_count() {
  if (gameType < 0 || gameType >= static_cast<int>(kRankTypes.size())) return;
  const ListLook& look = kLooks[gameType];
  uMengUser_time(look.time_event, look.time_name, now() - list_start_time[gameType]);
  gameType = -1;
}

// Null when ctor found no column to copy; callers have to check.
ListView* RankScene::view(RankType type) const { return views_[type].get(); }

// Choosing

void RankScene::bind_options() {
  for (const auto& [option, partner] : kOptionPairs) {
    auto* box = dynamic_cast<CheckBox*>(bg->get_child(option));
    if (!box) continue;
    // The captured view points into the string literals of kOptionPairs, so it outlives the panel.
    box->on_change([this, option = option](CheckBox&) { choose(option); });
  }
}

bool RankScene::option_chosen(std::string_view option) const {
  const auto* box = bg ? dynamic_cast<const CheckBox*>(bg->get_child(option)) : nullptr;
  return box && box->selected();
}

// The tapped option is ticked again even if the tap has just cleared it, so one of each pair stays
// chosen. Tapping "world" while "moneyrank" is ticked clears "friend" and ends in
// getMoney_Worldrank.
void RankScene::choose(std::string_view option) {
  play_sound_effect(kClick);
  for (const auto& [name, partner] : kOptionPairs) {
    if (name != option) continue;
    if (auto* box = dynamic_cast<CheckBox*>(bg->get_child(name))) box->set_selected(true);
    if (auto* other = dynamic_cast<CheckBox*>(bg->get_child(partner))) other->set_selected(false);
  }
  const bool friends = option_chosen("friend");
  const bool riches = option_chosen("moneyrank");
  if (riches) {
    friends ? getMoney_friendrank() : getMoney_Worldrank();
  } else {
    friends ? getWeek_friendrank() : getWeek_Worldrank();
  }
}

void RankScene::getWeek_friendrank() {
  uMengUser("ranking_friendnum");
  select(Friend_Win_Rank);
}

void RankScene::getWeek_Worldrank() {
  uMengUser("ranking_weeklynum");
  select(World_Win_Rank);
}

void RankScene::getMoney_friendrank() {
  uMengUser("ranking_richnum");
  select(Friend_Gold_Rank);
}

void RankScene::getMoney_Worldrank() {
  uMengUser("ranking_weeklynum");
  select(World_Gold_Rank);
}

void RankScene::select(RankType type) {
  // Choosing the list already shown keeps its time running. For another list the old one is
  // reported first, since end_time_count reads gameType, and both share nearly the same moment.
  if (gameType != type) {
    const Seconds started = now();
    end_time_count();
    list_start_time[type] = started;
    gameType = type;
  }
  for (const RankType other : kRankTypes) {
    if (ListView* list = view(other)) list->set_visible(other == type);
  }
  ListView* list = view(type);
  if (!list) return;
  auto& cache = the<Rankdata>();
  // A view with rows is only scrolled back, and its notice is hidden here because update_notice
  // runs only from showRank.
  if (list->item_count() > 0) {
    list->jump_to_start();
    if (Node* notice = bg->get_child("titile")) notice->set_visible(false);
  } else if (!cache.list(type).empty()) {
    showRank(cache.list(type), type, 1);
  } else {
    cache.request(type, 1, Rankdata::rankType);
  }
}

// Filling

void RankScene::showRank(std::span<const Rankstruct> list, RankType type, int page) {
  ListView* column = view(type);
  if (!column) return;
  for (std::size_t place = column->item_count() + 1; place <= list.size(); ++place) {
    add_row(*column, list[place - 1], place, type);
  }
  if (page <= 1) {
    column->jump_to_start();
  } else {
    // The number of rows before this page: none of page 1, kPageSize for page 2. Pages below 2 are
    // handled above, so the subtraction cannot go negative.
    const auto first = static_cast<std::size_t>(page - 1) * Rankdata::kPageSize;
    column->jump_to_item(first, 1, 0.5);
  }
  column->set_scroll_bar_opacity(column->item_count() == 0 ? 0 : kBarOpacity);
  // The four views share one notice, so a list filled while hidden must not change it.
  if (column->visible()) update_notice(type);
}

void RankScene::update_notice(RankType type) {
  Node* notice = bg ? bg->get_child("titile") : nullptr;
  const ListView* column = view(type);
  if (!notice || !column) return;
  set_label_text(notice, String_table(Text::RankingEmpty));
  notice->set_visible(column->item_count() == 0);
}

void RankScene::add_row(ListView& list, const Rankstruct& entry, std::size_t place, RankType type) {
  const Node* row_template = bgb ? bgb->get_child("playpanel") : nullptr;
  if (!row_template) return;
  std::unique_ptr<Node> made = row_template->clone();
  // The clone takes over the pattern's visibility, so it is shown explicitly.
  made->set_visible(true);
  made->set_tag(static_cast<int>(entry.user_id));
  // The list owns the row from here on; the reference is used to fill it in place.
  Node& row = list.add(std::move(made));

  const bool medalled = place <= kMedalPlaces;
  if (auto* medal = dynamic_cast<Image*>(row.get_child("rank"))) {
    medal->set_visible(medalled);
    if (medalled) medal->set_picture(kRankMedals.picture(static_cast<int>(place)));
  }
  if (Node* number = row.get_child("rank_t")) {
    number->set_visible(!medalled);
    set_label_text(number, std::to_string(place));
  }
  if (auto* name = dynamic_cast<Label*>(row.get_child("name"))) {
    name->set_text(entry.user_nick);
    getOmitText(kNameWidth, *name);
  }
  // user_chip holds chips in the riches lists and the count of hands won in the others, where the
  // chip icon is therefore removed.
  if (kLooks[type].riches) {
    set_label_text(row.get_child("string"), NumToString(entry.user_chip));
  } else {
    row.remove_child("chipimage");
    set_label_text(row.get_child("string"), std::to_string(entry.user_chip) + " " +
                                                std::string(String_table(Text::Str_rank_win)));
  }
  if (auto* head = dynamic_cast<Image*>(row.get_child("headimage"))) {
    auto& players = the<UserInfoUtil>();
    const bool own = entry.user_id == UserInfo().userId;
    head->set_picture(kMaleHead);
    players.show_head(*head, entry.user_id,
                      {.headImageUrl = own ? UserInfo().headImageUrl : entry.user_head},
                      [this](Node& tapped) { btn_playinfo(tapped); });
    // The own row shows the own current picture; the list's address is fetched all the same.
    if (own) players.requsetHeadImage(entry.user_head);
  }
}

// Pulling for more

void RankScene::ScrollViewEventListener(RankType type) {
  ListView* column = view(type);
  auto* label = bg ? dynamic_cast<Label*>(bg->get_child("getmore")) : nullptr;
  if (!column || !label) return;
  // One scroll event may ask for several things. Loading goes first and already sets the text; the
  // label is then shown for a while, or hidden once the pull is at rest.
  const PullToLoad::Step step = more_.pulled(column->pull());
  if (step.load) getMoreRank(type, *label);
  if (step.tell) {
    label->set_visible(true);
    // The timer of an earlier pull would cut the new one short: with pulls at 0 and 1.5 seconds
    // the label would vanish at 2 and not at 3.5.
    getmore_hide_.stop();
    // The handle is tested when the time is up, as the label may be gone by then.
    getmore_hide_ = label->after(kMoreLabelShown, [label = Handle<Label>(*label)] {
      if (label) label->set_visible(false);
    });
    getMoreRankPage(type, *label);
  }
  if (step.rest) label->set_visible(false);
}

void RankScene::getMoreRank(RankType type, Label& label) {
  auto& cache = the<Rankdata>();
  // Asks for more only while the reported number exceeds the rows held: 50 against 20 sends a
  // request, 50 against 50 does not.
  if (cache.get_cur_rank_num(type) > static_cast<std::int64_t>(cache.list(type).size())) {
    cache.request(type, cache.get_cur_request_page(type), Rankdata::rankType);
  }
  getMoreRankPage(type, label);
}

// Repeats the comparison of getMoreRank for the wording alone and requests nothing.
void RankScene::getMoreRankPage(RankType type, Label& label) {
  const auto& cache = the<Rankdata>();
  const bool more =
      cache.get_cur_rank_num(type) > static_cast<std::int64_t>(cache.list(type).size());
  label.set_text(String_table(more ? Text::ListLoadingMore : Text::ListNoMore));
}

// Heads

void RankScene::btn_playinfo(Node& sender) {
  the<MenuScene>().btn_playinfo(sender);
  // The profile grows the box back when it closes.
  if (bg && is_up() && the<PlayInfo>().is_up()) {
    bg->run(act::scale_to(kBehindProfile, kDialogSmallScale));
  }
}

}  // namespace zerov
