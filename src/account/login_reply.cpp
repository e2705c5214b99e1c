#include "account/login_reply.h"

#include "RequestData.pb.h"
#include "account/configuration.h"
#include "account/user_info.h"
#include "core/text_util.h"
#include "platform/crypto.h"

namespace zerov {
namespace {

/// The first two numbers of a text such as "3,1"; nothing unless it has two parts that are
/// numbers.
std::optional<std::pair<int, int>> number_pair(std::string_view text) {
  const auto parts = split(text, ",", as_numbers);
  if (parts.size() < 2 || !parts[0] || !parts[1]) return std::nullopt;
  return std::pair{static_cast<int>(*parts[0]), static_cast<int>(*parts[1])};
}

}  // namespace

void fill_login_record(UserInfoTable& record, const RequestData& reply) {
  record.sessionId = reply.sessionid();
  record.userId = reply.has_userid() ? reply.userid() : -1;
  record.userName = reply.nickname();
  record.goldCoin = reply.goldcoin();
  record.sex = reply.randomfinish();
  record.headImageUrl = reply.imagename();
  record.score = static_cast<int>(reply.score());
  record.binding_statu = reply.taskfinish();
  record.show_adv = reply.reconnect();
  record.first_login = reply.gender();
  record.first_pay = reply.achievementfinish();
  if (const auto sign = number_pair(reply.feedbackcontent())) {
    std::tie(record.sign_day, record.sign_reward) = *sign;
  }
  if (const auto unread = number_pair(reply.phone())) {
    std::tie(record.unread_actor_email, record.unread_system_email) = *unread;
  }
  record.login_type = reply.totalnum();
  record.vip = vip_or_none(reply.taskid());
  record.diamond = diamond_or_none(reply.winnum());
  record.broke_times = reply.generalfinish();
}

std::string wrap_password(std::string_view password, const PasswordAffixes& affixes) {
  std::string joined = affixes.prefix;
  joined += password;
  joined += affixes.suffix;
  return ToBase64(joined);
}

Relogin relogin_road(int login_type, std::string_view email, std::string_view password,
                     bool has_host) {
  switch (login_type) {
    case configuration::Account_login:
      return gmatch_email(email) && password.size() >= kShortestPassword ? Relogin::Account
                                                                         : Relogin::None;
    case configuration::FaceBook_login: return has_host ? Relogin::Social : Relogin::None;
    default: return Relogin::None;
  }
}

}  // namespace zerov
