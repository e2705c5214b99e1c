/*
 * Answers the requests about friends, mail, feedback and rankings. Each handler reads its
 * parameters from the query, asks the accounts on behalf of the signed-in caller, and packs the
 * outcome into one reply, with list entries as comma-joined records. The paged lists count from
 * page 1 and turn the page into an offset for the accounts, except the friend list, which is
 * fetched whole and cut here. The handlers read the caller without a check, so they must run only
 * after login. The one state kept here between requests is the counter that moves the
 * recommendations along.
 */
#include <fmt/chrono.h>
#include <fmt/format.h>

#include <ctime>

#include "core/goods.h"
#include "devserver/api.h"
#include "devserver/api_replies.h"
#include "devserver/stored_text.h"

// The friends, the mail, the feedback and the rankings.

namespace zerov::devserver {
namespace {

// Each page size serves both the offset and the page count of its list, so the two stay in step
// when it changes.
constexpr int kRankPage = 10;
constexpr int kMailPage = 10;
constexpr int kFeedbackPage = 5;
constexpr std::int64_t kFriendsPage = 10;
constexpr char kFeedbackReply[] =
    "Thank you for writing to us! We read every message, and we will look into it.";
/// The "actionid" of EmailAction.
enum class MailAction : int { Read = 1, Delete = 2, Collect = 10, Agree = 20, Refuse = 21 };
/// The players of one batch of recommendations, and the most a search finds.
constexpr std::size_t kRecommended = 4;
// The "type" parameter of the ranking. The client sends these numbers, so they must keep their
// values.
enum class RankList { FriendsChips = 0, WorldChips = 1, FriendsWins = 2, WorldWins = 3 };

/// The list record: id, type, sender id, sender name, time text, status, time stamp.
std::string mail_record(const Mail& mail) {
  const std::time_t sent = mail.sent_at;
  std::tm local{};
  localtime_r(&sent, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  // The time stamp must stay the last field, as the Read action cuts the record at its last comma.
  return fmt::format("{},{},{},{},{},{},{}", mail.id, int(mail.type), mail.sender_id,
                     mail.sender_name, when, int(mail.status), mail.sent_at);
}

}  // namespace

bool Api::at_table(std::int64_t user_id) const {
  // An empty function must not be called, so it is tested first and then counts as nobody at a
  // table.
  return options_.at_table && options_.at_table(user_id);
}

Api::Reply Api::friend_list(const Call& call) {
  const std::vector<User> friends = accounts_.friends(call.caller->id);
  const auto total = std::int64_t(friends.size());
  // Page -1 is the whole list, as the table's invitation panel asks for it; the others count
  // from 1, within the action's bound.
  const std::int64_t page = number(call.query, "pageIndex").value_or(1);
  if (page == 0) return refusal("The pageIndex must be a page from 1, or -1 for every friend!");
  const bool whole = page == kWholeFriendList;
  // With 23 friends, page 3 runs from 20 to 23, the lesser of 23 and 30. A page past the end
  // starts beyond its end and adds no record.
  const std::int64_t first = whole ? 0 : (page - 1) * kFriendsPage;
  const std::int64_t end = whole ? total : std::min(total, page * kFriendsPage);
  RequestData reply = success();
  for (std::int64_t at = first; at < end; ++at) {
    const User& user = friends[std::size_t(at)];
    reply.add_arr(fmt::format("{},{},{},{},{},{}", user.id, user.nickname, address(user.head),
                              user.sex, at_table(user.id) ? 1 : 0, user.chips));
  }
  // Rounds up, so 23 friends make 3 pages; the whole list reports the same count as a single page.
  reply.set_totalnum(int32((total + kFriendsPage - 1) / kFriendsPage));
  return reply;
}

Api::Reply Api::add_friend(const Call& call) {
  // One request may go to several players, their ids joined by ",".
  bool sent = false;
  for (const std::string& piece : split_ids(text(call.query, "friends_id"))) {
    const auto other = parse_number(piece);
    // The first piece that is no number, or whose request is turned down, ends the action with an
    // empty reply. Requests for the ids before it have been made by then.
    if (!other || !accounts_.request_friend(call.caller->id, *other)) return RequestData{};
    sent = true;
  }
  RequestData reply;
  // Still false here only when the list of ids was empty.
  reply.set_result(sent);
  return reply;
}

Api::Reply Api::delete_friend(const Call& call) {
  const auto other = number(call.query, "friends_id");
  RequestData reply;
  reply.set_result(other && accounts_.unfriend(call.caller->id, *other));
  return reply;
}

std::string Api::player_record(const User& user) const {
  return fmt::format("{},{},{},{}", user.id, user.nickname, address(user.head), user.sex);
}

Api::Reply Api::recommend_friends(const Call& call) {
  // A batch of house players who are not friends yet, a different batch each time.
  std::vector<User> strangers;
  const auto friends = accounts_.friends(call.caller->id);
  for (User& user : accounts_.house_players()) {
    if (std::ranges::none_of(friends, [&](const User& known) { return known.id == user.id; })) {
      strangers.push_back(std::move(user));
    }
  }
  RequestData reply = success();
  if (strangers.empty()) return reply;
  // The counter is shared by all callers, and its atomic step gives requests served at once
  // different starts. With 10 strangers the third batch starts at 8 and wraps round to 8, 9, 0 and
  // 1.
  const std::size_t start = recommended_++ * kRecommended;
  // Stopping at the number of strangers keeps a player from appearing twice in one batch when
  // fewer than four are left.
  for (std::size_t i = 0; i < std::min(kRecommended, strangers.size()); ++i) {
    reply.add_arr(player_record(strangers[(start + i) % strangers.size()]));
  }
  return reply;
}

Api::Reply Api::search_friend(const Call& call) {
  RequestData reply = success();
  const std::string wanted = text(call.query, "search_id");
  // An empty search succeeds with no players instead of being passed on.
  if (wanted.empty()) return reply;
  for (const User& user : accounts_.search(wanted, int(kRecommended))) {
    reply.add_arr(player_record(user));
  }
  return reply;
}

Api::Reply Api::mail_list(const Call& call) {
  // Every type but 1, and an absent one, selects list 0.
  const auto list = MailList(number(call.query, "type").value_or(0) == 1 ? 1 : 0);
  const int page = int(number(call.query, "pageIndex").value_or(1));
  const auto [mails, total] =
      accounts_.mails(call.caller->id, list, (page - 1) * kMailPage, kMailPage);
  RequestData reply = success();
  for (const Mail& mail : mails) reply.add_arr(mail_record(mail));
  reply.set_totalnum((total + kMailPage - 1) / kMailPage);
  return reply;
}

Api::Reply Api::mail_action(const Call& call) {
  const std::int64_t owner = call.caller->id;
  // The lookup goes by the caller's id as well as the mail's, and without a match the result stays
  // false.
  const auto mail = accounts_.mail(owner, number(call.query, "email_id").value_or(0));
  RequestData reply;
  reply.set_result(false);
  if (!mail) return reply;
  // An absent or unknown "actionid" matches no case and leaves the result false.
  switch (MailAction(number(call.query, "actionid").value_or(0))) {
    case MailAction::Read: {
      // Works on a copy, so that the record below shows the new status. Only an unread mail
      // changes; any other status, such as an agreed request, is kept.
      Mail read = *mail;
      if (read.status == MailStatus::Unread) {
        read.status = MailStatus::Read;
        accounts_.set_mail_status(owner, read.id, read.status);
      }
      // The list record with its stamp replaced by the read and collectable flags.
      const std::string record = mail_record(read);
      // A record ending in "status,stamp" becomes "status,1,0". Searching from the end keeps
      // commas in the sender's name from misplacing the cut.
      reply.set_msg(record.substr(0, record.rfind(',')) + ",1,0");
      reply.set_imgversion(read.body);
      reply.set_result(true);
      break;
    }
    case MailAction::Delete: reply.set_result(accounts_.delete_mail(owner, mail->id)); break;
    case MailAction::Agree: reply.set_result(accounts_.agree_friend(owner, mail->id)); break;
    case MailAction::Refuse:
      // The checks stand before the update, so a mail of another type or a request already agreed
      // to is never marked as refused.
      reply.set_result(mail->type == MailType::FriendRequest &&
                       mail->status != MailStatus::Agreed &&
                       accounts_.set_mail_status(owner, mail->id, MailStatus::Refused));
      break;
    case MailAction::Collect: {
      // The body of an allowance mail holds the goods id, and the daily chips come from that card.
      // A body that is no number looks up id 0.
      const auto goods = find_goods(int(parse_number(mail->body).value_or(0)));
      const std::int64_t chips = !goods           ? 0
                                 : goods->vip     ? goods->vip->get_day
                                 : goods->diamond ? goods->diamond->get_days
                                                  : 0;
      // Chips are credited only for an allowance mail whose goods yield an amount above 0;
      // otherwise the accounts are not asked and the result is false.
      const auto balance = mail->type == MailType::Allowance && chips > 0
                               ? accounts_.collect_allowance(owner, mail->id, chips)
                               : std::nullopt;
      reply.set_result(balance.has_value());
      if (balance) reply.set_goldcoin(int32(*balance));
      break;
    }
    default: break;
  }
  return reply;
}

Api::Reply Api::mail_send(const Call& call) {
  const auto to = number(call.query, "to");
  RequestData reply;
  // Without a readable recipient the accounts are not called, and the result is false.
  reply.set_result(to && accounts_.send_mail(call.caller->id, *to, text(call.query, "body")));
  return reply;
}

Api::Reply Api::send_feedback(const Call& call) {
  const std::string content = text(call.query, "content");
  RequestData reply;
  // Empty or rejected text is not stored, and the reply goes back with no field set.
  if (content.empty() || !is_clean_text(content, true)) return reply;
  const FeedbackRecord kept = accounts_.add_feedback(call.caller->id, content);
  reply.set_result(true);
  reply.set_gender(int32(kept.id));
  reply.set_feedbackcontent(kept.content);
  return reply;
}

Api::Reply Api::feedback_list(const Call& call) {
  const int page = int(number(call.query, "page").value_or(1));
  const auto [entries, total] =
      accounts_.feedback(call.caller->id, (page - 1) * kFeedbackPage, kFeedbackPage);
  RequestData reply = success();
  for (const FeedbackRecord& entry : entries) {
    // Every text has the one fixed reply, written when the text came in.
    const auto when = fmt::localtime(std::time_t(entry.sent_at));
    // The sending time stands in for the reply's time too, both as local text and as the raw
    // stamp.
    reply.add_arr(fmt::format("{},{:%Y-%m-%d %H:%M:%S},{},{:%Y-%m-%d %H:%M:%S},{},{},{}",
                              entry.content, when, kFeedbackReply, when, entry.id, entry.sent_at,
                              entry.sent_at));
  }
  // Eleven entries make (11 + 4) / 5 = 3 pages, while the field below carries the plain count.
  reply.set_totalnum((total + kFeedbackPage - 1) / kFeedbackPage);
  reply.set_winnum(total);
  return reply;
}

Api::Reply Api::ranking(const Call& call) {
  const auto list = RankList(number(call.query, "type").value_or(0));
  const bool by_chips = list == RankList::FriendsChips || list == RankList::WorldChips;
  const int page = int(number(call.query, "pageIndex").value_or(1));
  const bool world = list == RankList::WorldChips || list == RankList::WorldWins;
  // The caller's id limits the ranking to the friends' list; no id ranks the world.
  const auto [users, total] =
      accounts_.ranking(by_chips ? RankOrder::Chips : RankOrder::HandsWon, (page - 1) * kRankPage,
                        kRankPage, world ? std::nullopt : std::optional(call.caller->id));
  RequestData reply;
  for (const User& user : users) {
    // The value shown must match the order asked for above: chips, or else the week's wins.
    const std::int64_t value = by_chips ? user.chips : user.week_won;
    reply.add_arr(fmt::format("{},{},{},0,{}", user.id, user.nickname, address(user.head), value));
  }
  reply.set_totalnum((total + kRankPage - 1) / kRankPage);
  reply.set_winnum(total);
  return reply;
}

}  // namespace zerov::devserver
