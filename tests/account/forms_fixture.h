#pragma once

#include <gtest/gtest.h>

#include <string>

#include "RequestData.pb.h"
#include "account/account_binding.h"
#include "account/configuration.h"
#include "account/ui_account_login.h"
#include "account/ui_change_password.h"
#include "account/ui_register.h"
#include "engine/label.h"
#include "engine/text_field.h"
#include "support/test_app.h"

namespace zerov::testing {

/// A client with the account forms at hand, answering their requests by hand.
class FormsTest : public ::testing::Test {
 protected:
  static constexpr char kApi[] = "http://127.0.0.1:8780/Qelva/api.php";

  mutable TestApp client;

  static std::string reply(const std::string& msg, int banker_num = 0) {
    RequestData data;
    data.set_msg(msg);
    data.set_bankernum(banker_num);
    return data.SerializeAsString();
  }
  /// Answers the oldest request of the action, and runs the frame that delivers it.
  bool answer(const std::string& action, const std::string& body) {
    const bool found = client.http().answer("?action=" + action + "&", {200, body});
    client.wait(0.05);
    return found;
  }
  std::size_t pending() const { return client.http().pending().size(); }
  std::string last_query() const {
    const std::string& url = client.http().pending().back().request.url;
    return url.substr(url.find('?'));
  }
  /// The text of the toast in the middle of the screen.
  std::string toast() {
    const Node* toast = client.find("show_only");
    return toast ? toast->children().back()->text() : std::string();
  }
  /// The throttle's tip at the top edge.
  std::string top_tip() {
    Node* tip = MainScene().get_child("tips");
    return tip ? tip->children().back()->text() : std::string();
  }
  TextField& field(const std::string& path) { return client.find(path)->as<TextField>(); }
  Label& label(const std::string& path) { return client.find(path)->as<Label>(); }
  /// Fills a code form's four boxes, in the order e-mail, password, confirmation, code.
  void fill(const std::string& form, const std::array<std::string, 4>& fields,
            const std::array<std::string, 4>& values) {
    for (std::size_t i = 0; i < fields.size(); ++i)
      field(form + ".back." + fields[i]).set_value(values[i]);
  }
};

inline const std::array<std::string, 4> kRegisterFields{"Image_17", "Image_16", "Image_15",
                                                        "Image_14"};
inline const std::array<std::string, 4> kChangeFields{"Image_19", "Image_21", "Image_22",
                                                      "Image_20"};

}  // namespace zerov::testing
