/*
 * Keeps the players and their chips, sessions, codes, purchases, pictures, mail and friend links
 * in one SQLite database. Calls from outside take mutex_ for their database work, while helpers
 * such as find, start_session, use_code, put_mail and bindings take no lock and rely on the caller
 * holding it. A method that needs user, mail, friends or cards, which lock for themselves, calls
 * them before it takes the lock. Rules such as "once only" or "enough chips" sit in the WHERE of
 * an UPDATE, and changes() then tells whether it applied. notifier_, when set, is called with
 * mutex_ held.
 */
#include "devserver/accounts.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <ctime>
#include <set>
#include <stdexcept>

#include "devserver/credentials.h"
#include "platform/picture_header.h"

namespace zerov::devserver {
namespace {

// The first house player gets this id and the others count up from it. SQLite gives a new row the
// highest id in use plus one, so with 24 house players at 10001 to 10024 the first player to join
// is 10025.
constexpr std::int64_t kFirstUserId = 10001;
// In seconds. use_code refuses a code only once its age is greater than this, so one exactly 600
// seconds old still passes.
constexpr int kCodeLifetime = 10 * 60;
/// Wrong codes after which a code is spent, so that six digits cannot be tried through.
constexpr int kCodeTries = 5;
// Also the size of kSignInChips. Raising it without adding an amount there would still compile and
// leave the new day worth 0 chips.
constexpr int kSignInSeries = 7;
/// The chips credited for each day of the sign-in series, from day 1.
constexpr std::array<std::int64_t, kSignInSeries> kSignInChips{1000, 1500, 2500, 2800,
                                                               3000, 3500, 3500};
constexpr int kLongestName = 20;  ///< characters
// In bytes, 1,048,576. A picture of exactly this size is still read.
constexpr std::size_t kLargestPicture = 1 << 20;
constexpr std::int64_t kDay = 24 * 60 * 60;
/// Goods ids: the cards' ranges and the first-purchase pack.
constexpr std::pair<int, int> kVipCards{14, 17};
// Both ends belong to the range, here and for the VIP cards: the checks use <= and BETWEEN.
constexpr std::pair<int, int> kDiamondCards{10, 13};
constexpr int kFirstPack = 201;

// Run at each start, so every statement must do nothing to what already exists. A column added to
// an existing table here reaches new files only and needs an entry in kAddedColumns too. SQLite
// lets a UNIQUE column hold many NULLs, which is how players without an email or machine code live
// side by side. NOCASE makes emails that differ only in ASCII case the same account. The CHECK on
// chips is the last guard against a balance below zero.
constexpr char kSchema[] = R"(
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY,
  kind INTEGER NOT NULL,
  machine_code TEXT UNIQUE,
  email TEXT UNIQUE COLLATE NOCASE,
  social_id TEXT UNIQUE,
  password_hash TEXT,
  token_digest TEXT,
  nickname TEXT NOT NULL,
  sex INTEGER NOT NULL DEFAULT 1,
  head TEXT NOT NULL,
  chips INTEGER NOT NULL CHECK (chips >= 0),
  tutorial_rewarded INTEGER NOT NULL DEFAULT 0,
  profile_done INTEGER NOT NULL DEFAULT 0,
  bought INTEGER NOT NULL DEFAULT 0,
  relief_left INTEGER NOT NULL DEFAULT 0,
  sign_day INTEGER NOT NULL DEFAULT 0,
  signed_on INTEGER,
  hands_played INTEGER NOT NULL DEFAULT 0,
  hands_won INTEGER NOT NULL DEFAULT 0,
  biggest_win INTEGER NOT NULL DEFAULT 0,
  best_cards TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS users_by_token ON users (token_digest);
CREATE TABLE IF NOT EXISTS codes (
  email TEXT PRIMARY KEY COLLATE NOCASE,
  code TEXT NOT NULL,
  sent_at INTEGER NOT NULL,
  tries INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS purchases (
  id INTEGER PRIMARY KEY,
  order_id TEXT NOT NULL UNIQUE,
  user_id INTEGER NOT NULL REFERENCES users (id),
  goods_id INTEGER NOT NULL,
  chips INTEGER NOT NULL,
  price_cents INTEGER NOT NULL,
  bought_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS purchases_by_user ON purchases (user_id, id);
CREATE TABLE IF NOT EXISTS pictures (
  name TEXT PRIMARY KEY,
  owner INTEGER NOT NULL REFERENCES users (id),
  bytes BLOB NOT NULL
);
CREATE TABLE IF NOT EXISTS mails (
  id INTEGER PRIMARY KEY,
  owner INTEGER NOT NULL REFERENCES users (id),
  list INTEGER NOT NULL,
  type INTEGER NOT NULL,
  sender_id INTEGER NOT NULL,
  sender_name TEXT NOT NULL,
  sent_at INTEGER NOT NULL,
  status INTEGER NOT NULL DEFAULT 0,
  body TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS mails_by_owner ON mails (owner, list, id);
CREATE TABLE IF NOT EXISTS feedback (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users (id),
  content TEXT NOT NULL,
  sent_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS mail_marks (
  owner INTEGER NOT NULL REFERENCES users (id),
  mark TEXT NOT NULL,
  PRIMARY KEY (owner, mark)
);
CREATE TABLE IF NOT EXISTS friend_requests (
  from_id INTEGER NOT NULL REFERENCES users (id),
  to_id INTEGER NOT NULL REFERENCES users (id),
  PRIMARY KEY (from_id, to_id)
);
)";

/// Columns that came after the first files: a file that lacks one gets it.
constexpr std::pair<const char*, const char*> kAddedColumns[] = {
    {"best_strength", "INTEGER NOT NULL DEFAULT 0"},
    {"week_won", "INTEGER NOT NULL DEFAULT 0"},
    {"won_week", "INTEGER NOT NULL DEFAULT 0"},
    {"sng_played", "INTEGER NOT NULL DEFAULT 0"},
    {"sng_prizes", "INTEGER NOT NULL DEFAULT 0"},
    {"sng_best_place", "INTEGER NOT NULL DEFAULT 0"},
};

// read_user reads these by position, so the order here and there must change together. Two entries
// are tests, not columns: they yield 1 when an email or social id is bound, so neither value
// leaves the table with a User.
constexpr char kUserColumns[] =
    "id, kind, nickname, sex, head, chips, tutorial_rewarded, profile_done, bought, relief_left, "
    "sign_day, signed_on, email IS NOT NULL, social_id IS NOT NULL, hands_played, hands_won, "
    "biggest_win, best_cards, week_won, won_week, sng_played, sng_prizes, sng_best_place";

struct HousePlayer {
  const char* nickname;
  int sex;
  std::int64_t chips;
  std::int64_t hands_won;  ///< this week, when the file is made
};

/// Enough of them that every ranking runs to three pages.
constexpr std::array kHousePlayers{
    HousePlayer{"Mira", 0, 486000, 42},  HousePlayer{"Tomas", 1, 352500, 17},
    HousePlayer{"Anouk", 0, 241000, 63}, HousePlayer{"Ravi", 1, 198000, 8},
    HousePlayer{"Lena", 0, 127500, 29},  HousePlayer{"Kofi", 1, 96000, 51},
    HousePlayer{"Sana", 0, 64500, 12},   HousePlayer{"Jonah", 1, 41000, 36},
    HousePlayer{"Iris", 0, 38500, 22},   HousePlayer{"Mateo", 1, 35000, 47},
    HousePlayer{"Yuki", 0, 31000, 5},    HousePlayer{"Omar", 1, 28500, 58},
    HousePlayer{"Greta", 0, 26000, 14},  HousePlayer{"Dario", 1, 23500, 33},
    HousePlayer{"Leila", 0, 21000, 26},  HousePlayer{"Finn", 1, 18500, 9},
    HousePlayer{"Noor", 0, 16000, 40},   HousePlayer{"Pavel", 1, 14500, 19},
    HousePlayer{"Ines", 0, 12000, 31},   HousePlayer{"Bruno", 1, 10500, 3},
    HousePlayer{"Amara", 0, 9000, 24},   HousePlayer{"Hugo", 1, 7500, 11},
    HousePlayer{"Elif", 0, 6000, 38},    HousePlayer{"Sven", 1, 4500, 6},
};

// Whole seconds since the epoch. The columns sent_at and bought_at hold this, whereas signed_on
// holds a day number and won_week a week number.
std::int64_t now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

/// Days since the epoch, in local time, so that a new day starts at the player's midnight.
std::int64_t day_of(std::time_t seconds) {
  // The time zone is the one the server process runs in. At UTC+2, 22:30 UTC on day 0 is 81000
  // seconds; with the offset of 7200 that is 88200, and divided by 86400 it gives day 1.
  std::tm local{};
  localtime_r(&seconds, &local);
  return (seconds + local.tm_gmtoff) / kDay;
}

std::int64_t today() { return day_of(now()); }

/// Weeks since the epoch, each from a Monday: the epoch's day was a Thursday.
std::int64_t this_week() { return (today() + 3) / 7; }

/// A mail's goods id; 0 for anything else.
int parse_goods_id(const std::string& body) {
  // The whole body must be one number that fits an int: "14" gives 14, while "14x", an empty body
  // or an overflowing number gives 0. No goods range here holds 0, so callers can test the result
  // without a separate check for failure.
  int id = 0;
  const auto [end, fault] = std::from_chars(body.data(), body.data() + body.size(), id);
  return fault == std::errc() && end == body.data() + body.size() ? id : 0;
}

/// The ids of a player's friends, the players who asked the player and were asked back, for
/// the player's id appended.
constexpr char kFriendsOf[] =
    "SELECT a.to_id FROM friend_requests a JOIN friend_requests b "
    "ON a.to_id = b.from_id AND b.to_id = a.from_id WHERE a.from_id = ";

/// The sender of the house's own mail.
User house_sender() { return User{.id = 0, .nickname = "Zerov"}; }

constexpr char kWelcome[] =
    "Welcome to Zerov! Your chips are waiting at the tables. Good luck, and play fair.";

/// Where the series stands today, from the last day signed and its number in the series.
std::pair<int, bool> sign_in_state(std::int64_t signed_on, int day) {
  // The int is the day already signed when the flag is true, otherwise the day that signing now
  // would earn. Signed yesterday on day 3 gives 3 % 7 + 1 = 4, and on day 7 gives 7 % 7 + 1 = 1,
  // so the series starts over. A missed day also goes back to 1.
  if (signed_on == today()) return {day, true};
  if (signed_on == today() - 1) return {day % kSignInSeries + 1, false};
  return {1, false};
}

// Takes a row selected with kUserColumns. Each field is read in a statement of its own because i++
// must run in column order.
User read_user(const Row& row) {
  User user;
  std::size_t i = 0;
  user.id = integer(row[i++]);
  user.kind = LoginKind(integer(row[i++]));
  user.nickname = text(row[i++]);
  user.sex = int(integer(row[i++]));
  user.head = text(row[i++]);
  user.chips = integer(row[i++]);
  user.tutorial_rewarded = integer(row[i++]) != 0;
  user.profile_done = integer(row[i++]) != 0;
  user.bought = integer(row[i++]) != 0;
  user.relief_left = int(integer(row[i++]));
  // Held back until the next column is read: the stored day means nothing without the date it was
  // signed on. user.sign_day is therefore the day as of today, not the stored number.
  const int day = int(integer(row[i++]));
  std::tie(user.sign_day, user.signed_today) = sign_in_state(integer(row[i++]), day);
  user.email_bound = integer(row[i++]) != 0;
  user.social_bound = integer(row[i++]) != 0;
  user.hands_played = int(integer(row[i++]));
  user.hands_won = int(integer(row[i++]));
  user.biggest_win = integer(row[i++]);
  user.best_cards = text(row[i++]);
  const int week_won = int(integer(row[i++]));
  // Wins of the week are not reset when a week ends. The stored count holds only for the week in
  // won_week, so in any later week it is read as 0.
  user.week_won = integer(row[i++]) == this_week() ? week_won : 0;
  user.sng_played = int(integer(row[i++]));
  user.sng_prizes = int(integer(row[i++]));
  user.sng_best_place = int(integer(row[i++]));
  return user;
}

// Counts the bytes that start a UTF-8 character by leaving out continuation bytes, those of the
// form 10xxxxxx. The two bytes 0xC3 0xA9 of "é" count as one, so a name's limit does not depend on
// its alphabet.
std::size_t characters(const std::string& utf8) {
  std::size_t count = 0;
  for (const unsigned char byte : utf8) count += (byte & 0xC0) != 0x80;
  return count;
}

/// Records on the wire are joined by "," and "|" and never escaped.
bool is_name_valid(const std::string& name) {
  if (name.empty() || characters(name) > std::size_t(kLongestName)) return false;
  for (const unsigned char byte : name) {
    // Bytes from 0x80 up pass, which lets names in any script through. The comma and bar would
    // split a record in the wrong place on the client.
    if (byte < 0x20 || byte == 0x7F || byte == ',' || byte == '|') return false;
  }
  return true;
}

/// The file suffix for the picture's own format, whatever the client named it.
std::string picture_suffix(const PictureHeader& header) {
  return header.format == PictureFormat::png ? "png" : "jpg";
}

}  // namespace

// Only 0 gives the woman's picture; any other value gives the man's. change_profile compares a
// chosen head with these exact strings.
std::string default_head(int sex) {
  return sex == 0 ? "head/default_woman.png" : "head/default_man.png";
}

// daily_tasks_ works on the same database, so its writes fall inside the transactions opened here.
// It gets today as a function, not a value, since the day changes while the server runs.
Accounts::Accounts(const std::string& database_file, Mailer mailer, int code_interval)
    : db_(database_file),
      mailer_(std::move(mailer)),
      code_interval_(code_interval),
      daily_tasks_(db_, today) {
  create_schema();
}

void Accounts::create_schema() {
  db_.exec(kSchema);
  // Column 1 of table_info is the column's name. The set is taken before any column is added and
  // is not refreshed, so the later test for week_won still tells whether the file came without it.
  std::set<std::string> columns;
  for (const Row& row : db_.query("PRAGMA table_info(users)")) columns.insert(text(row.at(1)));
  // SQLite adds a NOT NULL column to a table with rows only if it has a default that is not NULL,
  // so each definition carries one.
  for (const auto& [name, definition] : kAddedColumns) {
    if (!columns.contains(name))
      db_.exec(fmt::format("ALTER TABLE users ADD {} {}", name, definition));
  }
  if (!columns.contains("week_won")) {
    // Earlier files gave the house its wins as all it ever won: they are this week's.
    db_.query("UPDATE users SET week_won = hands_won, won_week = ?, hands_won = 0 WHERE kind = ?",
              {this_week(), std::int64_t(LoginKind::House)});
  }
  // The house is seeded only into a table with no users at all. On a new file the update above
  // finds no rows, and the seeding below does the work.
  if (!db_.query("SELECT 1 FROM users LIMIT 1").empty()) return;
  // All house players are stored or none. If the seeding stopped halfway without this, the next
  // start would find some users and never add the rest.
  Transaction transaction(db_);
  std::int64_t id = kFirstUserId;
  for (const HousePlayer& house : kHousePlayers) {
    db_.query(
        "INSERT INTO users (id, kind, nickname, sex, head, chips, week_won, won_week, "
        "profile_done) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)",
        {id++, std::int64_t(LoginKind::House), std::string(house.nickname), std::int64_t(house.sex),
         default_head(house.sex), house.chips, house.hands_won, this_week()});
  }
  transaction.commit();
}

// The column name is pasted into the SQL, so it must be a literal from the code and never input;
// only the value is bound. The caller holds mutex_.
std::optional<User> Accounts::find(const char* where, const Value& value) {
  const auto rows =
      db_.query(fmt::format("SELECT {} FROM users WHERE {} = ?", kUserColumns, where), {value});
  if (rows.empty()) return std::nullopt;
  return read_user(rows.front());
}

// Only the token's digest is stored; the token itself exists just in the returned Login. The new
// digest replaces the old one, so a player has one session at a time and signing in elsewhere ends
// the earlier one. The caller holds mutex_.
Login Accounts::start_session(const User& user) {
  Login login{user, new_token()};
  db_.query("UPDATE users SET token_digest = ? WHERE id = ?", {token_digest(login.token), user.id});
  return login;
}

Login Accounts::guest_login(const std::string& machine_code) {
  const std::lock_guard lock(mutex_);
  // A known machine gets its old account back. Binding an email or social id clears the machine
  // code, so after that the same machine starts a new guest here.
  if (auto user = find("machine_code", machine_code)) return start_session(*user);
  db_.query(
      "INSERT INTO users (kind, machine_code, nickname, sex, head, chips, relief_left) "
      "VALUES (?, ?, '', 1, ?, ?, ?)",
      {std::int64_t(LoginKind::Guest), machine_code, default_head(1), kStartingChips,
       std::int64_t(kReliefGrants)});
  const std::int64_t id = db_.last_insert_id();
  // The name holds the id, which exists only after the insert, as in "Guest10025". The user is
  // then read again so that the Login carries the final name.
  db_.query("UPDATE users SET nickname = 'Guest' || id WHERE id = ?", {id});
  return start_session(*find("id", id));
}

// An unknown email and a wrong password get the same text, so the reply does not tell which emails
// have an account.
Outcome<Login> Accounts::account_login(const std::string& email, const std::string& password) {
  static const std::string kWrong = "Email or password is wrong!";
  std::string hash;
  {
    // This lock covers only the read of the hash. Checking the password happens between the two
    // locks, so other players do not wait for it.
    const std::lock_guard lock(mutex_);
    const auto rows = db_.query("SELECT password_hash FROM users WHERE email = ?", {email});
    if (rows.empty()) return {.refusal = kWrong};
    hash = text(rows.front()[0]);
  }
  if (!password_matches(hash, password)) return {.refusal = kWrong};
  const std::lock_guard lock(mutex_);
  // The row is looked up afresh, since the table may have changed while the lock was open.
  const auto user = find("email", email);
  if (!user) return {.refusal = kWrong};
  return {start_session(*user)};
}

Login Accounts::social_login(const std::string& social_id, const std::string& nickname, int sex) {
  const std::lock_guard lock(mutex_);
  // For a returning player the nickname and sex passed in are ignored, so a name changed in the
  // game is not overwritten at each login.
  if (auto user = find("social_id", social_id)) return start_session(*user);
  // Any value but 0 is stored as 1, so the column holds only the two values that change_profile
  // accepts.
  sex = sex == 0 ? 0 : 1;
  db_.query(
      "INSERT INTO users (kind, social_id, nickname, sex, head, chips, relief_left, profile_done) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, 1)",
      {std::int64_t(LoginKind::Social), social_id, is_name_valid(nickname) ? nickname : "",
       std::int64_t(sex), default_head(sex), kStartingChips, std::int64_t(kReliefGrants)});
  const std::int64_t id = db_.last_insert_id();
  // Touches only a row whose given name failed is_name_valid and was stored empty; a usable name
  // stays.
  db_.query("UPDATE users SET nickname = 'Player' || id WHERE id = ? AND nickname = ''", {id});
  return start_session(*find("id", id));
}

void Accounts::logout(std::int64_t user_id) {
  const std::lock_guard lock(mutex_);
  // In SQL nothing equals NULL, so from here on no token finds this user.
  db_.query("UPDATE users SET token_digest = NULL WHERE id = ?", {user_id});
}

std::optional<User> Accounts::user(std::int64_t id) {
  const std::lock_guard lock(mutex_);
  return find("id", id);
}

std::optional<User> Accounts::user_of_token(const std::string& token) {
  if (token.empty()) return std::nullopt;
  const std::lock_guard lock(mutex_);
  return find("token_digest", token_digest(token));
}

std::vector<User> Accounts::house_players() {
  const std::lock_guard lock(mutex_);
  std::vector<User> house;
  for (const Row& row :
       db_.query(fmt::format("SELECT {} FROM users WHERE kind = ? ORDER BY id", kUserColumns),
                 {std::int64_t(LoginKind::House)})) {
    house.push_back(read_user(row));
  }
  return house;
}

std::optional<std::int64_t> Accounts::take_chips(std::int64_t user_id, std::int64_t chips) {
  const std::lock_guard lock(mutex_);
  // Subtracting a negative amount would credit the player.
  if (chips < 0) return std::nullopt;
  // The test and the subtraction are one statement, so the balance cannot go below zero between
  // them. Taking 600 from 500 matches no row and gives nullopt, as does an unknown player. Taking
  // 0 matches the row and returns the balance unchanged.
  db_.query("UPDATE users SET chips = chips - ? WHERE id = ? AND chips >= ?",
            {chips, user_id, chips});
  if (db_.changes() != 1) return std::nullopt;
  return integer(db_.query("SELECT chips FROM users WHERE id = ?", {user_id}).front()[0]);
}

std::int64_t Accounts::give_chips(std::int64_t user_id, std::int64_t chips) {
  // A negative amount counts as 0, so this can never take chips; it then simply reports the
  // balance. An unknown player gives 0.
  const std::lock_guard lock(mutex_);
  db_.query("UPDATE users SET chips = chips + ? WHERE id = ?",
            {std::max<std::int64_t>(chips, 0), user_id});
  const auto rows = db_.query("SELECT chips FROM users WHERE id = ?", {user_id});
  return rows.empty() ? 0 : integer(rows.front()[0]);
}

std::pair<std::vector<User>, int> Accounts::ranking(RankOrder order, int offset, int count,
                                                    std::optional<std::int64_t> friends_of) {
  const std::lock_guard lock(mutex_);
  // The same rule as in read_user, applied in SQL: wins from an earlier week sort as 0 although
  // their count is still stored.
  const char* key =
      order == RankOrder::Chips ? "chips" : "CASE WHEN won_week = ?1 THEN week_won ELSE 0 END";
  // ?2 is 1 for the ranking of everybody, which makes the whole condition true. Otherwise only the
  // player ?3 and that player's friends remain, so players see themselves among their friends. The
  // parameters are numbered because ?3 is used twice.
  const std::string among = fmt::format("WHERE (?2 OR id = ?3 OR id IN ({}?3))", kFriendsOf);
  const std::int64_t week = this_week();
  const std::int64_t everyone = friends_of ? 0 : 1;
  const std::int64_t player = friends_of.value_or(0);
  std::vector<User> page;
  // Equal scores are ordered by id. Without that, players with the same score could change places
  // between two pages and be shown twice or not at all.
  for (const Row& row :
       db_.query(fmt::format("SELECT {} FROM users {} ORDER BY {} DESC, id LIMIT ?4 OFFSET ?5",
                             kUserColumns, among, key),
                 {week, everyone, player, std::int64_t(count), std::int64_t(offset)})) {
    page.push_back(read_user(row));
  }
  // The count ignores ?1 but is still given the week, so that ?2 and ?3 keep their positions.
  const auto total =
      db_.query(fmt::format("SELECT COUNT(*) FROM users {}", among), {week, everyone, player});
  return {page, int(integer(total.front()[0]))};
}

Outcome<int> Accounts::send_code(const std::string& email) {
  if (!is_email_valid(email)) return {.refusal = "Please input valid email!"};
  const std::string code = new_security_code();
  {
    const std::lock_guard lock(mutex_);
    const auto rows = db_.query("SELECT sent_at FROM codes WHERE email = ?", {email});
    // With no earlier code the wait counts as already served.
    const std::int64_t since = rows.empty() ? code_interval_ : now() - integer(rows.front()[0]);
    if (since < code_interval_) {
      // A refusal carries the seconds left as its value. With an interval of 60 and a code sent 45
      // seconds ago, 15 are left; a success carries the full interval instead.
      const int left = int(code_interval_ - since);
      return {left, fmt::format("Please wait {} seconds before asking again!", left)};
    }
    // REPLACE writes a whole new row, so tries falls back to its default of 0 and the earlier code
    // for this email stops working.
    db_.query("INSERT OR REPLACE INTO codes (email, code, sent_at) VALUES (?, ?, ?)",
              {email, code, now()});
  }
  // Sent after the lock is released, so a slow mailer does not hold up other players.
  mailer_(email, code);
  return {code_interval_};
}

// Checks a code and spends it in one go, so callers run it last, after every other reason to
// refuse. The caller holds mutex_.
Refusal Accounts::use_code(const std::string& email, const std::string& code) {
  static const Refusal kWrong = "The security code is wrong or has expired!";
  const auto rows = db_.query("SELECT code, sent_at, tries FROM codes WHERE email = ?", {email});
  if (rows.empty()) return kWrong;
  const Row& row = rows.front();
  // The fifth wrong code brings tries to 5, and from then on even the right one is refused until a
  // new code is sent. A code that was used is marked in the same way.
  if (now() - integer(row[1]) > kCodeLifetime || integer(row[2]) >= kCodeTries) return kWrong;
  if (code != text(row[0])) {
    db_.query("UPDATE codes SET tries = tries + 1 WHERE email = ?", {email});
    return kWrong;
  }
  // Spent, but its time still keeps the next mail from going out too soon.
  db_.query("UPDATE codes SET tries = ? WHERE email = ?", {std::int64_t(kCodeTries), email});
  return {};
}

Refusal Accounts::register_account(const std::string& email, const std::string& code,
                                   const std::string& password) {
  if (!is_email_valid(email)) return "Please input valid email!";
  if (!is_password_valid(password)) return "The password must be six letters or digits at least!";
  // Hashed before the lock, so other players do not wait for it.
  const std::string hash = hash_password(password);
  const std::lock_guard lock(mutex_);
  // Tested before use_code, so that a refusal here leaves the code unspent.
  if (find("email", email)) return "This email is already registered!";
  if (Refusal refusal = use_code(email, code); !refusal.empty()) return refusal;
  db_.query(
      "INSERT INTO users (kind, email, password_hash, nickname, sex, head, chips, relief_left) "
      "VALUES (?, ?, ?, '', 1, ?, ?, ?)",
      {std::int64_t(LoginKind::Email), email, hash, default_head(1), kStartingChips,
       std::int64_t(kReliefGrants)});
  db_.query("UPDATE users SET nickname = 'Player' || id WHERE id = ?", {db_.last_insert_id()});
  return {};
}

Refusal Accounts::change_password(const std::string& email, const std::string& code,
                                  const std::string& password) {
  if (!is_password_valid(password)) return "The password must be six letters or digits at least!";
  const std::string hash = hash_password(password);
  const std::lock_guard lock(mutex_);
  // Also covers a malformed email, as no account has one to match; hence no separate check of its
  // form.
  if (!find("email", email)) return "No account has this email!";
  if (Refusal refusal = use_code(email, code); !refusal.empty()) return refusal;
  db_.query("UPDATE users SET password_hash = ? WHERE email = ?", {hash, email});
  return {};
}

Refusal Accounts::bind_email(std::int64_t user_id, const std::string& email,
                             const std::string& code, const std::string& password) {
  if (!is_email_valid(email)) return "Please input valid email!";
  if (!is_password_valid(password)) return "The password must be six letters or digits at least!";
  const std::string hash = hash_password(password);
  const std::lock_guard lock(mutex_);
  // The User read here also serves the test for an earlier binding: an account can take one email
  // and keeps it.
  const auto user = find("id", user_id);
  if (!user || user->email_bound) return "This account is already bound!";
  if (find("email", email)) return "This email is already registered!";
  if (Refusal refusal = use_code(email, code); !refusal.empty()) return refusal;
  // Chips, statistics and friends stay, as the row is the same one. Clearing machine_code means
  // the account is now reached by email, no longer by the machine.
  db_.query(
      "UPDATE users SET kind = ?, email = ?, password_hash = ?, machine_code = NULL WHERE id = ?",
      {std::int64_t(LoginKind::Email), email, hash, user_id});
  // The binding's task is complete now.
  if (notifier_) notifier_(user_id, Notice::TaskFinished);
  return {};
}

Refusal Accounts::bind_social(std::int64_t user_id, const std::string& social_id,
                              const std::string& nickname, int sex) {
  if (social_id.empty()) return "The social network id is missing!";
  const std::lock_guard lock(mutex_);
  const auto user = find("id", user_id);
  if (!user || user->social_bound) return "This account is already bound!";
  if (find("social_id", social_id)) return "This social network account is already bound!";
  // An unusable nickname is passed as NULL, and coalesce then keeps the current one; the sex is
  // replaced either way. The email and password columns are untouched, so an account bound to both
  // can still log in by email.
  db_.query(
      "UPDATE users SET kind = ?, social_id = ?, nickname = coalesce(?, nickname), sex = ?, "
      "machine_code = NULL WHERE id = ?",
      {std::int64_t(LoginKind::Social), social_id,
       is_name_valid(nickname) ? Value(nickname) : Value(nullptr), std::int64_t(sex == 0 ? 0 : 1),
       user_id});
  if (notifier_) notifier_(user_id, Notice::TaskFinished);
  return {};
}

Refusal Accounts::change_profile(std::int64_t user_id, const std::string& nickname, int sex,
                                 const std::optional<std::string>& head) {
  if (!is_name_valid(nickname)) return "The name may not be empty, long, or hold \",\" or \"|\"!";
  if (sex != 0 && sex != 1) return "Unknown sex!";
  const std::lock_guard lock(mutex_);
  // The pictures table holds bare names, so the five characters of "head/" are cut off for the
  // lookup. The owner is part of the test, so a player cannot wear another player's picture.
  const bool own_picture =
      head && head->starts_with("head/") &&
      !db_.query("SELECT 1 FROM pictures WHERE name = ? AND owner = ?", {head->substr(5), user_id})
           .empty();
  // A head that is neither a default nor the player's own is not refused: NULL makes coalesce keep
  // the current one, and the name and sex are saved all the same.
  const bool usable = head && (*head == default_head(0) || *head == default_head(1) || own_picture);
  db_.query(
      "UPDATE users SET nickname = ?, sex = ?, head = coalesce(?, head), profile_done = 1 "
      "WHERE id = ?",
      {nickname, std::int64_t(sex), usable ? Value(*head) : Value(nullptr), user_id});
  return db_.changes() == 1 ? Refusal{} : Refusal{"Unknown player!"};
}

Outcome<std::string> Accounts::store_picture(std::int64_t user_id, const std::string& bytes) {
  // Read as every client's decoder reads it, so that no client is handed what it would refuse.
  const auto header = bytes.size() <= kLargestPicture ? picture_header_of(bytes) : std::nullopt;
  // Covers both bytes over the size limit, which are not looked into, and bytes without a readable
  // header.
  if (!header) return {.refusal = "Not a picture!"};
  if (!within_bounds(*header)) return {.refusal = "The picture is too large!"};
  // A new name each time: clients never fetch a name again once they hold it.
  const std::string name =
      fmt::format("u{}_{}.{}", user_id, new_token().substr(0, 12), picture_suffix(*header));
  const std::lock_guard lock(mutex_);
  // The old picture, the new one and the player's head change together, so head does not point to
  // a picture that was deleted. Each player owns at most one stored picture.
  Transaction transaction(db_);
  db_.query("DELETE FROM pictures WHERE owner = ?", {user_id});
  db_.query("INSERT INTO pictures (name, owner, bytes) VALUES (?, ?, ?)",
            {name, user_id, Blob{bytes}});
  db_.query("UPDATE users SET head = ? WHERE id = ?", {"head/" + name, user_id});
  transaction.commit();
  return {"head/" + name};
}

Outcome<PurchaseCredit> Accounts::credit_purchase(std::int64_t user_id, const std::string& order_id,
                                                  int goods_id, std::int64_t chips,
                                                  std::int64_t price_cents) {
  const std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  // The order id decides whether this is a new purchase. Its UNIQUE column backs up the check
  // below.
  const auto seen =
      db_.query("SELECT user_id, chips FROM purchases WHERE order_id = ?", {order_id});
  // Reads the table at the moment it is called, so after the update it already includes the new
  // chips.
  const auto balance = [&] {
    return integer(db_.query("SELECT chips FROM users WHERE id = ?", {user_id}).at(0).at(0));
  };
  // A repeated order credits nothing. It answers with the chips recorded the first time and the
  // balance as it is now, so a client that missed the first reply can safely ask again.
  if (!seen.empty()) {
    if (integer(seen[0][0]) != user_id) return {.refusal = "This purchase is another player's!"};
    return {PurchaseCredit{.repeat = true, .chips = integer(seen[0][1]), .balance = balance()}};
  }
  db_.query(
      "INSERT INTO purchases (order_id, user_id, goods_id, chips, price_cents, bought_at) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      {order_id, user_id, std::int64_t(goods_id), chips, price_cents, now()});
  db_.query("UPDATE users SET chips = chips + ?, bought = 1 WHERE id = ?", {chips, user_id});
  PurchaseCredit credit{.chips = chips, .balance = balance()};
  // The receipt's body is the goods id as plain text, the same form that an allowance mail uses.
  put_mail(user_id, MailList::System, MailType::Receipt, house_sender(), std::to_string(goods_id));
  const bool task_done = daily_tasks_.count_purchase(user_id);
  transaction.commit();
  // Called after the commit, so the finished task is already stored when the notice goes out.
  if (task_done && notifier_) notifier_(user_id, Notice::TaskFinished);
  return {credit};
}

std::int64_t Accounts::add_chips(std::int64_t user_id, std::int64_t chips) {
  const std::lock_guard lock(mutex_);
  // Unlike give_chips this does not clamp: a negative amount is subtracted, and the column's CHECK
  // makes the statement fail if the balance would drop below zero.
  db_.query("UPDATE users SET chips = chips + ? WHERE id = ?", {chips, user_id});
  return integer(db_.query("SELECT chips FROM users WHERE id = ?", {user_id}).at(0).at(0));
}

bool Accounts::request_friend(std::int64_t from, std::int64_t to) {
  // user() takes mutex_ itself, so both players are looked up before the lock below.
  const auto asker = user(from);
  if (from == to || !asker || !user(to)) return false;
  const std::lock_guard lock(mutex_);
  // A row is one direction only. Two players are friends when both rows exist, so there is no
  // separate table of friendships.
  db_.query("INSERT OR IGNORE INTO friend_requests (from_id, to_id) VALUES (?, ?)", {from, to});
  // A request asked again is not mailed again; one that answers a request is a friendship.
  if (db_.changes() != 1) return true;
  // When the other player had already asked, this row completes the friendship at once and no mail
  // is needed.
  const bool answers =
      !db_.query("SELECT 1 FROM friend_requests WHERE from_id = ? AND to_id = ?", {to, from})
           .empty();
  if (!answers) put_mail(to, MailList::Personal, MailType::FriendRequest, *asker, "");
  return true;
}

// Mail

namespace {

// read_mail reads these by position; keep the two in the same order.
constexpr char kMailColumns[] = "id, type, sender_id, sender_name, sent_at, status, body";

Mail read_mail(const Row& row) {
  return Mail{.id = integer(row.at(0)),
              .type = MailType(integer(row.at(1))),
              .sender_id = integer(row.at(2)),
              .sender_name = text(row.at(3)),
              .sent_at = integer(row.at(4)),
              .status = MailStatus(integer(row.at(5))),
              .body = text(row.at(6))};
}

}  // namespace

// The sender's name is copied into the mail, so it stays as it was when sent even if the player is
// renamed. Status is left to its default of 0, which unread_mails counts. The caller holds mutex_.
void Accounts::put_mail(std::int64_t owner, MailList list, MailType type, const User& sender,
                        const std::string& body) {
  db_.query(
      "INSERT INTO mails (owner, list, type, sender_id, sender_name, sent_at, body) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      {owner, std::int64_t(list), std::int64_t(type), sender.id, sender.nickname, now(), body});
  if (notifier_) {
    notifier_(owner, list == MailList::Personal ? Notice::PersonalMail : Notice::SystemMail);
  }
}

// Does up to three things: welcomes a player once, expires the allowances of earlier days, and
// sends today's allowance for each card held. It may be called many times a day, since the marks
// stop a second mail.
void Accounts::daily_mail(std::int64_t user_id) {
  // cards() locks for itself, so it has to come before the lock.
  const Cards held = cards(user_id);
  const std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  // Inserts the mark and reports whether it was new, with the table's primary key settling it.
  // Marks live apart from the mails, so deleting a mail does not bring it back.
  const auto first_time = [&](const std::string& mark) {
    db_.query("INSERT OR IGNORE INTO mail_marks (owner, mark) VALUES (?, ?)", {user_id, mark});
    return db_.changes() == 1;
  };
  if (first_time("welcome")) {
    put_mail(user_id, MailList::System, MailType::System, house_sender(), kWelcome);
  }
  const std::int64_t day = today();
  // Only allowances still open are looked at; collected ones keep their status.
  for (const Row& row :
       db_.query("SELECT id, sent_at FROM mails WHERE owner = ? AND type = ? AND "
                 "status IN (?, ?)",
                 {user_id, std::int64_t(MailType::Allowance), std::int64_t(MailStatus::Unread),
                  std::int64_t(MailStatus::Read)})) {
    // An allowance can be collected on the day it was sent. One sent at 23:50 is expired by the
    // first call after midnight.
    if (day_of(integer(row.at(1))) >= day) continue;
    db_.query("UPDATE mails SET status = ? WHERE id = ?",
              {std::int64_t(MailStatus::Expired), integer(row.at(0))});
  }
  // The mark names the day and the card, so the VIP and the diamond allowance are counted apart. A
  // card of 0 means none of that kind is held.
  for (const int card : {held.vip, held.diamond}) {
    if (card != 0 && first_time(fmt::format("allowance {} {}", day, card))) {
      put_mail(user_id, MailList::System, MailType::Allowance, house_sender(),
               std::to_string(card));
    }
  }
  transaction.commit();
}

std::optional<std::int64_t> Accounts::collect_allowance(std::int64_t owner, std::int64_t mail_id,
                                                        std::int64_t chips) {
  const std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  // Paying depends on this change of status. A second call finds the mail Collected and matches no
  // row, as do an expired mail, another player's mail and one of another type.
  db_.query(
      "UPDATE mails SET status = ? WHERE owner = ? AND id = ? AND type = ? AND status IN "
      "(?, ?)",
      {std::int64_t(MailStatus::Collected), owner, mail_id, std::int64_t(MailType::Allowance),
       std::int64_t(MailStatus::Unread), std::int64_t(MailStatus::Read)});
  if (db_.changes() != 1) return std::nullopt;
  db_.query("UPDATE users SET chips = chips + ? WHERE id = ?", {chips, owner});
  // The mail's body names the card. Only goods 14 to 17 count toward the VIP task, so an allowance
  // for a diamond card, 10 to 13, pays its chips without it.
  const auto card =
      parse_goods_id(text(db_.query("SELECT body FROM mails WHERE id = ?", {mail_id}).at(0).at(0)));
  if (card >= kVipCards.first && card <= kVipCards.second) {
    daily_tasks_.collected_vip_chips(owner);
  }
  const std::int64_t balance =
      integer(db_.query("SELECT chips FROM users WHERE id = ?", {owner}).at(0).at(0));
  transaction.commit();
  return balance;
}

bool Accounts::send_mail(std::int64_t from, std::int64_t to, const std::string& body) {
  // Both players are looked up before the lock, as user() takes it itself. Mail to oneself is
  // refused.
  const auto sender = user(from);
  if (from == to || !sender || !user(to)) return false;
  const std::lock_guard lock(mutex_);
  put_mail(to, MailList::Personal, MailType::General, *sender, body);
  return true;
}

std::pair<std::vector<Mail>, int> Accounts::mails(std::int64_t owner, MailList list, int offset,
                                                  int count) {
  const std::lock_guard lock(mutex_);
  std::vector<Mail> found;
  // Ids only grow with each new mail, so the highest id first means the newest first, even for
  // mails of the same second.
  for (const Row& row :
       db_.query(fmt::format("SELECT {} FROM mails WHERE owner = ? AND list = ? "
                             "ORDER BY id DESC LIMIT ? OFFSET ?",
                             kMailColumns),
                 {owner, std::int64_t(list), std::int64_t(count), std::int64_t(offset)})) {
    found.push_back(read_mail(row));
  }
  // Counts the whole list, not just the page, so that the caller can work out how many pages there
  // are.
  const auto total = integer(db_.query("SELECT COUNT(*) FROM mails WHERE owner = ? AND list = ?",
                                       {owner, std::int64_t(list)})
                                 .at(0)
                                 .at(0));
  return {std::move(found), int(total)};
}

std::pair<int, int> Accounts::unread_mails(std::int64_t owner) {
  const std::lock_guard lock(mutex_);
  // The index is the stored list number. A list without unread mail has no group in the result, so
  // its count stays at the 0 set here.
  int unread[2] = {0, 0};
  for (const Row& row : db_.query("SELECT list, COUNT(*) FROM mails WHERE owner = ? AND status = 0 "
                                  "GROUP BY list",
                                  {owner})) {
    const auto list = integer(row.at(0));
    if (list == 0 || list == 1) unread[list] = int(integer(row.at(1)));
  }
  return {unread[0], unread[1]};
}

std::optional<Mail> Accounts::mail(std::int64_t owner, std::int64_t id) {
  const std::lock_guard lock(mutex_);
  const auto rows = db_.query(
      fmt::format("SELECT {} FROM mails WHERE owner = ? AND id = ?", kMailColumns), {owner, id});
  return rows.empty() ? std::nullopt : std::optional(read_mail(rows.front()));
}

// The owner is part of the condition, so another player's mail id matches no row and gives false.
// Setting the status a mail already has still counts as a change and gives true.
bool Accounts::set_mail_status(std::int64_t owner, std::int64_t id, MailStatus status) {
  const std::lock_guard lock(mutex_);
  db_.query("UPDATE mails SET status = ? WHERE owner = ? AND id = ?",
            {std::int64_t(status), owner, id});
  return db_.changes() == 1;
}

bool Accounts::delete_mail(std::int64_t owner, std::int64_t id) {
  const std::lock_guard lock(mutex_);
  db_.query("DELETE FROM mails WHERE owner = ? AND id = ?", {owner, id});
  return db_.changes() == 1;
}

// Answers a friend request by adding the row in the opposite direction. A request that was already
// agreed to or refused gives false and changes nothing.
bool Accounts::agree_friend(std::int64_t owner, std::int64_t mail_id) {
  const auto request = mail(owner, mail_id);
  if (!request || request->type != MailType::FriendRequest ||
      request->status == MailStatus::Agreed || request->status == MailStatus::Refused) {
    return false;
  }
  {
    const std::lock_guard lock(mutex_);
    // The friendship and the mail's new status are stored together, so a request does not stay
    // open once its row is in place.
    Transaction both(db_);
    db_.query("INSERT OR IGNORE INTO friend_requests (from_id, to_id) VALUES (?, ?)",
              {owner, request->sender_id});
    db_.query("UPDATE mails SET status = ? WHERE id = ?",
              {std::int64_t(MailStatus::Agreed), mail_id});
    both.commit();
  }
  return true;
}

std::vector<User> Accounts::friends(std::int64_t user_id) {
  std::vector<std::int64_t> ids;
  {
    // The lock ends with this block because user() below takes it again for each id.
    const std::lock_guard lock(mutex_);
    for (const Row& row : db_.query(fmt::format("{}? ORDER BY a.to_id", kFriendsOf), {user_id})) {
      ids.push_back(integer(row.at(0)));
    }
  }
  std::vector<User> found;
  for (const std::int64_t id : ids) {
    // A player who is gone by the time of this lookup is left out.
    if (auto friend_user = user(id)) found.push_back(std::move(*friend_user));
  }
  return found;
}

// Removes the rows of both directions, so a request still waiting for an answer goes too. The
// result tells only whether the two were friends before. With the rows gone, a later request
// counts as new and is mailed again.
bool Accounts::unfriend(std::int64_t user_id, std::int64_t other) {
  const auto mine = friends(user_id);
  const bool were = std::ranges::any_of(mine, [&](const User& user) { return user.id == other; });
  const std::lock_guard lock(mutex_);
  db_.query(
      "DELETE FROM friend_requests WHERE (from_id = ? AND to_id = ?) OR "
      "(from_id = ? AND to_id = ?)",
      {user_id, other, other, user_id});
  return were;
}

// Looks for the text as an exact id or as part of a nickname, ignoring ASCII case. The first sort
// key is 0 for the exact id and 1 for the rest, so "10025" lists player 10025 before others with
// those digits in their name.
std::vector<User> Accounts::search(const std::string& text, int count) {
  const std::lock_guard lock(mutex_);
  std::vector<User> found;
  // The nickname is matched as typed: "%" and "_" in it are plain characters.
  for (const Row& row : db_.query(
           fmt::format("SELECT {} FROM users WHERE CAST(id AS TEXT) = ?1 OR "
                       "instr(lower(nickname), lower(?1)) > 0 ORDER BY CAST(id AS TEXT) != ?1, "
                       "id LIMIT ?2",
                       kUserColumns),
           {text, std::int64_t(count)})) {
    found.push_back(read_user(row));
  }
  return found;
}

std::optional<User> Accounts::take_relief(std::int64_t user_id) {
  const std::lock_guard lock(mutex_);
  // The grant is counted down in the same statement that pays it, so the count cannot go below 0.
  // House players are created without grants. The balance is not looked at here: whether a player
  // is poor enough is up to the caller.
  db_.query(
      "UPDATE users SET chips = chips + ?, relief_left = relief_left - 1 "
      "WHERE id = ? AND relief_left > 0",
      {kReliefChips, user_id});
  if (db_.changes() != 1) return std::nullopt;
  const auto rows =
      db_.query(fmt::format("SELECT {} FROM users WHERE id = ?", kUserColumns), {user_id});
  return rows.empty() ? std::nullopt : std::optional(read_user(rows.front()));
}

std::optional<std::int64_t> Accounts::reward_tutorial(std::int64_t user_id, std::int64_t chips) {
  const std::lock_guard lock(mutex_);
  // The flag is tested and set in one statement, so the reward is paid once however often it is
  // asked for. An unknown player gives nullopt as well.
  db_.query(
      "UPDATE users SET chips = chips + ?, tutorial_rewarded = 1 "
      "WHERE id = ? AND tutorial_rewarded = 0",
      {chips, user_id});
  if (db_.changes() == 0) return std::nullopt;
  return integer(db_.query("SELECT chips FROM users WHERE id = ?", {user_id}).at(0).at(0));
}

std::optional<SignIn> Accounts::sign_in(std::int64_t user_id) {
  const std::lock_guard lock(mutex_);
  const auto rows =
      db_.query(fmt::format("SELECT {} FROM users WHERE id = ?", kUserColumns), {user_id});
  if (rows.empty()) return std::nullopt;
  const User user = read_user(rows.front());
  if (user.signed_today) return std::nullopt;
  // The day is the server's own count, whatever day the client shows.
  const int day = std::clamp(user.sign_day, 1, kSignInSeries);
  const std::int64_t chips = kSignInChips[std::size_t(day - 1)];
  Transaction transaction(db_);
  db_.query("UPDATE users SET chips = chips + ?, sign_day = ?, signed_on = ? WHERE id = ?",
            {chips, std::int64_t(day), today(), user_id});
  daily_tasks_.collected_sign_in(user_id);
  transaction.commit();
  // Added up without reading the table again, which holds because mutex_ has been held since the
  // user was read.
  return SignIn{.day = day, .chips = chips, .balance = user.chips + chips};
}

// Cards are not stored as such but worked out from the purchases. The highest goods id in a range
// wins, so a player who bought 14 and 16 holds 16; no purchase gives 0. The date plays no part, so
// a card does not run out.
Cards Accounts::cards(std::int64_t user_id) {
  const std::lock_guard lock(mutex_);
  const auto highest = [&](int first, int last) {
    return int(integer(db_.query("SELECT IFNULL(MAX(goods_id), 0) FROM purchases "
                                 "WHERE user_id = ? AND goods_id BETWEEN ? AND ?",
                                 {user_id, std::int64_t(first), std::int64_t(last)})
                           .at(0)
                           .at(0)));
  };
  return {.vip = highest(kVipCards.first, kVipCards.second),
          .diamond = highest(kDiamondCards.first, kDiamondCards.second),
          .first_pack = highest(kFirstPack, kFirstPack) != 0};
}

std::pair<std::vector<PurchaseRecord>, int> Accounts::purchases(std::int64_t user_id, int offset,
                                                                int count) {
  const std::lock_guard lock(mutex_);
  std::vector<PurchaseRecord> page;
  for (const Row& row :
       db_.query("SELECT id, goods_id, bought_at, price_cents FROM purchases WHERE user_id = ? "
                 "ORDER BY id DESC LIMIT ? OFFSET ?",
                 {user_id, std::int64_t(count), std::int64_t(offset)})) {
    page.push_back({.id = integer(row[0]),
                    .goods_id = int(integer(row[1])),
                    .bought_at = integer(row[2]),
                    .price_cents = integer(row[3])});
  }
  // The player's full count, whatever page was asked for.
  const auto total =
      integer(db_.query("SELECT COUNT(*) FROM purchases WHERE user_id = ?", {user_id}).at(0).at(0));
  return {page, int(total)};
}

FeedbackRecord Accounts::add_feedback(std::int64_t user_id, const std::string& content) {
  const std::lock_guard lock(mutex_);
  const std::int64_t sent_at = now();
  db_.query("INSERT INTO feedback (user_id, content, sent_at) VALUES (?, ?, ?)",
            {user_id, content, sent_at});
  // Must follow the insert directly, as any other insert on this connection would change the
  // answer. The lock keeps other threads out in between.
  const auto id = integer(db_.query("SELECT last_insert_rowid()").at(0).at(0));
  // Every text is answered at once, with the one fixed reply.
  if (notifier_) notifier_(user_id, Notice::FeedbackReply);
  return {.id = id, .content = content, .sent_at = sent_at};
}

std::pair<std::vector<FeedbackRecord>, int> Accounts::feedback(std::int64_t user_id, int offset,
                                                               int count) {
  const std::lock_guard lock(mutex_);
  std::vector<FeedbackRecord> page;
  for (const Row& row : db_.query("SELECT id, content, sent_at FROM feedback WHERE user_id = ? "
                                  "ORDER BY id DESC LIMIT ? OFFSET ?",
                                  {user_id, std::int64_t(count), std::int64_t(offset)})) {
    page.push_back({.id = integer(row[0]), .content = text(row[1]), .sent_at = integer(row[2])});
  }
  const auto total =
      integer(db_.query("SELECT COUNT(*) FROM feedback WHERE user_id = ?", {user_id}).at(0).at(0));
  return {page, int(total)};
}

// Takes the bare name as stored in the table, without the "head/" that a user's head carries.
std::optional<std::string> Accounts::picture(const std::string& name) {
  const std::lock_guard lock(mutex_);
  const auto rows = db_.query("SELECT bytes FROM pictures WHERE name = ?", {name});
  if (rows.empty()) return std::nullopt;
  return text(rows.front()[0]);
}

// Statistics and daily tasks

Bindings Accounts::bindings(std::int64_t user_id) {
  // Takes no lock: the task methods below call it while they hold mutex_. An unknown player counts
  // as bound to nothing.
  const auto user = find("id", user_id);
  return user ? Bindings{.social = user->social_bound, .email = user->email_bound} : Bindings{};
}

// Returns whether this hand finished a daily task. It sends no notice itself, unlike
// credit_purchase, so telling the player is left to the caller. An unknown player also gives
// false.
bool Accounts::record_hand(const HandResult& hand) {
  const std::lock_guard lock(mutex_);
  const auto user = find("id", hand.user_id);
  if (!user) return false;
  Transaction transaction(db_);
  // SQLite works out every right-hand side from the old row, so the CASE for week_won still sees
  // the old won_week. With 5 wins stored for week 2800, a win in week 2801 gives week_won 1 and
  // won_week 2801; a lost hand leaves both as they were.
  db_.query(
      "UPDATE users SET hands_played = hands_played + 1, hands_won = hands_won + ?1, "
      "week_won = CASE WHEN ?1 = 0 THEN week_won WHEN won_week = ?2 THEN week_won + 1 ELSE 1 END, "
      "won_week = CASE WHEN ?1 = 0 THEN won_week ELSE ?2 END, "
      "biggest_win = max(biggest_win, ?3) WHERE id = ?4",
      {std::int64_t(hand.won ? 1 : 0), this_week(), hand.taken, hand.user_id});
  // The stored strength decides whether the cards are replaced, and the two change together. A
  // hand of equal strength does not match, so the earlier one stays.
  if (hand.best) {
    const std::int64_t strength = hand.best->strength.value();
    db_.query(
        "UPDATE users SET best_strength = ?1, best_cards = ?2 WHERE id = ?3 AND "
        "best_strength < ?1",
        {strength, fmt::format("{}", fmt::join(hand.best->cards, ",")), hand.user_id});
  }
  // House players keep statistics, and no tasks.
  const bool task_done = user->kind != LoginKind::House && daily_tasks_.count_hand(hand);
  transaction.commit();
  return task_done;
}

bool Accounts::record_sng(std::int64_t user_id, int place, bool prize) {
  const std::lock_guard lock(mutex_);
  const auto user = find("id", user_id);
  if (!user) return false;
  Transaction transaction(db_);
  // A best place of 0 means none yet, so the first result is taken as it is. After that only a
  // lower place counts: with 3 stored, finishing 5th keeps 3 and finishing 2nd stores 2.
  db_.query(
      "UPDATE users SET sng_played = sng_played + 1, sng_prizes = sng_prizes + ?1, "
      "sng_best_place = CASE WHEN sng_best_place = 0 OR ?2 < sng_best_place THEN ?2 "
      "ELSE sng_best_place END WHERE id = ?3",
      {std::int64_t(prize ? 1 : 0), std::int64_t(place), user_id});
  const bool task_done = user->kind != LoginKind::House && daily_tasks_.count_sng(user_id);
  transaction.commit();
  return task_done;
}

std::vector<std::string> Accounts::task_records(std::int64_t user_id) {
  // The lock covers both reads, so the bindings and the tasks belong to the same moment.
  const std::lock_guard lock(mutex_);
  return daily_tasks_.records(user_id, bindings(user_id));
}

std::optional<std::int64_t> Accounts::claim_task(std::int64_t user_id, int task_id) {
  const std::lock_guard lock(mutex_);
  // The claim and the chips it pays are committed together, so a task is not used up without its
  // reward. Whether the task can be claimed, and for how much, is decided by daily_tasks_.
  Transaction transaction(db_);
  const auto chips = daily_tasks_.claim(user_id, task_id, bindings(user_id));
  if (!chips) return std::nullopt;
  db_.query("UPDATE users SET chips = chips + ? WHERE id = ?", {*chips, user_id});
  const auto balance =
      integer(db_.query("SELECT chips FROM users WHERE id = ?", {user_id}).at(0).at(0));
  transaction.commit();
  return balance;
}

bool Accounts::has_unclaimed_task(std::int64_t user_id) {
  const std::lock_guard lock(mutex_);
  return daily_tasks_.has_unclaimed(user_id, bindings(user_id));
}

}  // namespace zerov::devserver
