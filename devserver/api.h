#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "RequestData.pb.h"
#include "devserver/accounts.h"
#include "devserver/bounded_server.h"
#include "devserver/credentials.h"

// The HTTP side: "/Qelva/api.php?action=NAME&ver=GROUP&...&token=T", each reply one serialized
// RequestData, and the head pictures below "/Qelva/head/".

namespace zerov::devserver {

/// The parameters of a request, percent-decoded. "+" stays "+", as the client sends Base64 as it
/// is, except in the names that the client writes with a "+" for each blank.
using Query = std::map<std::string, std::string>;

/// Reads the query part of a request target.
Query parse_query(const std::string& target);

class Api {
 public:
  struct Options {
    int port = 8780;  ///< 0 for any free one
    PasswordAffixes affixes;
    /// The client's built "res" folder, whose default heads are served.
    std::string res_folder;
    /// Whether a player watches or sits at a table now; none: nobody does.
    std::function<bool(std::int64_t user_id)> at_table;
  };
  /// Told of every login, from the thread that served it.
  using LoginListener = std::function<void(std::int64_t user_id, const std::string& token)>;

  /// Listens at once; throws `PortInUse`.
  Api(Accounts& accounts, Options options, LoginListener on_login);
  ~Api();
  Api(const Api&) = delete;
  Api& operator=(const Api&) = delete;

  int port() const { return port_; }

 private:
  /// Whom a request comes from; nothing before login.
  struct Call {
    const Query& query;
    const std::optional<User>& caller;
    const std::string& body;
  };
  /// Nothing when the caller may not ask: the client then hears "logout" and drops the reply.
  using Reply = std::optional<RequestData>;
  using Handler = Reply (Api::*)(const Call&);
  /// The range of a number parameter, checked before the action runs, so that no action does
  /// arithmetic on a number that it would not answer.
  struct Bound {
    const char* key;
    std::int64_t least;
    std::int64_t most;
  };
  struct Action {
    Handler handler;
    bool signed_in = true;  ///< asks for a current token
    /// The number parameters that the action reads; an absent one takes the action's default.
    std::vector<Bound> numbers = {};
  };

  /// Why a number of the query lies outside its bound; nothing when all lie within.
  static std::optional<std::string> out_of_range(const Query& query,
                                                 const std::vector<Bound>& bounds);
  void serve(const httplib::Request& request, const std::string& body, httplib::Response& response);
  void serve_picture(const std::string& name, httplib::Response& response);
  bool at_table(std::int64_t user_id) const;
  /// The whole address of a path below "/Qelva/".
  std::string address(const std::string& path) const;
  /// Tells the listener, and gives the login reply.
  RequestData logged_in(const Login& login);

  using PasswordUse = std::function<Refusal(const std::string& email, const std::string& code,
                                            const std::string& password)>;
  /// Unwraps the password of an account form and hands it over with the address and the code.
  Reply with_form_password(const Call& call, const PasswordUse& use);

  Reply login(const Call& call);
  Reply social_login(const Call& call);
  Reply bind_social(const Call& call);
  Reply default_heads(const Call& call);
  Reply type_value(const Call& call);
  Reply push_id(const Call& call);
  Reply security_code(const Call& call);
  Reply register_account(const Call& call);
  Reply change_password(const Call& call);
  Reply bind_account(const Call& call);
  Reply change_profile(const Call& call);
  Reply upload_picture(const Call& call);
  Reply player_record(const Call& call);
  Reply friend_list(const Call& call);
  Reply add_friend(const Call& call);
  Reply delete_friend(const Call& call);
  Reply recommend_friends(const Call& call);
  Reply search_friend(const Call& call);
  std::string player_record(const User& user) const;
  Reply logout(const Call& call);
  Reply mail_list(const Call& call);
  Reply mail_action(const Call& call);
  Reply mail_send(const Call& call);
  Reply ranking(const Call& call);
  Reply feedback_list(const Call& call);
  Reply send_feedback(const Call& call);
  Reply google_pay(const Call& call);
  Reply ads_reward(const Call& call);
  Reply relief(const Call& call);
  Reply tutorial_reward(const Call& call);
  Reply sign_in(const Call& call);
  Reply purchase_list(const Call& call);
  Reply task_list(const Call& call);
  Reply task_reward(const Call& call);
  Reply task_check(const Call& call);

  static const std::map<std::string, Action>& actions();

  Accounts& accounts_;
  Options options_;
  LoginListener on_login_;
  BoundedServer server_;
  int port_ = 0;
  /// How many batches of recommendations went out: each starts further along the house.
  std::atomic<std::size_t> recommended_ = 0;
  std::thread thread_;
};

}  // namespace zerov::devserver
