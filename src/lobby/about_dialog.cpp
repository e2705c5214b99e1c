/*
 * Shows three long texts under three check boxes that act as tabs. Opening stamps the time and
 * `ctor()` wires the panel; from then on a tap on a box runs through `select()`, which repaints
 * the boxes and hands the chosen text to `textShow()`. Closing reports how long the dialog was
 * open and gives the settings box its size back.
 */
#include "lobby/about_dialog.h"

#include <array>

#include "core/node_helpers.h"
#include "core/services.h"
#include "core/texts.h"
#include "core/util.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "lobby/setting.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr double kTextSize = 30;
constexpr double kTextWidth = 750;
constexpr Color kSelectedTitle{255, 255, 255, 255};
constexpr Color kUnselectedTitle{142, 253, 246, 255};

// Ties a tab to the name of its check box in the layout and to its title. `initcheck()` and
// `select()` both walk this table, so a new tab needs an entry here and a case in the switch of
// `select()`.
struct TabSpec {
  AboutDialog::Tab tab;
  const char* box;
  Text title;
};
constexpr std::array<TabSpec, 3> kTabs{{
    {AboutDialog::about_tab, "about", Text::Str_about_about},
    {AboutDialog::pri, "pri", Text::Str_about_permissions},
    {AboutDialog::desorition, "desorition", Text::Str_about_desprition},
}};

constexpr std::string_view kTerms =
    "    This game is played for entertainment only. Its chips have no cash value: they cannot "
    "be exchanged for money, goods or anything else, and nothing can be won in it but chips.\n"
    "    The game is provided as it is. The operator may change, pause or end it, its rooms, "
    "its rewards and its prices, and is not liable for chips or progress lost through faults, "
    "interruptions or misuse of an account.\n"
    "    The following conduct is forbidden:\n"
    "    (1) cheating of any kind, including playing together against other players at a "
    "table;\n"
    "    (2) using programs that play for you or read or change the game;\n"
    "    (3) buying, selling or trading chips or accounts, or passing chips on outside the "
    "game;\n"
    "    (4) abusing, threatening or harassing other players;\n"
    "    (5) offensive, hateful or misleading names, pictures or messages;\n"
    "    (6) pretending to be the operator or another player;\n"
    "    (7) exploiting faults of the game instead of reporting them;\n"
    "    (8) anything that breaks the law or the rights of others.\n"
    "    The operator may warn, limit, suspend or close an account that breaks these rules, "
    "and take back chips gained through them.\n"
    "    A guest account belongs to this device. Bind it to an e-mail account in your profile "
    "to keep your chips if the device is lost or replaced.\n";

constexpr std::string_view kRights =
    "    All rights in the game, its pictures, sounds and texts are reserved by their owners.";

}  // namespace

const std::string_view AboutDialog::policy =
    "    This policy says what the game keeps about you and why.\n"
    "    A guest account is tied to an identifier of this device, so that the device finds its "
    "account again. An e-mail account keeps the address you register with; the game "
    "remembers it on this device to sign you in again.\n"
    "    The operator's servers keep your name, your head picture, your chips, your purchases "
    "and your game statistics, which other players see in the rankings and in your profile.\n"
    "    Purchases are made through the billing of your phone's platform. The game receives "
    "a confirmation of each purchase, never your payment details.\n"
    "    The game counts which of its screens and buttons are used, to learn what players "
    "need. These counts do not carry your messages or your payment details.\n"
    "    Permissions: the game needs the network to play, and your pictures only when you "
    "choose a new head picture yourself.\n"
    "    Your settings, such as sound and vibration, are kept on this device.";

const std::string_view AboutDialog::description =
    "Fair play and security\n"
    "Accounts and data\n"
    "    Every action that changes your chips is decided and recorded by the game server, not "
    "by your device. Bind a guest account to an e-mail account to keep it safe.\n"
    "Dealing\n"
    "    The cards are shuffled and dealt by the game server. Your device does not decide "
    "which cards come, and it shows other players' cards only when the hand shows them.\n"
    "Shuffle and random seed\n"
    "    Each deck is shuffled by the server's random generator, so every order of the cards "
    "can come. Neither the operator's staff nor the players choose the cards of a hand.\n"
    "Collusion\n"
    "    Playing together against others at a table is forbidden. Accounts found doing so are "
    "limited or closed, and the chips gained are taken back.";

