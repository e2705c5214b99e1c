#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One SQLite file, reached by statements whose values are always bound, never spliced in.

namespace zerov::devserver {

struct Blob {
  std::string bytes;
};

using Value = std::variant<std::nullptr_t, std::int64_t, std::string, Blob>;
using Row = std::vector<Value>;

/// 0 for a null or a text.
std::int64_t integer(const Value& value);
/// "" for a null or a number; the bytes of a blob.
std::string text(const Value& value);

class Database {
 public:
  /// Creates the file when it is missing; throws when it cannot be opened.
  explicit Database(const std::string& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  /// Runs statements that take no values, such as the schema.
  void exec(std::string_view sql);
  /// Runs one statement with its "?" bound to `values` in order; throws on a fault.
  std::vector<Row> query(std::string_view sql, std::initializer_list<Value> values = {});
  std::int64_t last_insert_id() const;
  /// Rows changed by the last statement.
  int changes() const;

 private:
  sqlite3* db_ = nullptr;
};

/// Rolls back unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db_.exec("BEGIN"); }
  ~Transaction() {
    if (done_) return;
    try {
      db_.exec("ROLLBACK");
    } catch (const std::exception&) {
      // SQLite has rolled back by itself already.
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit() {
    db_.exec("COMMIT");
    done_ = true;
  }

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace zerov::devserver
