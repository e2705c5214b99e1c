#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/goods.h"
#include "core/module.h"

namespace zerov {

/// One past purchase, from a record "goods id,time,price,record id" of the server.
struct Shopstruct {
  int shop_id = 0;           ///< the goods id
  std::string time_str;      ///< seconds since the epoch, as received; also the sort key
  Usd shop_price;            ///< paid
  std::int64_t id = 0;       ///< the record id, unique per purchase
  std::string original_str;  ///< the record that the entry was last filled from
};

/// Reads a purchase record; nothing, with a log line, when a number field is not one or a field
/// is missing.
std::optional<Shopstruct> parse_purchase(std::string_view record);

/// The signed-in player's purchase history: pages of "Buy_list" merged into one list, newest
/// first, kept per user in the key-value store. A page holds 10 records.
///
/// A reply is stored for the player who asked for it, and only while that player is signed in.
class Shopdata : public Module {
 public:
  static constexpr int kPageSize = 10;

  /// Loads the signed-in player's history. After every login, once the record holds the id.
  void init();
  /// Writes the list and the two totals under the player's keys.
  void save() const;

  const std::vector<Shopstruct>& getShopList() const { return Shop_list; }
  /// The total number of records, as the server last reported it.
  std::int64_t getShopNum() const { return tatal_num; }
  std::size_t get_cur_Num() const { return Shop_list.size(); }
  /// The next page to ask for, from the number of entries held.
  int get_cur_request_page() const;

  /// Asks for a page. Its reply is merged, saved and handed to the store's history panel.
  /// `on_end` runs when this request ends, after its reply was taken in or on its failure.
  void request_shop_data(int page, std::function<void()> on_end = {});

  /// Takes an entry in: it replaces the one of its record id, or is appended. Keeps the order.
  void merge(Shopstruct entry);

 private:
  /// A page's reply: merged, saved and handed to the history panel.
  void take_page(std::int64_t asker, const std::string& body);
  void sort();

  std::int64_t user_id = -1;  ///< whose history the list is
  std::vector<Shopstruct> Shop_list;
  std::int64_t total_page = 0;
  std::int64_t tatal_num = 0;
};

}  // namespace zerov
