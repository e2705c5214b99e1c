// What the client kept on the device: every per-user cache and stored setting, as anything the
// disk may hold, read back at a login and shown on the screens that list it.

#include <array>
#include <functional>
#include <string>

#include "account/configuration.h"
#include "account/ui_server_select.h"
#include "account/user_info.h"
#include "core/text_records.h"
#include "core/user_records.h"
#include "fuzz/fuzz_client.h"
#include "lobby/rank_scene.h"
#include "lobby/rankdata.h"
#include "lobby/setting.h"
#include "platform/store.h"
#include "social/email.h"
#include "social/emaildata.h"
#include "social/fankui.h"
#include "social/fankuidata.h"
#include "store/market_scene.h"
#include "store/pay_dialog.h"
#include "store/shopdata.h"
#include "support/table_script.h"

namespace zerov::fuzz {
namespace {

std::string own(std::string_view rest) { return user_key(testing::kOwnId, rest); }

/// Every key the client reads, of the signed-in player where it is per user.
const std::vector<std::string>& stored_keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> made;
    for (const char* rank : {"friend_gold", "world_gold", "friend_win", "world_win"}) {
      const std::string name = rank;
      for (const std::string& rest :
           {"_" + name + "_rank_list", "_" + name + "_time", name + "_page", name + "_num"}) {
        made.push_back(own(rest));
      }
    }
    for (const char* rest : {"_actor_emaildata", "_system_emaildata", "_1", "_2", "_3",
                             "fankui_data", "fankui_total_page", "fankui_tatal_num", "_shop_data",
                             "_shop_total_page", "_shop_tatal_num", "_1_1", "_2_1"}) {
      made.push_back(own(rest));
    }
    const std::string id = std::to_string(testing::kOwnId);
    for (const std::string& key :
         {"googleData_userid" + id, "googleData_queue" + id, "googleData_queue" + id + "_1",
          "googleData_queue" + id + "_2"}) {
      made.push_back(key);
    }
    for (const char* key : {"sound", "vibration", "login_type", "account_login_name",
                            "account_login_password", "mask", "_port", "_ip", "php_URL"}) {
      made.push_back(key);
    }
    return made;
  }();
  return keys;
}

/// The screens that show what was read.
const std::array<std::function<void()>, 6> kScreens = {
    [] { the<RankScene>().show(); },
    [] { the<Email>().show(); },
    [] { the<Fankui>().show(); },
    [] { the<MarketScene>().show(); },
    [] { the<PayDialog>().dealGoogleData(); },
    [] { the<Setting>().show(); },
};

}  // namespace
}  // namespace zerov::fuzz

/// A byte picks the screen, then pairs follow: a byte picks a key, a piece is its value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zerov;
  using namespace zerov::fuzz;
  sign_in_afresh();
  Store& store = client().store();
  const auto& keys = stored_keys();
  for (const std::string& key : keys) store.remove(key);
  Bytes input(data, size);
  const std::uint8_t screen = input.byte();
  while (!input.empty()) {
    const std::string& key = keys[input.byte() % keys.size()];
    const std::string value = input.piece();
    store.set_text(key, value);
    for (const std::string& record : split_records(value)) {
      (void)fields_from_both_ends(record, 3, 1);
    }
  }
  store.commit();
  the<configuration>().init();
  the<UIServerSelect>().getSocketServer();
  the<Rankdata>().init();
  the<Emaildata>().init();
  the<Fankuidata>().init();
  the<Shopdata>().init();
  open_lobby();
  kScreens[screen % kScreens.size()]();
  client().wait(0.5);
  return 0;
}
