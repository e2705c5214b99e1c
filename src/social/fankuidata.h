#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/module.h"

namespace zerov {

/// One feedback text of the player, with the operator's reply once there is one.
struct Fankuistruct {
  std::string actor_fankui_context;
  std::string actor_fankui_time;      ///< as shown to the player
  double actor_t_time = 0;            ///< seconds since the epoch
  std::string system_fankui_context;  ///< "" while there is no reply
  std::string system_fankui_time;
  double system_t_time = 0;  ///< 0 while there is no reply
  std::int64_t fankui_id = 0;
  std::string original_str;  ///< the record that the entry was last filled from

  /// The later of the two times: the list stands newest activity first.
  double latest() const { return std::max(actor_t_time, system_t_time); }

  // The merge's setters; the id has none.
  void set_actor_context(std::string text) { actor_fankui_context = std::move(text); }
  void set_actor_time_str(std::string text) { actor_fankui_time = std::move(text); }
  void set_actor_time(double seconds) { actor_t_time = seconds; }
  void set_system_context(std::string text) { system_fankui_context = std::move(text); }
  void set_system_time_str(std::string text) { system_fankui_time = std::move(text); }
  void set_system_time(double seconds) { system_t_time = seconds; }
  void set_original_str(std::string text) { original_str = std::move(text); }
};

/// Reads a record: with more than 4 fields the server's "text,time,reply,reply time,id,t,reply
/// t", else a text just sent, "text,time,id,t". A missing field, or a number that is none, keeps
/// its default. Nothing is escaped, so the player's text and the reply may hold ","; the record
/// is read by its shape instead:
/// - a text just sent ends in its id and time number, after a time text of its own,
///   "%Y-%m-%d %H:%M:%S", where a server record has its id; the text is all before;
/// - a server record of 7 fields or more ends in its reply's time text, its id and its two time
///   numbers. The player's time is the field before them that has the reply time's form (digit
///   runs and the marks between them) and lies as far from its number as the reply time from
///   its own; failing that, the last field of that form; with no reply, or no field of its form,
///   the 6th from the end. The player's text is all before it, the reply all after it.
/// A shorter record is read field by field.
Fankuistruct add_fankui_with_str(std::string_view record);

/// The signed-in player's feedback history: pages of "backlist" (five entries a page) merged by
/// entry id, newest activity first, kept per user in the key-value store.
class Fankuidata : public Module {
 public:
  static constexpr int kPageSize = 5;

  /// Loads the signed-in player's history. After every login, once the record holds the id.
  void init();
  /// Writes the entries and the two totals under the player's keys.
  void save() const;

  const std::vector<Fankuistruct>& getdata() const { return Fankui_list; }
  std::size_t get_cur_num() const { return Fankui_list.size(); }
  std::int64_t getTotalNum() const { return total_num; }
  std::int64_t getTotalPage() const { return total_page; }
  /// The next page to ask for, from the number of entries held.
  int get_cur_request_page() const;

  /// Takes an entry in: it overwrites the one of its id in place, or is appended.
  void add_fankui_data(Fankuistruct entry);
  void sortList();

  /// Asks for a page; its reply is merged, sorted and saved, whatever page it was. `on_end` runs
  /// when this request ends, after its reply was taken in or on its failure.
  void request_funkui_data(int page, std::function<void()> on_end = {});

 private:
  /// A page's reply: merged, sorted, saved and drawn while the history is up.
  void take_page(std::int64_t asker, const std::string& body);

  std::int64_t user_id = -1;  ///< whose history the list is
  std::vector<Fankuistruct> Fankui_list;
  std::int64_t total_page = 0;
  std::int64_t total_num = 0;
};

}  // namespace zerov
