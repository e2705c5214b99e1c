/*
 * Wraps one SQLite connection. exec runs a script without values, while query prepares one
 * statement, binds its values, steps through it and returns all rows at once as variants. Faults
 * are thrown as std::runtime_error with SQLite's message. last_insert_id and changes speak of the
 * connection's latest work, so read them before another statement runs.
 */
#include "devserver/database.h"

#include <memory>
#include <stdexcept>

namespace zerov::devserver {
namespace {

// Lets a unique_ptr finalize the statement on every way out of query, throws included; one left
// open would keep sqlite3_close from closing the connection.
struct Finalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

/// A busy file (another process) is waited for this long before a statement fails.
constexpr int kBusyMilliseconds = 2000;

}  // namespace

std::int64_t integer(const Value& value) {
  const auto* number = std::get_if<std::int64_t>(&value);
  return number ? *number : 0;
}

std::string text(const Value& value) {
  if (const auto* string = std::get_if<std::string>(&value)) return *string;
  if (const auto* blob = std::get_if<Blob>(&value)) return blob->bytes;
  return {};
}

Database::Database(const std::string& file) {
  // SQLite usually gives a handle even when opening fails. The message is copied from it before it
  // is closed, and it is closed here because the destructor does not run after a throw.
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
    const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + file + ": " + reason);
  }
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  // Foreign keys are a setting of the connection, not of the file, so each opening has to turn
  // them on.
  exec("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;");
}

Database::~Database() { sqlite3_close(db_); }

void Database::exec(std::string_view sql) {
  char* fault = nullptr;
  // The copy adds the closing zero that sqlite3_exec needs and a string_view may lack.
  if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &fault) == SQLITE_OK) return;
  const std::string reason = fault ? fault : "unknown fault";
  sqlite3_free(fault);
  throw std::runtime_error("database: " + reason);
}

std::vector<Row> Database::query(std::string_view sql, std::initializer_list<Value> values) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), int(sql.size()), &raw, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db_));
  }
  const std::unique_ptr<sqlite3_stmt, Finalize> statement(raw);
  // SQLite numbers its parameters from 1, so the index is raised before each binding.
  int index = 0;
  for (const Value& value : values) {
    ++index;
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      sqlite3_bind_int64(raw, index, *number);
    } else if (const auto* string = std::get_if<std::string>(&value)) {
      // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
      sqlite3_bind_text(raw, index, string->data(), int(string->size()), SQLITE_TRANSIENT);
    } else if (const auto* blob = std::get_if<Blob>(&value)) {
      sqlite3_bind_blob(raw, index, blob->bytes.data(), int(blob->bytes.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(raw, index);
    }
  }

  std::vector<Row> rows;
  // A statement that returns no rows, such as an INSERT, is done at the first step and gives an
  // empty vector.
  for (int step; (step = sqlite3_step(raw)) != SQLITE_DONE;) {
    if (step != SQLITE_ROW)
      throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db_));
    Row& row = rows.emplace_back();
    for (int column = 0; column < sqlite3_column_count(raw); ++column) {
      // The type first: reading the bytes of a number would convert it.
      const int type = sqlite3_column_type(raw, column);
      if (type == SQLITE_INTEGER) {
        row.emplace_back(sqlite3_column_int64(raw, column));
        continue;
      }
      if (type == SQLITE_NULL) {
        row.emplace_back(nullptr);
        continue;
      }
      // A floating-point column comes through here as text, as Value has no type for it. The
      // pointer is null for an empty blob.
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(raw, column));
      std::string content(bytes ? bytes : "", std::size_t(sqlite3_column_bytes(raw, column)));
      if (type == SQLITE_BLOB) {
        row.emplace_back(Blob{std::move(content)});
      } else {
        row.emplace_back(std::move(content));
      }
    }
  }
  return rows;
}

std::int64_t Database::last_insert_id() const { return sqlite3_last_insert_rowid(db_); }

int Database::changes() const { return sqlite3_changes(db_); }

}  // namespace zerov::devserver
