#include <fmt/format.h>

#include <algorithm>

#include "core/goods.h"
#include "devserver/api.h"
#include "devserver/api_replies.h"
#include "devserver/output.h"

// The chips: purchases, rewards, the sign-in and the daily tasks.

namespace zerov::devserver {
namespace {

constexpr char kRepeat[] = "REPEAT";
/// The purchase record of the desktop, which has no billing: each request is a purchase.
constexpr char kDesktopPurchase[] = "1";
/// The chips that the tutorial gives, once a player.
constexpr std::int64_t kTutorialReward = 2000;
constexpr int kPurchasePage = 10;
/// The task type of the daily tasks; the server keeps no other.
constexpr int kDailyTaskType = 4;

/// What a purchase of a goods id gives and costs: the row whose product id the billing named,
/// else the first row of the goods id. Nothing for goods that are not sold.
struct Sale {
  std::string_view product_id;
  std::int64_t chips = 0;
  std::int64_t price_cents = 0;
};

std::optional<Sale> sale_of(int goods_id, std::string_view product_id) {
  std::vector<Sale> rows;
  for (const ChipPack& pack : dbs_chip()) {
    if (pack.shop_id == goods_id) rows.push_back({pack.google_id, pack.chips, pack.price.cents});
  }
  for (const DiamondCard& card : dbs_diamond()) {
    if (card.shop_id == goods_id) {
      rows.push_back({card.google_id, card.get_now, card.off_price.cents});
    }
  }
  for (const VipCard& card : dbs_vip()) {
    if (card.shop_id == goods_id) rows.push_back({card.google_id, card.chips, card.price.cents});
  }
  if (goods_id == kFirstPurchaseGoodsId) {
    rows.push_back({kFirstPurchaseProductId, kFirstPurchaseChips, kFirstPurchasePrice.cents});
  }
  std::erase_if(rows, [](const Sale& sale) { return sale.product_id.empty(); });
  if (rows.empty()) return std::nullopt;
  if (product_id.empty()) return rows.front();
  const auto named = std::ranges::find(rows, product_id, &Sale::product_id);
  if (named == rows.end()) return std::nullopt;
  return *named;
}

/// The desktop names no product. For a diamond card it buys the row that the store offers over
/// the card owned: the upgrade from it, with the upgrade's price and chips.
std::string desktop_product(int goods_id, int owned_diamond) {
  for (const int row : diamond_tab_rows(owned_diamond)) {
    const DiamondCard* card = find_diamond_row(row);
    if (card && card->shop_id == goods_id) return std::string(card->google_id);
  }
  return {};
}

}  // namespace

Api::Reply Api::google_pay(const Call& call) {
  const int goods_id = int(number(call.query, "goodsId").value_or(0));
  const std::string data = text(call.query, "googleData");
  // The desktop has no purchase record: every request is a purchase of its own.
  const bool desktop = data == kDesktopPurchase;
  const std::string order_id = desktop ? "desktop-" + new_token() : data;
  const std::string product =
      desktop ? desktop_product(goods_id, accounts_.cards(call.caller->id).diamond)
              : text(call.query, "productId");
  const auto sale = sale_of(goods_id, product);
  RequestData reply;
  reply.set_gender(goods_id);
  if (!sale || order_id.empty()) {
    reply.set_msg(sale ? "The purchase record is missing!" : "These goods are not sold!");
    return reply;
  }
  const auto credit = accounts_.credit_purchase(call.caller->id, order_id, goods_id, sale->chips,
                                                sale->price_cents);
  if (!credit.value) {
    reply.set_msg(credit.refusal);
    return reply;
  }
  reply.set_msg(credit.value->repeat ? kRepeat : kSuccess);
  reply.set_score(int32(credit.value->chips));
  reply.set_goldcoin(int32(credit.value->balance));
  trace(fmt::format("api: purchase of goods {} {}", goods_id,
                    credit.value->repeat ? "seen before" : "credited"));
  return reply;
}

Api::Reply Api::ads_reward(const Call& call) {
  const ChipPack* free_pack = find_chip_pack(1);
  RequestData reply = success();
  reply.set_goldcoin(int32(accounts_.add_chips(call.caller->id, free_pack ? free_pack->chips : 0)));
  return reply;
}

Api::Reply Api::relief(const Call& call) {
  const std::optional<User> user = accounts_.take_relief(call.caller->id);
  if (!user) return refusal("No relief chips are left!");
  RequestData reply = success();
  reply.set_goldcoin(int32(user->chips));
  reply.set_generalfinish(user->relief_left);
  return reply;
}

Api::Reply Api::tutorial_reward(const Call& call) {
  // Skipped, left or finished, the tutorial pays once; a second claim is refused and carries no
  // balance, so that the client keeps its own.
  const auto balance = accounts_.reward_tutorial(call.caller->id, kTutorialReward);
  if (!balance) return refusal("The tutorial reward was taken already!");
  RequestData reply = success();
  reply.set_goldcoin(int32(*balance));
  reply.set_score(1);
  return reply;
}

Api::Reply Api::sign_in(const Call& call) {
  const std::optional<SignIn> credited = accounts_.sign_in(call.caller->id);
  if (!credited) return refusal("Today's reward is already collected!");
  RequestData reply = success();
  reply.set_goldcoin(int32(credited->balance));
  return reply;
}

Api::Reply Api::purchase_list(const Call& call) {
  const int page = int(std::max<std::int64_t>(number(call.query, "page").value_or(1), 1));
  const auto [records, total] =
      accounts_.purchases(call.caller->id, (page - 1) * kPurchasePage, kPurchasePage);
  RequestData reply;
  for (const PurchaseRecord& record : records) {
    reply.add_arr(fmt::format("{},{},{},{}", record.goods_id, record.bought_at,
                              Usd{record.price_cents}.text(), record.id));
  }
  reply.set_totalnum((total + kPurchasePage - 1) / kPurchasePage);
  reply.set_winnum(total);
  return reply;
}

Api::Reply Api::task_list(const Call& call) {
  RequestData reply = success();
  if (number(call.query, "taskType") != kDailyTaskType) return reply;
  for (const std::string& record : accounts_.task_records(call.caller->id)) {
    reply.add_arr(record);
  }
  return reply;
}

Api::Reply Api::task_reward(const Call& call) {
  const auto task_id = number(call.query, "taskId");
  const auto balance =
      task_id ? accounts_.claim_task(call.caller->id, int(*task_id)) : std::nullopt;
  RequestData reply;
  reply.set_result(balance.has_value());
  if (!balance) return reply;
  reply.set_msg(kSuccess);
  reply.set_goldcoin(int32(*balance));
  return reply;
}

Api::Reply Api::task_check(const Call& call) {
  RequestData reply = success();
  reply.set_gold(accounts_.has_unclaimed_task(call.caller->id) ? 1 : 0);
  return reply;
}

}  // namespace zerov::devserver
