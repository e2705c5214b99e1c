#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/database.h"

// The players, their logins and their pictures, kept in the database file. Safe to call from any
// thread.

namespace zerov::devserver {

/// The values are the client's login kinds; house players never log in.
enum class LoginKind { House = 0, Guest = 1, Email = 5, Social = 6 };

/// What a new player starts with; chips are never made anywhere else.
inline constexpr std::int64_t kStartingChips = 20000;
inline constexpr int kReliefGrants = 3;

struct User {
  std::int64_t id = 0;
  LoginKind kind = LoginKind::Guest;
  std::string nickname;
  int sex = 1;  ///< 1 male, 0 female
  /// Below the picture folder, such as "head/default_man.png".
  std::string head;
  std::int64_t chips = 0;
  bool tutorial_rewarded = false;
  /// False until the first-login profile has been saved.
  bool profile_done = false;
  bool bought = false;
  int relief_left = 0;
  /// The day of the sign-in series that today's reward belongs to, from 1.
  int sign_day = 1;
  bool signed_today = false;
  bool email_bound = false;
  bool social_bound = false;
  int hands_played = 0;
  int hands_won = 0;
  std::int64_t biggest_win = 0;
  std::string best_cards;
};

struct Login {
  User user;
  std::string token;
};

/// Either a value or the reason, in words for the player, why there is none.
template <class T>
struct Outcome {
  std::optional<T> value;
  std::string refusal;
};

/// Empty when the request went through.
using Refusal = std::string;

enum class RankOrder { Chips, HandsWon };

class Accounts {
 public:
  /// Would mail a security code.
  using Mailer = std::function<void(const std::string& email, const std::string& code)>;

  /// A code counts down this long in the client before another may be asked for.
  static constexpr int kCodeInterval = 60;

  /// Creates the schema and the house players on a new file.
  Accounts(const std::string& database_file, Mailer mailer);

  /// A returning machine code gets its guest back, a new one a new guest.
  Login guest_login(const std::string& machine_code);
  Outcome<Login> account_login(const std::string& email, const std::string& password);
  /// The social network vouches for the id; a new id gets a new player.
  Login social_login(const std::string& social_id, const std::string& nickname, int sex);
  /// Ends the token.
  void logout(std::int64_t user_id);

  std::optional<User> user(std::int64_t id);
  /// The player whose current token this is.
  std::optional<User> user_of_token(const std::string& token);
  /// The whole order, house players too, or the friends of a player and the player: the page
  /// from `offset`, and the number of players in the order.
  std::pair<std::vector<User>, int> ranking(RankOrder order, int offset, int count,
                                            std::optional<std::int64_t> friends_of = {});

  /// Mails a code unless one went out less than `kCodeInterval` ago: then the seconds left.
  Outcome<int> send_code(const std::string& email);
  Refusal register_account(const std::string& email, const std::string& code,
                           const std::string& password);
  Refusal change_password(const std::string& email, const std::string& code,
                          const std::string& password);
  /// Makes a guest an e-mail account; its machine code no longer opens it.
  Refusal bind_email(std::int64_t user_id, const std::string& email, const std::string& code,
                     const std::string& password);

  /// Saves the profile; `head` must be a default head or one of the player's own pictures.
  Refusal change_profile(std::int64_t user_id, const std::string& nickname, int sex,
                         const std::optional<std::string>& head);
  /// Stores a PNG or JPEG as the player's head; gives its path below the picture folder.
  Outcome<std::string> store_picture(std::int64_t user_id, const std::string& bytes);
  /// The bytes of a stored picture, by its file name.
  std::optional<std::string> picture(const std::string& name);

 private:
  void create_schema();
  Login start_session(const User& user);
  std::optional<User> find(const char* where, const Value& value);
  Refusal use_code(const std::string& email, const std::string& code);

  std::mutex mutex_;
  Database db_;
  Mailer mailer_;
};

/// The path of the default head of a sex, below the picture folder.
std::string default_head(int sex);

}  // namespace zerov::devserver
