/*
 * Keeps keys and values in one SQLite table and gathers changes in a transaction. set_text and
 * remove open it through Database::write when none is open, and commit ends it; reads share the
 * connection and so see changes not yet committed. flush also brings the write-ahead log into the
 * main file. On opening, a corrupt file is renamed and a new one begun, and if the file still
 * cannot serve, a database in memory takes its place.
 */
#include "platform/store.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <utility>

#include "engine/files.h"
#include "engine/log.h"

namespace zerov {

class Store::Database {
 public:
  struct Outcome {
    int code;
    std::optional<std::string> value;  ///< of the first row

    bool ok() const { return code == SQLITE_ROW || code == SQLITE_DONE; }
  };

  explicit Database(const std::string& file) {
    // SQLite may read the file only at its first use, so it is set_up that finds out whether it
    // can serve.
    sqlite3_open(file.c_str(), &handle_);
    sqlite3_busy_timeout(handle_, 200);
  }
  ~Database() {
    // Statements go first: sqlite3_close refuses to close a connection that still has any.
    for (const auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(handle_);
  }

  /// SQLITE_OK, or why the file cannot serve.
  int set_up() {
    const Outcome check = run("PRAGMA quick_check");
    if (!check.ok()) return check.code;
    // Damage is not an error code here: the check runs well and its first row describes the damage
    // instead of saying "ok".
    if (check.value != "ok") return SQLITE_CORRUPT;
    return sqlite3_exec(handle_,
                        "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                        "PRAGMA secure_delete = ON;"
                        "CREATE TABLE IF NOT EXISTS entries (key BLOB PRIMARY KEY, value BLOB)",
                        nullptr, nullptr, nullptr);
  }

  Outcome run(const char* sql, std::initializer_list<std::string_view> values = {}) {
    sqlite3_stmt* statement = nullptr;
    Outcome outcome{prepared(sql, statement)};
    if (outcome.code != SQLITE_OK) return outcome;
    int index = 0;
    for (const std::string_view value : values) {
      // An empty view may hold a null pointer, which SQLite would bind as NULL, and a comparison
      // with NULL matches no row. The bytes are not copied, so they must last until the bindings
      // are cleared below.
      const char* bytes = value.empty() ? "" : value.data();
      sqlite3_bind_blob64(statement, ++index, bytes, value.size(), SQLITE_STATIC);
    }
    outcome.code = sqlite3_step(statement);
    if (outcome.code == SQLITE_ROW) {
      // Copied out before the reset, which ends the life of SQLite's pointer. An empty blob comes
      // back as null.
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
      outcome.value.emplace(bytes ? bytes : "", sqlite3_column_bytes(statement, 0));
    }
    // Kept for the next run of the same text: a list of a thousand keys is read at a login.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return outcome;
  }

  void write(const char* sql, std::initializer_list<std::string_view> values) {
    if (!in_transaction()) run("BEGIN");
    // A failure is only remembered here; commit reports it and undoes the whole transaction.
    if (!run(sql, values).ok()) failed_ = true;
  }

  bool commit() {
    // The failure mark is cleared either way, so it cannot spoil the next transaction. After a
    // failed write COMMIT is not tried at all; with nothing written, this succeeds at once.
    if (!std::exchange(failed_, false) && (!in_transaction() || run("COMMIT").ok())) return true;
    log_warning(std::string("the store could not be written: ") + sqlite3_errmsg(handle_));
    run("ROLLBACK");
    return false;
  }

  bool sync() {
    return sqlite3_wal_checkpoint_v2(handle_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                     nullptr) == SQLITE_OK;
  }

 private:
  bool in_transaction() const { return sqlite3_get_autocommit(handle_) == 0; }

  /// The statement of a text, prepared once: the texts are the store's own few.
  int prepared(const char* sql, sqlite3_stmt*& statement) {
    if (const auto found = statements_.find(sql); found != statements_.end()) {
      statement = found->second;
      return SQLITE_OK;
    }
    const int code = sqlite3_prepare_v2(handle_, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) statements_.emplace(sql, statement);
    return code;
  }

  std::map<std::string, sqlite3_stmt*> statements_;

  sqlite3* handle_ = nullptr;
  bool failed_ = false;
};

namespace {

void set_aside(const std::string& file) {
  std::string spare;
  for (int n = 1; spare.empty() || file_exists(spare); ++n) {
    spare = file + ".corrupt-" + std::to_string(n);
  }
  // The log and shared-memory files move along, so that the new database does not meet the old
  // one's log.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::rename((file + suffix).c_str(), (spare + suffix).c_str());
  }
  log_warning("the store was corrupt and is now " + spare);
}

}  // namespace

Store::Store(const std::string& file) {
  const auto open = [this](const std::string& name) {
    database_ = std::make_unique<Database>(name);
    return database_->set_up();
  };
  int code = open(file);
  if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
    // Closes the connection before its files are renamed.
    database_.reset();
    set_aside(file);
    code = open(file);
  }
  if (code != SQLITE_OK) {
    log_warning("nothing will be saved, because " + file +
                " does not open: " + sqlite3_errstr(code));
    open(":memory:");
  }
}

Store::~Store() { commit(); }

// Gives nothing both for an absent key and for a failed read.
std::optional<std::string> Store::read(std::string_view key) const {
  return database_->run("SELECT value FROM entries WHERE key = ?", {key}).value;
}

bool Store::get_bool(std::string_view key, bool fallback) const {
  return get_int(key, fallback) != 0;
}

std::int64_t Store::get_int(std::string_view key, std::int64_t fallback) const {
  const std::string text = get_text(key);
  // Writes to `fallback` only when the text starts with a number that fits: "12abc" gives 12,
  // while an empty text or one out of range leaves the fallback.
  std::from_chars(text.data(), text.data() + text.size(), fallback);
  return fallback;
}

std::string Store::get_text(std::string_view key, std::string_view fallback) const {
  return read(key).value_or(std::string(fallback));
}

void Store::set_text(std::string_view key, std::string_view value) {
  database_->write("INSERT OR REPLACE INTO entries VALUES (?, ?)", {key, value});
}

void Store::remove(std::string_view key) {
  database_->write("DELETE FROM entries WHERE key = ?", {key});
}

bool Store::commit() { return database_->commit(); }

// The log is not moved when the commit failed.
bool Store::flush() { return commit() && database_->sync(); }

}  // namespace zerov
