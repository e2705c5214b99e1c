#include "social/fankui_list.h"

#include <algorithm>
#include <utility>

#include "account/user_info.h"
#include "core/node_helpers.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/util.h"
#include "engine/action.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "lobby/menu_scene.h"
#include "social/fankui.h"
#include "social/fankuidata.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr double kBoxDrop = 15;  ///< the box stands this far below the screen's centre
constexpr double kTextSize = 30;
constexpr double kTextWrap = 650;
constexpr double kTextTop = 10;        ///< from the bubble's top to the text's
constexpr double kTextLeft = 24;       ///< from the bubble's left edge, in the player's bubble
constexpr double kReplyTextLeft = 38;  ///< the same in a reply's bubble
constexpr double kBubbleSpare = 20;    ///< a grown bubble is the text's height and this
constexpr double kEntrySpare = 20;     ///< a grown entry is the bubble, the time line and this
constexpr double kTimeLine = 30;       ///< the height of an entry's time line
constexpr Seconds kDatalabelShown = 2;
constexpr double kBarShown = 110;

}  // namespace

void FankuiList::show() { open(); }

void FankuiList::ctor(Node& panel) {
  bgb = panel;
  hiding_ = false;
  getMoreFeed.loading = false;
  page_.drop();
  bind_box(panel);
  if (!bg) return;
  bg->set_y(bg->position().y - kBoxDrop);
  set_label_text(bg->get_child("head"), String_table(Text::FeedbackTitle));
  if (Node* close = bg->get_child("close")) close->on_tap([this](Node&) { hide(); });
  if (ListView* entries = list())
    entries->on_scroll([this](ScrollView&) { ScrollViewEventListener(); });
  getFankuiList();
}

void FankuiList::getFankuiList() {
  auto& store = the<Fankuidata>();
  // The history asks the server only when the store holds nothing: new replies come in
  // through the lobby's notice, older pages through the pull.
  if (store.get_cur_num() > 0) {
    draw(store.getdata());
  } else {
    ask(1);
  }
}

void FankuiList::ask(int page) {
  showLoading(bg.get());
  const int request = page_.start();
  the<Fankuidata>().request_funkui_data(page, [this, request] {
    if (!page_.end(request) || !is_up()) return;
    getMoreFeed.loading = false;
    deleteLoading(bg.get());
  });
}

void FankuiList::hide() {
  if (!_panel || std::exchange(hiding_, true)) return;
  play_sound_effect(kClick);
  if (Node* compose = the<Fankui>().box()) compose->run(act::scale_to(kDialogPopIn, 1));
  DialogPanel::hide();
}

ListView* FankuiList::list() const {
  return bg ? dynamic_cast<ListView*>(bg->get_child("feedbackList")) : nullptr;
}

void FankuiList::setFankuiList(const std::vector<Fankuistruct>& entries) {
  if (is_up() && !hiding_) draw(entries);
}

void FankuiList::draw(const std::vector<Fankuistruct>& entries) {
  the<Fankui>().set_badge(false);
  the<MenuScene>().has_new_fankui = false;
  the<MenuScene>().set_fankui_statu(false);
  ListView* view = list();
  if (!view) return;
  view->remove_children();
  std::vector<std::int64_t> drawn;
  for (const Fankuistruct& entry : entries) {
    if (std::ranges::find(drawn, entry.fankui_id) != drawn.end()) continue;
    drawn.push_back(entry.fankui_id);
    add_entry(*view, "feedback", entry.fankui_id, entry.actor_fankui_time,
              entry.actor_fankui_context, false);
    if (!entry.system_fankui_context.empty()) {
      add_entry(*view, "feedback_sys", entry.fankui_id, entry.system_fankui_time,
                entry.system_fankui_context, true);
    }
  }
  const bool empty = view->item_count() == 0;
  if (Node* label = bg->get_child("label")) {
    label->set_visible(empty);
    set_label_text(label, String_table(Text::FeedbackEmpty));
  }
  view->set_scroll_bar_opacity(empty ? 0 : kBarShown);
  view->jump_to_start();
}

void FankuiList::add_entry(ListView& view, const char* kind, std::int64_t id,
                           const std::string& time, const std::string& text, bool reply) {
  const Node* entry_template = bgb ? bgb->get_child(kind) : nullptr;
  if (!entry_template) return;
  std::unique_ptr<Node> made = entry_template->clone();
  made->set_visible(true);
  made->set_tag(static_cast<int>(id));
  Node& entry = view.add(std::move(made));
  Node* bubble = entry.get_child("list");
  auto* head = dynamic_cast<Image*>(entry.get_child("headimage"));
  if (!bubble || !head) return;
  set_label_text(entry.get_child("info"), time);
  auto block = std::make_unique<Label>(text, kTextSize);
  block->set_wrap_width(kTextWrap);
  block->set_align(Align::Left);
  block->set_anchor({0, 1});
  Label& placed = bubble->add(std::move(block));
  // A text taller than the bubble grows the bubble, and the entry with it.
  if (placed.size().height > bubble->size().height) {
    bubble->set_size({bubble->size().width, placed.size().height + kBubbleSpare});
    entry.set_size({entry.size().width, bubble->size().height + kTimeLine + kEntrySpare});
  }
  const double top = entry.size().height - kTimeLine;
  if (Node* info = entry.get_child("info")) info->set_y(top + kTimeLine / 2);
  bubble->set_y(top);
  head->set_y(top);
  placed.set_position({reply ? kReplyTextLeft : kTextLeft, bubble->size().height - kTextTop});
  // The operator's picture stands as it is; the player's own head is drawn round.
  if (!reply) the<UserInfoUtil>().addClipHead(UserInfo().userId, *head);
}

void FankuiList::ScrollViewEventListener() {
  ListView* view = list();
  auto* label = bg ? dynamic_cast<Label*>(bg->get_child("datalabel")) : nullptr;
  if (!view || !label) return;
  const auto& store = the<Fankuidata>();
  const bool more = store.getTotalNum() > static_cast<std::int64_t>(store.get_cur_num());
  const double pull = view->pull();
  const bool was_loading = getMoreFeed.loading;
  const PullToLoad::Step step = getMoreFeed.pulled(pull);
  if (step.tell && store.get_cur_num() > 0) {
    label->set_text(String_table(more ? Text::ListLoadingMore : Text::ListNoMore));
    label->set_visible(true);
    datalabel_hide_.stop();
    datalabel_hide_ = label->after(kDatalabelShown, [label = Handle<Label>(*label)] {
      if (label) label->set_visible(false);
    });
  }
  if (step.load) {
    if (more) {
      getMoreFankui();
    } else {
      getMoreFeed.loading = was_loading;  // nothing more to load: the mark stays as it was
    }
  }
  if (step.rest) label->set_visible(false);
}

void FankuiList::getMoreFankui() {
  auto& store = the<Fankuidata>();
  if (store.getTotalNum() <= static_cast<std::int64_t>(store.get_cur_num())) return;
  ask(store.get_cur_request_page());
}

}  // namespace zerov
