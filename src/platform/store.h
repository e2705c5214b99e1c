#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zerov {

/// The device's key-value store. The writes of one frame go in as one transaction, so a kill at
/// any moment leaves either all of them or none.
class Store {
 public:
  /// A corrupt file is set aside under another name, and the store starts empty.
  explicit Store(const std::string& file);
  ~Store();

  bool get_bool(std::string_view key, bool fallback = false) const;
  std::int64_t get_int(std::string_view key, std::int64_t fallback = 0) const;
  std::string get_text(std::string_view key, std::string_view fallback = "") const;
  bool contains(std::string_view key) const { return read(key).has_value(); }

  void set_bool(std::string_view key, bool value) { set_int(key, value); }
  void set_int(std::string_view key, std::int64_t value) { set_text(key, std::to_string(value)); }
  void set_text(std::string_view key, std::string_view value);
  void remove(std::string_view key);

  /// Ends the frame's transaction. False when its writes were lost.
  bool commit();
  /// Commits, and waits until the disk has it. False when that failed.
  bool flush();

 private:
  std::optional<std::string> read(std::string_view key) const;

  class Database;
  std::unique_ptr<Database> database_;
};

}  // namespace zerov
