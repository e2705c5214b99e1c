#include "store/pay_dialog.h"

#include <fmt/format.h>

#include <algorithm>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/node_helpers.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui_show_string.h"
#include "core/util.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "lobby/menu_scene.h"
#include "net/http_util.h"
#include "net/socket_server.h"

namespace zerov {
namespace {

constexpr char kSuccess[] = "SUCCESS";
constexpr char kRepeat[] = "REPEAT";
constexpr char kPayFailed[] = "Google pay fail ";
/// The desktop's stand-in for the purchase record, and its window against double taps.
constexpr char kDesktopPurchaseData[] = "1";
constexpr Seconds kDesktopThrottle = 3;
/// The strike-through over a list price is drawn for a text this wide.
constexpr double kStrikeWidth = 75;
/// The usage events number the cards from 1: a card's goods id less these.
constexpr int kDiamondEventBase = 9;
constexpr int kVipEventBase = 13;

/// The product id and goods id of a row of a kind's table; none for what is not sold.
struct Product {
  std::string_view google_id;
  int shop_id = 0;
};

Product product_of(int row, int kind) {
  switch (static_cast<GoodsKind>(kind)) {
    case GoodsKind::Chips:
      if (const auto* pack = find_chip_pack(row)) return {pack->google_id, pack->shop_id};
      break;
    case GoodsKind::Diamond:
      if (const auto* card = find_diamond_row(row)) return {card->google_id, card->shop_id};
      break;
    case GoodsKind::Vip:
      if (const auto* card = find_vip_card(row)) return {card->google_id, card->shop_id};
      break;
    case GoodsKind::FirstPurchase: return {kFirstPurchaseProductId, kFirstPurchaseGoodsId};
  }
  return {};
}

SocketServer* hub() { return has<SocketServer>() ? &the<SocketServer>() : nullptr; }

void show_wait() {
  if (SocketServer* server = hub()) server->showWait();
}

void hide_wait() {
  if (SocketServer* server = hub()) server->hideWait();
}

void call(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

PayDialog::PayDialog() : DialogPanel({.ui_name = "PayDialog", .layout = "res/ui/store/dialog"}) {}

// Starting a purchase

void PayDialog::buy_shop(int row, int kind) {
  const Product product = product_of(row, kind);
  if (pending().any(UserInfo().userId)) {
    // A paid purchase still waits for the server: that one goes out, and nothing is bought.
    the<UIShowString>().show_only(std::string(String_table(Text::PurchaseStillUnconfirmed)));
    return dealGoogleData();
  }
  if (product.shop_id == 0 || product.google_id.empty()) return;
  PhoneHost* host = services().host();
  if (!host) return send_desktop(product.shop_id);
  host->buyProduct(
      std::string(product.google_id), [] { show_wait(); },
      [](const std::string& text) {
        if (has<PayDialog>()) the<PayDialog>().take_purchase(text, true);
      },
      developer_payload(UserInfo().userId, product.shop_id, kind));
}

// The host's callbacks and the lobby's resend

void PayDialog::dealGoogleData() {
  if (has<MenuScene>() && std::exchange(the<MenuScene>().fistEnterApp, false)) getPurchaseID();
  if (UserInfo().userId < 0) return;
  pending().hand_over(PendingPurchases::kNoBuyer, UserInfo().userId);
  if (!pending().any(UserInfo().userId)) return;
  show_wait();
  start_round();
}

std::string registered_product_ids() {
  std::vector<std::string_view> ids;
  for (const ChipPack& pack : dbs_chip()) ids.push_back(pack.google_id);
  for (const VipCard& card : dbs_vip()) ids.push_back(card.google_id);
  ids.push_back(kFirstPurchaseProductId);
  return fmt::format("{}", fmt::join(ids, ","));
}

void PayDialog::getPurchaseID() {
  PhoneHost* host = services().host();
  if (!host) return;
  host->initPurchaseID(registered_product_ids(), std::to_string(UserInfo().userId),
                       [](const std::string& text) {
                         if (has<PayDialog>()) the<PayDialog>().deal_unconsume_purchase(text);
                       });
}

void PayDialog::deal_unconsume_purchase(const std::string& text) { take_purchase(text, false); }

void PayDialog::take_purchase(const std::string& text, bool wait_sign) {
  const auto purchase = parse_consumed_purchase(text, UserInfo().userId);
  if (!purchase) {
    hide_wait();
    return log_warning(
        fmt::format("a consumed purchase of {} bytes does not read, and is not sent", text.size()));
  }
  // Kept under its buyer, on disk, before anything is sent.
  pending().add(*purchase);
  if (UserInfo().userId < 0) {
    // Nobody to send it for (a forced logout during the billing): it waits for the next login.
    hide_wait();
    return log_trace("a purchase paid while nobody is signed in waits for the next login");
  }
  if (purchase->user_id != UserInfo().userId) {
    // Bought by a player who has logged out since: it goes out at that player's next login.
    hide_wait();
    return log_trace("a purchase of another player is kept for that player");
  }
  if (wait_sign) show_wait();
  start_round();
}

// Sending

PendingPurchases PayDialog::pending() { return PendingPurchases(services().store()); }

void PayDialog::start_round() {
  const std::int64_t session = the<UserInfoUtil>().session();
  // A round of an earlier player ended with that player: its replies are dropped.
  if (round_request_.held() && round_session_ == session) return;
  round_session_ = session;
  round_sent_.clear();
  send_next();
}

void PayDialog::send_next() {
  if (round_session_ != the<UserInfoUtil>().session()) return;
  const auto waiting = pending().of(UserInfo().userId);
  const auto next = std::ranges::find_if(waiting, [this](const PendingPurchase& purchase) {
    return std::ranges::find(round_sent_, purchase) == round_sent_.end();
  });
  if (next == waiting.end()) {
    round_sent_.clear();
    return hide_wait();
  }
  round_sent_.push_back(*next);
  send(*next);
}

void PayDialog::send(const PendingPurchase& purchase) {
  // However the request ends the round goes on, also when the reply is dropped unanswered: a
  // round held for good would refuse every purchase for the rest of the login.
  const int ticket = round_request_.take([this] { google_pay_fails(); });
  ApiQuery query("GooglePay", "var");
  query.add("id", purchase.user_id).add("goodsId", purchase.goods_id).append_raw(purchase.data);
  the<HttpUtil>().php_send(query, {.on_reply =
                                       [purchase, ticket](const std::string& body) {
                                         auto& flow = the<PayDialog>();
                                         if (!flow.round_request_.release(ticket)) return;
                                         flow.google_pay_result(purchase, body);
                                       },
                                   .on_end =
                                       [ticket] {
                                         // Failed, or answered with nothing to read.
                                         auto& flow = the<PayDialog>();
                                         if (flow.round_request_.release(ticket)) {
                                           flow.google_pay_fails();
                                         }
                                       }});
}

void PayDialog::send_desktop(int goods_id) {
  ApiQuery query("GooglePay", "var");
  query.add("goodsId", goods_id)
      .add("id", UserInfo().userId)
      .add("googleData", kDesktopPurchaseData);
  the<HttpUtil>().php_send(query, {.on_reply =
                                       [](const std::string& body) {
                                         the<PayDialog>().google_pay_result(std::nullopt, body);
                                       },
                                   // Nothing is kept to send again: the balance follows what
                                   // the server credited, if it did.
                                   .on_failure = [] { the<PayDialog>().follow_balance(); },
                                   .delay_time = kDesktopThrottle});
}

// Replies

void PayDialog::google_pay_result(const std::optional<PendingPurchase>& sent,
                                  const std::string& body) {
  const auto reply = probufData(body);
  const auto goods = reply ? find_goods(reply->gender()) : std::nullopt;
  // The server has answered: a later failure waits the shortest time again.
  if (reply) resend_wait_ = kFirstResendWait;
  if (reply && goods) {
    if (reply->msg() == kSuccess) credit(reply->gender(), *reply);
    if (reply->msg() == kRepeat) follow_balance();
    if (reply->msg() == kSuccess || reply->msg() == kRepeat) {
      // Only the purchase that this request carried is done.
      if (sent) pending().clear(*sent);
    } else {
      the<UIShowString>().show_only(kPayFailed + reply->msg());
    }
  }
  if (!sent) return hide_wait();
  send_next();
}

void PayDialog::google_pay_fails() {
  // The purchase stays and goes out again on its own, as well as at the next lobby opening or
  // purchase attempt: the server may have credited it with the reply lost on the way.
  schedule_resend();
  send_next();
}

void PayDialog::schedule_resend() {
  if (resend_) return;
  const Seconds wait = std::exchange(resend_wait_, std::min(resend_wait_ * 2, kLongestResendWait));
  resend_ = Timer::after(wait, [this, session = the<UserInfoUtil>().session()] {
    if (session != the<UserInfoUtil>().session() || !pending().any(UserInfo().userId)) return;
    start_round();
  });
}

void PayDialog::follow_balance() {
  // A purchase credited before, whose reply was lost: the record and every balance follow what
  // the server holds now.
  the<UserInfoUtil>().updateMyInfo([] {
    the<UserInfoUtil>().updata_goldcoin(UserInfo().goldCoin);
    if (has<MenuScene>()) the<MenuScene>().updateUserVip();
  });
}

void PayDialog::credit(int goods_id, const RequestData& reply) {
  UserInfoTable& player = UserInfo();
  player.has_pay = 1;
  BonusAnimalScene(reply.score());
  player.goldCoin = reply.goldcoin();
  const GoodsKind kind = find_goods(goods_id)->kind;
  if (kind == GoodsKind::Chips) report_purchase(kind, goods_id, 0);
  if (kind == GoodsKind::Diamond) {
    report_purchase(kind, goods_id, std::exchange(player.diamond, goods_id));
    call(screens.initDaoju);
  }
  if (kind == GoodsKind::Vip) {
    report_purchase(kind, goods_id, std::exchange(player.vip, goods_id));
    if (has<MenuScene>()) the<MenuScene>().updateUserVip();
    call(screens.initVip);
  }
  the<UserInfoUtil>().updata_goldcoin(reply.goldcoin());
  hide();
  call(screens.shop_return);
  if (goods_id == kFirstPurchaseGoodsId) {
    player.first_pay = 1;
    if (has<MenuScene>()) the<MenuScene>().updata_firstpaywidget();
  }
  call(screens.hide_first_pay);
  call(screens.request_history);
}

void PayDialog::report_purchase(GoodsKind kind, int goods_id, int owned_before) {
  if (kind == GoodsKind::Chips) return uMengUser(fmt::format("store_chip{}_buynum", goods_id));
  const bool diamond = kind == GoodsKind::Diamond;
  const char* name = diamond ? "prop" : "vip";
  const int base = diamond ? kDiamondEventBase : kVipEventBase;
  if (owned_before == 0) {
    return uMengUser(fmt::format("store_{}{}_buynum", name, goods_id - base));
  }
  uMengUser(fmt::format("store_{}{}to{}buynum", name, owned_before - base, goods_id - base));
}

// The diamond dialog

void PayDialog::show(int row, int kind) {
  id = row;
  goods_type = kind;
  open();
}

void PayDialog::ctor(Node& panel) {
  bind_box(panel);
  const DiamondCard* card = find_diamond_row(id);
  if (!bg || !card) return;
  const auto child = [this](std::string_view path) { return bg->get_child(path); };
  if (Node* close = child("btn_close")) close->on_tap([this](Node&) { hide(); });
  set_label_text(child("title"), String_table(card->name_id));
  set_label_text(child("num_now"), NumToString(card->get_now));
  set_image_picture(child("icon_now"), card->icon_now);
  set_label_text(child("num_days"), NumToString(card->get_days));
  set_image_picture(child("icon_days"), card->icon_days);
  set_label_text(child("days_text"),
                 fmt::format("X {} {}", kDiamondDays, String_table(Text::DaysUnit)));
  set_label_text(child("total"),
                 fmt::format("{}  {}  {}", String_table(Text::DiamondTotalCaption),
                             NumToString(card->total()), String_table(Text::Str_store_chip)));
  set_label_text(child("price"), "$" + card->off_price.text());
  set_label_text(child("old_price"), "$" + card->price.text());
  if (Node* line = child("old_price_line"); line && child("old_price")) {
    line->set_scale({child("old_price")->size().width / kStrikeWidth, line->scale().y});
  }
  auto* pay = dynamic_cast<Button*>(child("btn_pay"));
  if (!pay) return;
  pay->set_title(String_table(Text::Str_pay_buy));
  // A card at or below the one owned is not sold again.
  pay->set_enabled(UserInfo().diamond < card->shop_id);
  pay->on_tap([this, row = id](Node&) { buy_shop(row, static_cast<int>(GoodsKind::Diamond)); });
}

}  // namespace zerov