AboutDialog::AboutDialog() : DialogPanel({.ui_name = "About", .layout = "res/ui/setting/about"}) {}

std::string AboutDialog::about() const {
  std::string text(kTerms);
  // The contact paragraph goes between the terms and the rights, and is left out entirely when no
  // address is set.
  const std::string& contact = services().settings().contact_email;
  if (!contact.empty()) text += "    Questions and reports: " + contact + ".\n";
  return text + std::string(kRights);
}

void AboutDialog::show() {
  // Stamped before `open()`; `hide()` subtracts this value to get the time spent in the dialog.
  opened_at = services().clock().now();
  open();
}

void AboutDialog::ctor(Node& panel) {
  bind_box(panel);
  // A child that is absent or of another type gives null here, and its text is simply not set.
  if (auto* head = dynamic_cast<Label*>(panel.get_child("bg.head"))) {
    head->set_text(String_table(Text::Str_setting_about));
  }
  set_touch_end(panel.get_child("bg.close"), [this](Node&) { hide(); });
  initcheck();
}

void AboutDialog::initcheck() {
  for (const TabSpec& entry : kTabs) {
    // Without `bg` or the named box the entry is skipped, and the other tabs still work.
    auto* box = dynamic_cast<CheckBox*>(bg ? bg->get_child(entry.box) : nullptr);
    if (!box) continue;
    if (auto* title = dynamic_cast<Label*>(box->get_child("title"))) {
      title->set_text(String_table(entry.title));
    }
    // A copy is captured, so that the callback keeps its own tab after the loop has moved on.
    const Tab tab = entry.tab;
    box->on_change([this, tab](CheckBox&) {
      play_sound_effect(kClick);
      select(tab);
    });
  }
  // Puts the boxes, the title colours and the list into one agreed state, with the terms showing
  // before any tap.
  select(about_tab);
}

void AboutDialog::select(Tab tab) {
  for (const TabSpec& entry : kTabs) {
    auto* box = dynamic_cast<CheckBox*>(bg ? bg->get_child(entry.box) : nullptr);
    if (!box) continue;
    // Each box is set from the chosen tab, not toggled. A tap that switched the current tab's own
    // box off is therefore undone here, and exactly one entry of the table stays selected.
    box->set_selected(entry.tab == tab);
    if (Node* title = box->get_child("title")) {
      title->set_color(entry.tab == tab ? kSelectedTitle : kUnselectedTitle);
    }
  }
  switch (tab) {
    // `about()` returns a temporary string that lives until `textShow()` returns, so `textShow()`
    // must not keep the view. The other two texts are views of literals, which live as long as the
    // program.
    case about_tab: return textShow(about());
    case pri: return textShow(policy);
    case desorition: return textShow(description);
  }
}

void AboutDialog::textShow(std::string_view text) {
  auto* list = dynamic_cast<ListView*>(bg ? bg->get_child("list") : nullptr);
  if (!list) return;
  // The old text goes first, so the list holds a single item at a time.
  list->remove_children();
  auto label =
      std::make_unique<Label>(text, TextStyle{.font = {.path = kEnglishFont, .size = kTextSize},
                                              .wrap_width = kTextWidth,
                                              .align = Align::Left});
  label->set_color(kSelectedTitle);
  // The list gets a plain node as its item. It takes the label's size, and the label sits with its
  // anchor corner on the node's origin, so the wrapped text fills the item exactly.
  auto item = std::make_unique<Node>();
  // Read while `label` still owns the node; after the move below the pointer is empty.
  item->set_size(label->size());
  label->set_anchor({0, 0});
  label->set_position({0, 0});
  item->add(std::move(label));
  list->add(std::move(item));
  // Otherwise a text chosen after scrolling could open at the old position.
  list->jump_to_start();
}

void AboutDialog::hide() {
  // A second call would play the click, grow the settings box and report the time again.
  if (!is_up()) return;
  play_sound_effect(kClick);
  the<Setting>().grow_back();
  // Reported in whole seconds, cut and not rounded: opened at 10.0 and closed at 14.9 counts as 4.
  uMengUser_time("setting_abouttime", "setting_aboutscene",
                 static_cast<int>(services().clock().now() - opened_at));
  DialogPanel::hide();
}

}  // namespace zerov
