/*
 * Checks how consumed purchase texts are parsed and how purchases are kept in a store until they
 * are answered. A player's current purchase sits under two keys: a pointer key for the player,
 * whose value is the name of the key holding the purchase data. Further purchases wait behind it,
 * and clearing the current one moves the next into those two keys. The store tests share a fixture
 * and read the raw keys beside the class's own answers, so they also pin the stored format.
 */
#include "store/pending_purchases.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scratch_folder.h"
#include "platform/store.h"

namespace zerov {
namespace {

constexpr std::int64_t kPlayer = 1234;

// Two purchases of the same goods differ only in the order inside their data, so that is what must
// tell them apart.
PendingPurchase purchase(int goods_id, std::string order) {
  return {.user_id = kPlayer,
          .goods_id = goods_id,
          .goods_kind = 1,
          .data = "&googleData=" + order + "&productId=p"};
}

class PendingPurchasesTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: the store needs the path, and the
  // pending purchases need the store.
  ScratchFolder folder;
  std::string file = folder.path() + "/store.sqlite";
  Store store{file};
  PendingPurchases pending{store};
};

TEST(ConsumedPurchase, ReadsThePayloadAndTheDataUnread) {
  constexpr std::int64_t kSignedIn = 9;
  struct Case {
    std::string_view text;
    std::optional<PendingPurchase> expected;
  };
  const PendingPurchase good{
      .user_id = 7, .goods_id = 3, .goods_kind = 1, .data = "&googleData=a,b&productId=x"};
  PendingPurchase mine = good;
  mine.user_id = kSignedIn;
  // The data starts at the "&", with or without a comma before it, and its own commas stay: "a,b"
  // comes back whole.
  const Case cases[] = {
      {"7,3,1,&googleData=a,b&productId=x", good},
      {"7,3,1&googleData=a,b&productId=x", good},
      {"7,3,1", std::nullopt},  // no purchase data
      // A paid purchase whose buyer does not read is the signed-in player's.
      {"seven,3,1,&googleData=a,b&productId=x", mine},
      {",3,1,&googleData=a,b&productId=x", mine},
      {"7,x,1,&googleData=a", std::nullopt},  // goods id not a number
      {"7,3,&googleData=a", std::nullopt},    // kind missing
      {"&googleData=7,3,1", std::nullopt},    // numbers only inside the data
      {"", std::nullopt},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(parse_consumed_purchase(test.text, kSignedIn), test.expected) << test.text;
  }
  EXPECT_EQ(developer_payload(7, 3, 1), "7,3,1");
}

TEST_F(PendingPurchasesTest, TheCurrentPurchaseKeepsTheTwoKeysOnDiskAtOnce) {
  EXPECT_TRUE(pending.add(purchase(3, "A")));
  // The pointer joins user 1234, goods 3 and kind 1, and that text is the key read next.
  EXPECT_EQ(store.get_text("googleData_userid1234"), "1234_3_1");
  EXPECT_EQ(store.get_text("1234_3_1"), "&googleData=A&productId=p");
  // Another connection sees it: both keys were committed together.
  Store other(file);
  EXPECT_EQ(other.get_text("googleData_userid1234"), "1234_3_1");
  EXPECT_EQ(other.get_text("1234_3_1"), "&googleData=A&productId=p");
}

TEST_F(PendingPurchasesTest, FurtherPurchasesWaitInTurnAndARepliedOneClearsOnlyItself) {
  ASSERT_TRUE(pending.add(purchase(3, "A")));
  ASSERT_TRUE(pending.add(purchase(3, "B")));  // the same goods
  ASSERT_TRUE(pending.add(purchase(5, "C")));
  EXPECT_FALSE(pending.add(purchase(3, "B"))) << "reported twice, kept once";
  EXPECT_EQ(pending.of(kPlayer),
            (std::vector{purchase(3, "A"), purchase(3, "B"), purchase(5, "C")}));
  // B has the same goods and kind, so it would need this same key; it must wait elsewhere or A's
  // data would be overwritten.
  EXPECT_EQ(store.get_text("1234_3_1"), "&googleData=A&productId=p") << "the first is untouched";

  pending.clear(purchase(5, "C"));  // a waiting one answered
  EXPECT_EQ(pending.of(kPlayer), (std::vector{purchase(3, "A"), purchase(3, "B")}));
  pending.clear(purchase(3, "A"));  // the current one answered: the next takes the two keys
  EXPECT_EQ(store.get_text("googleData_userid1234"), "1234_3_1");
  EXPECT_EQ(store.get_text("1234_3_1"), "&googleData=B&productId=p");
  // The key 1234_3_1 now holds B, so clearing has to compare the data and not only the goods and
  // kind.
  pending.clear(purchase(3, "A"));  // answered again: nothing of the others goes
  EXPECT_EQ(pending.of(kPlayer), std::vector{purchase(3, "B")});
  pending.clear(purchase(3, "B"));
  EXPECT_FALSE(pending.any(kPlayer));
  EXPECT_EQ(store.get_text("googleData_userid1234"), "");
  EXPECT_EQ(store.get_text("1234_3_1"), "");
}

TEST_F(PendingPurchasesTest, PlayersKeepTheirOwn) {
  ASSERT_TRUE(pending.add(purchase(3, "A")));
  PendingPurchase other = purchase(3, "Z");
  other.user_id = 99;
  ASSERT_TRUE(pending.add(other));
  EXPECT_EQ(pending.of(99), std::vector{other});
  EXPECT_EQ(pending.of(kPlayer), std::vector{purchase(3, "A")});
}

TEST_F(PendingPurchasesTest, APointerWithoutItsDataIsClearedAndNoLongerBlocksBuying) {
  ASSERT_TRUE(pending.add(purchase(3, "A")));
  ASSERT_TRUE(pending.add(purchase(4, "B")));
  store.set_text("1234_3_1", "");  // written halfway
  EXPECT_EQ(pending.of(kPlayer), std::vector{purchase(4, "B")}) << "the next one moves up";

  // Three pointers that name no purchase of player 1234: one lacks the kind, one carries user 99,
  // one has no numbers.
  for (const char* pointer : {"1234_9", "99_3_1", "garbage"}) {
    // The first pass removes the purchase left from above; otherwise it would move up and any()
    // would be true.
    pending.clear(purchase(4, "B"));
    store.set_text("googleData_userid1234", pointer);
    store.set_text(pointer, "&googleData=other");
    EXPECT_FALSE(pending.any(kPlayer)) << pointer;
    EXPECT_EQ(store.get_text("googleData_userid1234"), "") << pointer;
    EXPECT_EQ(store.get_text(pointer), "&googleData=other") << "another's key stays";
  }
}

}  // namespace
}  // namespace zerov
