#pragma once

#include <array>
#include <span>

#include "core/panel.h"
#include "core/pull_to_load.h"
#include "engine/timer.h"
#include "lobby/rankdata.h"

namespace zerov {

class Label;
class ListView;

/// The rankings, over the lobby: one of the four lists of `Rankdata` at a time, chosen by two
/// pairs of options (weekly wins or riches, friends or world). Each list is a column of rows
/// (place, head, name, value) that grows by a page when pulled up past its last row. A tap on a
/// head opens that player's profile.
class RankScene : public DialogPanel {
 public:
  /// The tags of the four views.
  enum ViewTag : int {
    friend_rich_tag = 1,
    world_rich_tag = 2,
    friend_win_tag = 3,
    world_win_tag = 4
  };

  RankScene() : DialogPanel({.ui_name = "RankScene", .layout = "res/ui/Rank/Rank"}) {}

  /// Opens the panel on the friends' weekly wins unless it is open; either way starts the count
  /// of the time spent in it.
  void show();
  /// Plays the click, reports the time spent and shrinks the panel away.
  void hide() override;

  /// Appends to the view of `type` the rows of `list` past those it holds; `page` 1 scrolls to
  /// the top, a later page to its first row. Nothing while the panel is not open.
  void showRank(std::span<const Rankstruct> list, RankType type, int page);
  /// A head picture's tap, here and on the table's player card: the profile of the player whose
  /// id is the sender's tag, with the rankings box shrunk behind it while the panel is open.
  void btn_playinfo(Node& sender);

  // The four selections.
  void getWeek_friendrank();
  void getWeek_Worldrank();
  void getMoney_friendrank();
  void getMoney_Worldrank();

  /// The box, which shrinks behind a profile opened from it.
  Node* box() const { return bg.get(); }
  /// The view of a list while the panel is open.
  ListView* view(RankType type) const;

 protected:
  void ctor(Node& panel) override;

 private:
  void bind_options();
  void choose(std::string_view option);
  void select(RankType type);
  void ScrollViewEventListener(RankType type);
  void getMoreRank(RankType type, Label& label);
  void getMoreRankPage(RankType type, Label& label);
  void update_notice(RankType type);
  void add_row(ListView& list, const Rankstruct& entry, std::size_t place, RankType type);
  void end_time_count();
  bool option_chosen(std::string_view option) const;

  Handle<> bgb;
  std::array<Handle<ListView>, kRankTypes.size()> views_;
  /// The list whose time is counted, or -1 until the first selection.
  int gameType = -1;
  Seconds start_time = 0;
  std::array<Seconds, kRankTypes.size()> list_start_time{};
  PullToLoad more_{.load_past = 80, .tell_past = 30, .rest_at = 20};
  Running getmore_hide_;
  bool hiding_ = false;
};

}  // namespace zerov
