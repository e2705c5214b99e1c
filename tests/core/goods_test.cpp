/*
 * Checks the tables of chip packs, diamond cards and VIP cards, and the functions that choose
 * among them. Rows are found either by their own id or, through find_goods(), by a goods id that
 * covers all the kinds. The last test covers the rules that pick a pack from a buy-in and the rows
 * of the diamond tab.
 */
#include "core/goods.h"

#include <gtest/gtest.h>

namespace zerov {
namespace {

TEST(Goods, RowsAsGiven) {
  const ChipPack* quick = find_chip_pack(100);
  ASSERT_NE(quick, nullptr);
  EXPECT_EQ(quick->google_id, "gamepagechipssprice0f99base");
  EXPECT_EQ(quick->chips, 60000);
  EXPECT_EQ(quick->price.text(), "0.99");
  const ChipPack* free = find_chip_pack(1);
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->price.text(), "0");
  EXPECT_FALSE(for_sale(free->shop_id, free->google_id));
  EXPECT_TRUE(for_sale(quick->shop_id, quick->google_id));

  const DiamondCard* colour = find_diamond_row(4);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->off_price.text(), "74.99");
  // The total comes to 138000000 + 150000000 = 288000000.
  EXPECT_EQ(colour->total(), 138000000 + 30 * 5000000);
  const VipCard* silver = find_vip_card(1);
  ASSERT_NE(silver, nullptr);
  EXPECT_EQ(silver->shop_id, 14);
  EXPECT_EQ(silver->get_day, 8000);
  EXPECT_EQ(silver->google_id, "storegeneralvipprice4f99base");
  // The amount is held in cents and printed without trailing zeros: 750 gives "7.5", not "7.50".
  EXPECT_EQ(Usd{750}.text(), "7.5");
  for (const auto& card : dbs_diamond()) EXPECT_FALSE(String_table(card.name_id).empty());
  for (const auto& card : dbs_vip()) EXPECT_FALSE(String_table(card.name_id).empty());
}

TEST(Goods, LookupByGoodsIdTakesTheFirstRowOfTheKind) {
  const auto purple = find_goods(12);
  // The result is tested before its pointer: an unknown id gives an empty result, and reading a
  // member of that would be undefined.
  ASSERT_TRUE(purple && purple->diamond);
  EXPECT_EQ(purple->kind, GoodsKind::Diamond);
  EXPECT_EQ(purple->diamond->id, 3);
  EXPECT_EQ(purple->diamond->name_id, static_cast<Text>(603));
  EXPECT_EQ(find_goods(0)->kind, GoodsKind::Chips);
  EXPECT_EQ(find_goods(105)->chip->chips, 10000000);
  EXPECT_EQ(find_goods(17)->vip->id, 4);
  EXPECT_EQ(find_goods(kFirstPurchaseGoodsId)->kind, GoodsKind::FirstPurchase);
  for (int none : {8, 9, 18, 99, 106, 200, -1}) EXPECT_FALSE(find_goods(none)) << none;
}

TEST(Goods, StoreChoicesByBuyInAndLevel) {
  // Each step's last chip and its first; pack 103 is skipped.
  const std::pair<Chips, int> packs[] = {
      {0, 100},      {7999, 100},   {8000, 101},    {79999, 101},   {80000, 102},
      {399999, 102}, {400000, 104}, {3999999, 104}, {4000000, 105}, {90000000, 105},
  };
  // Each lower bound belongs to the higher pack: 7999 still gives 100 and 8000 gives 101.
  for (const auto& [buy_in, pack] : packs) EXPECT_EQ(quick_shop_pack(buy_in), pack) << buy_in;
  // The extra parentheses are needed because the macro would otherwise split its arguments at the
  // commas inside the braces.
  EXPECT_EQ(diamond_tab_rows(0), (std::array{1, 2, 3, 4}));
  EXPECT_EQ(diamond_tab_rows(11), (std::array{1, 2, 8, 9}));
  EXPECT_EQ(diamond_tab_rows(13), (std::array{1, 2, 3, 4}));
}

}  // namespace
}  // namespace zerov
