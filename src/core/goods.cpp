/*
 * Keeps the store's catalogue of chip packs, diamond cards and VIP cards, and chooses which rows a
 * screen offers. A row has its own id and a goods id; the `find_` functions for one table take the
 * first, while `find_goods` takes the second and searches all three tables. Two choosers return
 * row ids, not goods ids: one picks a quick-shop pack from a buy-in, the other picks the diamond
 * tab's four rows from the card owned. The rows are constants, so pointers to them stay valid.
 */
#include "core/goods.h"

#include "core/table_rows.h"

namespace zerov {
namespace {

// Prices are whole cents, so 14.99 is written 1499 and no rounding creeps in.
constexpr Usd usd(std::int64_t cents) { return {cents}; }

// Row id and goods id differ in the first eight rows: row 2 is goods 1, so passing one for the
// other finds the wrong pack without an error. From 100 on the two are equal. The name is the
// short form of the chip count and must be changed with it.
constexpr auto kChipPacks = std::to_array<ChipPack>({
    // id, goods id, product id, price, offer price, name, chips, icon, badge
    {1, 0, "", usd(0), usd(0), "800", 800, "res/store/store_1chips.png", "res/store/freebiao.png"},
    {2, 1, "storechipsprice0f99base", usd(99), usd(99), "60K", 60000, "res/store/store_2chips.png",
     "res/store/store_discount02.png"},
    {3, 2, "storechipsprice2f99base", usd(299), usd(299), "185K", 185000,
     "res/store/store_5chips.png", "res/store/store_discount1_50.png"},
    {4, 3, "storechipsprice9f99base", usd(999), usd(999), "768K", 768000,
     "res/store/store_10chips.png", "res/store/store_discount1_50.png"},
    {5, 4, "storechipsprice14f99base", usd(1499), usd(1499), "1.18M", 1180000,
     "res/store/store_50chips.png", "res/store/store_discount1_30.png"},
    {6, 5, "storechipsprice29f99base", usd(2999), usd(2999), "2.4M", 2400000,
     "res/store/store_100chips.png", "res/store/store_discount1_30.png"},
    {7, 6, "storechipsprice49f99base", usd(4999), usd(4999), "4.1M", 4100000,
     "res/store/store_200chips.png", "res/store/store_discount1_30.png"},
    {8, 7, "storechipsprice99f99base", usd(9999), usd(9999), "10M", 10000000,
     "res/store/store_500chips.png", ""},
    // The billing platform knows pack 100 with the double s.
    {100, 100, "gamepagechipssprice0f99base", usd(99), usd(99), "60K", 60000,
     "res/store/store_1chips.png", ""},
    {101, 101, "gamepagechipsprice3f99base", usd(399), usd(399), "250K", 250000,
     "res/store/store_2chips.png", ""},
    {102, 102, "gamepagechipsprice9f99base", usd(999), usd(999), "768K", 768000,
     "res/store/store_5chips.png", ""},
    {103, 103, "gamepagechipsprice14f99base", usd(1499), usd(1499), "1.18M", 1180000,
     "res/store/store_10chips.png", ""},
    {104, 104, "gamepagechipsprice49f99base", usd(4999), usd(4999), "4.1M", 4100000,
     "res/store/store_100chips.png", ""},
    {105, 105, "gamepagechipsprice99f99base", usd(9999), usd(9999), "10M", 10000000,
     "res/store/store_200chips.png", ""},
});

// An upgrade row carries the goods id of the card it leads to: 11 stands in row 2 and in row 5, so
// only the row id or the product id tells a purchase from an upgrade. Chips at once are the
// difference between the two cards: blue to red gives 25000000 - 11000000 = 14000000. The offer
// price is the difference between their offer prices less one cent: 2249 - 749 - 1 = 1499. The
// daily chips are the new card's in full. A change to rows 1 to 4 therefore reaches the upgrades
// too.
constexpr auto kDiamondRows = std::to_array<DiamondCard>({
    // id, goods id, product id, usage event, name, icon, price, offer price, badge,
    // chips at once, chips a day, picture of each
    {1, 10, "storebluediamondprice14f99discount0f5", "store_prop1num", Text::DiamondCardBlue,
     "res/store/store_bluediamond.png", usd(1499), usd(749), "res/store/store_discount2_50.png",
     11000000, 300000, "res/store/store_10chips.png", "res/store/store_2chips.png"},
    {2, 11, "storereddiamondprice29f99discount0f75", "store_prop2num", Text::DiamondCardRed,
     "res/store/store_reddiamond.png", usd(2999), usd(2249), "res/store/store_discount2_25.png",
     25000000, 800000, "res/store/store_10chips.png", "res/store/store_5chips.png"},
    {3, 12, "storepurplediamondprice49f99discount0f75", "store_prop3num", Text::DiamondCardPurple,
     "res/store/store_purplediamond.png", usd(4999), usd(3749), "res/store/store_discount2_25.png",
     60000000, 2000000, "res/store/store_50chips.png", "res/store/store_10chips.png"},
    {4, 13, "storecolordiamondprice99f99discount0f75", "store_prop4num", Text::DiamondCardColour,
     "res/store/store_Colordiamond.png", usd(9999), usd(7499), "res/store/store_discount2_25.png",
     138000000, 5000000, "res/store/store_100chips.png", "res/store/store_10chips.png"},
    // Upgrades: blue to red, purple and colour; red to purple and colour; purple to colour.
    {5, 11, "storebluediamondupgradetoreddiamondpricediscount0f75", "store_prop1to2num",
     Text::DiamondCardRed, "res/store/store_reddiamond.png", usd(2999), usd(1499),
     "res/store/store_discount2_25.png", 14000000, 800000, "res/store/store_10chips.png",
     "res/store/store_5chips.png"},
    {6, 12, "storebluediamondupgradetopurplediamondpricediscount0f75", "store_prop1to3num",
     Text::DiamondCardPurple, "res/store/store_purplediamond.png", usd(4999), usd(2999),
     "res/store/store_discount2_25.png", 49000000, 2000000, "res/store/store_50chips.png",
     "res/store/store_10chips.png"},
    {7, 13, "storebluediamondupgradetocolordiamondpricediscount0f75", "store_prop1to4num",
     Text::DiamondCardColour, "res/store/store_Colordiamond.png", usd(9999), usd(6749),
     "res/store/store_discount2_25.png", 127000000, 5000000, "res/store/store_100chips.png",
     "res/store/store_10chips.png"},
    {8, 12, "storereddiamondupgradetopurplediamondpricediscount0f75", "store_prop2to3num",
     Text::DiamondCardPurple, "res/store/store_purplediamond.png", usd(4999), usd(1499),
     "res/store/store_discount2_25.png", 35000000, 2000000, "res/store/store_50chips.png",
     "res/store/store_10chips.png"},
    {9, 13, "storereddiamondupgradetocolordiamondpricediscount0f75", "store_prop2to4num",
     Text::DiamondCardColour, "res/store/store_Colordiamond.png", usd(9999), usd(5249),
     "res/store/store_discount2_25.png", 113000000, 5000000, "res/store/store_100chips.png",
     "res/store/store_10chips.png"},
    {10, 13, "storepurplediamondupgradetocolordiamondpricediscount0f75", "store_prop3to4num",
     Text::DiamondCardColour, "res/store/store_Colordiamond.png", usd(9999), usd(3749),
     "res/store/store_discount2_25.png", 78000000, 5000000, "res/store/store_100chips.png",
     "res/store/store_10chips.png"},
});

// Goods ids 14 to 17 go on from the diamond cards' 10 to 13; `find_goods` needs them distinct
// across the tables. The silver card's daily chips come to 30 * 8000 = 240000 over its term, on
// top of the 5000000 at once.
constexpr auto kVipCards = std::to_array<VipCard>({
    // id, goods id, product id, name, days, relief grants, chips a day, chips at once,
    // usage event, price, offer price, icon, diamond icon, badge
    {1, 14, "storegeneralvipprice4f99base", Text::VipCardSilver, 30, 2, 8000, 5000000,
     "store_vip1num", usd(499), usd(499), "res/store/store_sliverVIP.png",
     "res/store/store_bluediamondicon.png", "res/store/store_discount3_50.png"},
    {2, 15, "storesilvervipprice8f99base", Text::VipCardGold, 60, 5, 9000, 10000000,
     "store_vip2num", usd(899), usd(899), "res/store/store_goldVIP.png",
     "res/store/store_reddiamondicon.png", "res/store/store_discount3_20.png"},
    {3, 16, "storegoldvipprice12f99base", Text::VipCardPlatinum, 90, 10, 10000, 20000000,
     "store_vip3num", usd(1299), usd(1299), "res/store/store_platinumVIP.png",
     "res/store/store_purplediamondicon.png", "res/store/store_discount3_20.png"},
    {4, 17, "storediamondvipprice29f99base", Text::VipCardDiamond, 180, 20, 11000, 40000000,
     "store_vip4num", usd(2999), usd(2999), "res/store/store_diamondVIP.png",
     "res/store/store_Colordiamondicon.png", "res/store/store_discount3_20.png"},
});

// The quick shop's packs by least buy-in: the first whose bound lies above it.
struct QuickShopStep {
  // The bound is exclusive: a least buy-in equal to it belongs to the next step.
  Chips below;
  int pack;
};
// The bounds must rise, since the first match wins. They are the least buy-ins of rooms 124, 132,
// 134 and 137, so a new pack starts exactly at those rooms. Each pack holds more chips than its
// bound.
constexpr auto kQuickShop = std::to_array<QuickShopStep>({
    {8000, 100},
    {80000, 101},
    {400000, 102},
    {4000000, 104},
});
// For 4000000 and more. Its 10000000 chips just cover the least buy-in of room 138, the dearest.
constexpr int kQuickShopTopPack = 105;

// Diamond levels, the goods ids of the cards.
constexpr int kBlueLevel = 10;
constexpr int kRedLevel = 11;
constexpr int kPurpleLevel = 12;

}  // namespace

// Gives the amount without a currency sign and with no needless zeros: 1500 becomes "15", 1050
// "10.5", 1005 "10.05" and 749 "7.49". Cents must not be negative, as the digits are made by
// adding to '0'.
std::string Usd::text() const {
  const std::int64_t dollars = cents / 100;
  const std::int64_t rest = cents % 100;
  if (rest == 0) return std::to_string(dollars);
  std::string decimals = {static_cast<char>('0' + rest / 10), static_cast<char>('0' + rest % 10)};
  // One zero at most can go here, because a rest of 0 has already returned.
  if (decimals.back() == '0') decimals.pop_back();
  return std::to_string(dollars) + "." + decimals;
}

// The word for chips is looked up at each call, and the result is a string of its own: "60K" plus
// a space and that word.
std::string chip_pack_name(const ChipPack& pack) {
  return std::string(pack.name) + " " + std::string(String_table(Text::Str_store_chip));
}

std::span<const ChipPack> dbs_chip() { return kChipPacks; }
std::span<const DiamondCard> dbs_diamond() { return kDiamondRows; }
std::span<const VipCard> dbs_vip() { return kVipCards; }

const ChipPack* find_chip_pack(int id) { return find_row(dbs_chip(), &ChipPack::id, id); }
const DiamondCard* find_diamond_row(int id) {
  return find_row(dbs_diamond(), &DiamondCard::id, id);
}
const VipCard* find_vip_card(int id) { return find_row(dbs_vip(), &VipCard::id, id); }

// Sets only the pointer that goes with `kind`, so read `kind` first; a first purchase sets none of
// them. The goods ids of the three tables do not overlap, so the order of the searches does not
// matter among them. An unknown id gives `nullopt`.
std::optional<Goods> find_goods(int goods_id) {
  if (const auto* chip = find_row(dbs_chip(), &ChipPack::shop_id, goods_id)) {
    return Goods{.kind = GoodsKind::Chips, .chip = chip};
  }
  if (const auto* diamond = find_row(dbs_diamond(), &DiamondCard::shop_id, goods_id)) {
    return Goods{.kind = GoodsKind::Diamond, .diamond = diamond};
  }
  if (const auto* vip = find_row(dbs_vip(), &VipCard::shop_id, goods_id)) {
    return Goods{.kind = GoodsKind::Vip, .vip = vip};
  }
  if (goods_id == kFirstPurchaseGoodsId) return Goods{.kind = GoodsKind::FirstPurchase};
  return std::nullopt;
}

// Both tests must pass: the free chips are refused even with a product id, and other goods are
// refused without one.
bool for_sale(int shop_id, std::string_view google_id) {
  return shop_id != kFreeChipsGoodsId && !google_id.empty();
}

// Takes a room's least buy-in, not the player's balance. 7999 gives pack 100, 8000 gives 101, and
// 4000000 passes every step and gives 105.
int quick_shop_pack(Chips least_buy_in) {
  for (const QuickShopStep& step : kQuickShop) {
    if (least_buy_in < step.below) return step.pack;
  }
  return kQuickShopTopPack;
}

// The four places always stand for blue, red, purple and colour in that order; the level only
// decides whether a place holds the full card or an upgrade. With red owned (11), rows 1 and 2
// stay and rows 8 and 9 upgrade to purple and colour. The numbers are row ids for
// `find_diamond_row`.
std::array<int, 4> diamond_tab_rows(int diamond_level) {
  switch (diamond_level) {
    // A card owned gives way to the upgrades from it; the cards below stay, sold out.
    case kBlueLevel: return {1, 5, 6, 7};
    case kRedLevel: return {1, 2, 8, 9};
    case kPurpleLevel: return {1, 2, 3, 10};
    // None, colour, or a level that the store does not know.
    default: return {1, 2, 3, 4};
  }
}

}  // namespace zerov
