#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/game_data.h"
#include "core/texts.h"

namespace zerov {

/// A price in US cents. The store writes it after "$" as a plain number: 0.99, 14.9, 0.
struct Usd {
  std::int64_t cents = 0;

  /// Dollars with the decimals that are not 0: "0.99", "7.5", "15".
  std::string text() const;
  auto operator<=>(const Usd&) const = default;
};

/// What a goods id names.
enum class GoodsKind : int { Chips = 1, Diamond = 2, Vip = 3, FirstPurchase = 4 };

/// The goods id of the free chip pack, a video-advert reward that is never sold.
inline constexpr int kFreeChipsGoodsId = 0;
/// The goods id of the first-purchase pack, which the first-purchase offer holds.
inline constexpr int kFirstPurchaseGoodsId = 201;
/// The first-purchase pack's product id in the billing.
inline constexpr std::string_view kFirstPurchaseProductId = "monthlybigoffer3f99package";
/// What the first-purchase pack gives and costs.
inline constexpr std::int64_t kFirstPurchaseChips = 1'000'000;
inline constexpr Usd kFirstPurchasePrice{399};
/// A diamond card pays its daily chips for this many days.
inline constexpr int kDiamondDays = 30;

/// A chip pack: 1 to 8 in the store, 100 to 105 in the quick shop at the table.
struct ChipPack {
  int id;
  int shop_id;                 ///< the goods id
  std::string_view google_id;  ///< the billing product id; empty for the free pack
  Usd price;
  Usd off_price;          ///< equal to `price` in every row
  std::string_view name;  ///< the amount as display text, "60K"
  Chips chips;
  std::string_view icon;
  std::string_view off_icon;  ///< badge picture, or empty
};

/// A diamond card (rows 1 to 4) or an upgrade from one card to a higher one (rows 5 to 10),
/// which carries the goods id of the card it leads to.
struct DiamondCard {
  int id;
  int shop_id;  ///< the goods id: the diamond level that the row gives, 10 to 13
  std::string_view google_id;
  std::string_view youmeng_name;  ///< the usage event of a tap on the row
  Text name_id;
  std::string_view icon;
  Usd price;      ///< shown struck through
  Usd off_price;  ///< the price to pay
  std::string_view off_icon;
  Chips get_now;   ///< paid at once
  Chips get_days;  ///< paid each day for `kDiamondDays` days
  std::string_view icon_now;
  std::string_view icon_days;

  Chips total() const { return get_now + kDiamondDays * get_days; }
};

/// A VIP card.
struct VipCard {
  int id;       ///< also the number of its button on the store's VIP tab
  int shop_id;  ///< the goods id: the VIP level that the card gives, 14 to 17
  std::string_view google_id;
  Text name_id;
  int days;                       ///< valid for
  int jiuji;                      ///< relief grants that come with the card
  Chips get_day;                  ///< paid each day
  Chips chips;                    ///< paid at once
  std::string_view youmeng_name;  ///< the usage event of a tap on its button
  Usd price;
  Usd off_price;
  std::string_view icon;
  std::string_view d_icon;    ///< the diamond card that comes with it
  std::string_view off_cion;  ///< badge picture (so spelled)
};

/// The tables, each in ascending id order.
std::span<const ChipPack> dbs_chip();
/// A pack as the store, the purchase history and the receipt mail name it: "60K Chips".
std::string chip_pack_name(const ChipPack& pack);
std::span<const DiamondCard> dbs_diamond();
std::span<const VipCard> dbs_vip();

/// Rows by row id; null when the table has none.
const ChipPack* find_chip_pack(int id);
const DiamondCard* find_diamond_row(int id);
const VipCard* find_vip_card(int id);

/// What a goods id names: the first chip row, else the first diamond row, else the first VIP
/// row with that goods id. The first-purchase pack has no row.
struct Goods {
  GoodsKind kind;
  const ChipPack* chip = nullptr;
  const DiamondCard* diamond = nullptr;
  const VipCard* vip = nullptr;
};
std::optional<Goods> find_goods(int goods_id);

/// Whether a row can be bought: the free pack and a row without a product id cannot.
bool for_sale(int shop_id, std::string_view google_id);

/// The quick shop's pack for a table's least buy-in (pack 103 is never offered).
int quick_shop_pack(Chips least_buy_in);

/// The four rows of the store's diamond tab for the player's diamond level (0 for none).
std::array<int, 4> diamond_tab_rows(int diamond_level);

}  // namespace zerov
