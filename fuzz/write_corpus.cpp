// Writes the seed corpus of every fuzz target: a few real messages, replies and records each, in
// the targets' own input formats. Run from the source folder's fuzz/ when a format changes:
//
//     zerov-fuzz-corpus fuzz/corpus

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RequestData.pb.h"
#include "fuzz/fuzz_client.h"
#include "game.pb.h"
#include "platform/framing.h"
#include "support/table_script.h"

namespace zerov::fuzz {
namespace {

namespace fs = std::filesystem;
using testing::message;
using testing::record;

// In run_frames this makes 8 undrawn frames and a drawn one, a little over 0.2 seconds of game
// time.
constexpr std::uint8_t kFewFrames = 2;
constexpr std::uint8_t kHalfASecond = 5;
constexpr std::uint8_t kRawStream = 0xFF;  // past every command: a raw framed stream

/// A piece as `Bytes::piece` reads it.
std::string piece(const std::string& body) {
  // Low byte first: a body of 300 bytes starts with 2C 01. The length has two bytes, so a body
  // must stay below 65,536 bytes.
  std::string made;
  made += static_cast<char>(body.size() & 0xFF);
  made += static_cast<char>(body.size() >> 8);
  return made + body;
}

std::string serialized(const game& made) {
  std::string body;
  made.SerializeToString(&body);
  return body;
}

std::string serialized(const RequestData& made) {
  std::string body;
  made.SerializeToString(&body);
  return body;
}

/// One message of `deliver_messages`.
std::string socket_step(const game& made, std::uint8_t frames = kFewFrames) {
  const auto commands = known_commands();
  // The pick byte is the command's place in known_commands, so rewriting the corpus follows a
  // changed list. The command must be listed: a missing one would yield the place past the end,
  // which deliver_messages takes as the raw stream.
  const auto found = std::ranges::find(commands, static_cast<Cmd>(made.cmd()));
  const auto pick = static_cast<char>(found - commands.begin());
  return std::string{pick, static_cast<char>(frames)} + piece(serialized(made));
}

// Overwrites a file of the same name, while seeds under names no longer written stay in the
// folder. Binary mode keeps line-feed bytes inside a message from being translated on Windows.
void write(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

void lobby_corpus(const fs::path& folder) {
  game balance = message(Cmd::Broadcast);
  balance.set_msgid(1);
  balance.set_value(90'000);
  for (const int notice : {13, 14, 15, 16}) balance.add_indexs(notice);
  write(folder, "broadcast", socket_step(balance));

  game rooms = message(Cmd::RoomList);
  for (const char* row : {"1,12,5,2000,20000,50,3", "2,12,6,2000,20000,50,7"}) {
    rooms.add_user_list(row);
  }
  write(folder, "room_list", socket_step(rooms));

  game invite = message(Cmd::Invite);
  invite.set_user_id(12);
  invite.set_msg("Bo");
  invite.set_room(12);
  invite.set_desk(5);
  game error = message(Cmd::SystemError);
  error.set_return_code(3);
  // Steps are simply joined. The invite's frames run before the error is delivered, so the two do
  // not arrive in the same frame.
  write(folder, "invite_then_error", socket_step(invite) + socket_step(error));

  game heart = message(Cmd::HeartBeat);
  heart.set_return_code(0);
  write(folder, "framed_stream",
        std::string{static_cast<char>(kRawStream), kFewFrames} +
            piece(framed(serialized(heart)) + framed(serialized(balance))));
}

void table_corpus(const fs::path& folder) {
  // The target's hand begins with seat 4 to act, so the seed opens with that seat's call. The last
  // step waits 20 undrawn frames instead of 8.
  write(folder, "call_then_flop",
        socket_step(testing::action(Cmd::Call, 4, 100, 5)) +
            socket_step(testing::action(Cmd::Fold, 5, 0, 6)) +
            socket_step(testing::street(2, {1, 14, 27}, {450}, 2), kHalfASecond));

  // Seats and amounts are added in the same order, 4 with 300 and 1 with 150, and the amounts add
  // up to the 450 in the street message. Seat 4's cards, 12 and 25, are those sit_in_hand deals
  // the player.
  game over = message(Cmd::GameOver);
  for (const int seat : {4, 1}) over.add_result_indexs(seat);
  for (const Chips won : {300, 150}) over.add_result_amounts(won);
  over.set_card_data_list("4:12,25|1:3,16");
  write(folder, "game_over",
        socket_step(testing::street(5, {1, 14, 27, 40, 8}, {450}, 0)) + socket_step(over, 15));

  game chat = message(Cmd::Chat);
  chat.set_index(5);
  chat.set_msg("nice hand");
  game stand = message(Cmd::StandUp);
  stand.set_index(6);
  stand.set_is_success(true);
  game status = message(Cmd::UserStatu);
  status.add_user_list(record(6, 16, "Eve", 1));
  write(folder, "chat_stand_status", socket_step(chat) + socket_step(stand) + socket_step(status));

  game shown = message(Cmd::ShowCard);
  shown.set_index(1);
  shown.add_back_card(3);
  shown.add_back_card(16);
  write(folder, "raise_all_in_show",
        socket_step(testing::action(Cmd::Raise, 4, 400, 5, {1, 4, 5})) +
            socket_step(testing::action(Cmd::AllIn, 5, 5000, 6)) + socket_step(shown));
}

/// A step of the API target: a sender, or an answer to the pending request at `pick`.
std::string send_step(std::uint8_t sender) {
  // The sender is a place in the API target's kSenders and must stay below its 37 entries: 3
  // becomes 0x83, which opens RankScene. Moving entries there changes what these seeds send.
  return std::string{static_cast<char>(0x80 + sender), kFewFrames};
}
std::string answer_step(std::uint8_t pick, const std::string& body) {
  constexpr char kOk = 2;  // a status byte that reads as a whole reply
  return std::string{static_cast<char>(pick), kOk} + piece(body) + std::string{kFewFrames};
}

void api_corpus(const fs::path& folder) {
  // One name holds a bar, which the stored rankings seed writes as %7C. The total of 3 is larger
  // than the two rows given.
  RequestData ranks;
  for (const char* row : {"11,Lucy,http://h/11.png,0,90000", "12,Bo|Cy,http://h/12.png,1,500"}) {
    ranks.add_arr(row);
  }
  ranks.set_totalnum(3);
  ranks.set_winnum(25);
  write(folder, "rankings",
        send_step(3) + answer_step(0, serialized(ranks)) + answer_step(1, serialized(ranks)));

  // The comma in the second row's text gives it eight comma-separated parts where the first has
  // seven, so counting from the front alone misplaces the later fields.
  RequestData mail;
  mail.add_arr("1,1,77,Ann,12-29 10:00,0,1700000000");
  mail.add_arr("2,2,12,Bo, the second,12-29 11:00,1,1700000100");
  mail.set_totalnum(2);
  write(folder, "mail",
        send_step(19) + answer_step(0, serialized(mail)) + send_step(20) +
            answer_step(1, serialized(mail)));

  RequestData friends;
  friends.add_arr("12,Bo,http://h/12.png,1,20000,1");
  friends.set_totalnum(1);
  write(folder, "friends", send_step(12) + answer_step(0, serialized(friends)));

  // The login seed uses this reply too, so a change here alters both files.
  RequestData done;
  done.set_result(true);
  done.set_goldcoin(60'000);
  done.set_msg("SUCCESS");
  write(folder, "rewards",
        send_step(11) + answer_step(0, serialized(done)) + send_step(29) +
            answer_step(0, serialized(done)));

  RequestData login;
  login.set_sessionid("t0ken");
  login.set_userid(4711);
  login.set_nickname("Ann");
  login.set_goldcoin(50'000);
  login.set_score(1);
  login.set_result(true);
  write(folder, "login",
        send_step(30) + answer_step(0, serialized(login)) + answer_step(0, serialized(done)) +
            answer_step(0, serialized(done)));

  RequestData profile;
  profile.set_nickname("Ann");
  profile.set_gender(1);
  profile.set_goldcoin(50'000);
  profile.set_playernum(40);
  profile.set_winnum(12);
  write(folder, "profile_and_garbage",
        send_step(6) + answer_step(0, serialized(profile)) + send_step(7) +
            answer_step(0, "not a reply") + send_step(25) + answer_step(0, "logout"));
}

/// A key of the stored-caches target by its place in `stored_keys`, and its value.
std::string store_step(std::uint8_t key, const std::string& value) {
  return std::string{static_cast<char>(key)} + piece(value);
}

void stored_corpus(const fs::path& folder) {
  // Places in the target's kScreens, written as a seed's first byte. The braces in
  // std::string{kRanks} make a string of one zero byte, not an empty one.
  constexpr char kRanks = 0, kMail = 1, kFeedback = 2, kStore = 3, kPurchases = 4, kSettings = 5;
  // Keys 4 to 7 are the world_gold list, time, page and num. The literal breaks after \xFF because
  // a hex escape takes in all hex digits that follow and would swallow the 12.
  write(folder, "rankings",
        std::string{kRanks} +
            store_step(4,
                       "11,Lucy,http://h/11.png,0,90000|\xFF"
                       "12,Bo%7CCy,"
                       "http://h/12.png,1,500") +
            store_step(5, "1700000000") + store_step(6, "2") + store_step(7, "12"));
  write(folder, "mail",
        std::string{kMail} +
            store_step(16,
                       "1,1,77,Ann,12-29 10:00,0,1700000000|2,2,12,Bo, jr,"
                       "12-29 11:00,1,1700000100") +
            store_step(17, "3,1,1,House,12-28 09:00,0,1699990000") + store_step(18, "Hello"));
  write(folder, "feedback",
        std::string{kFeedback} + store_step(21, "Old,05-01,Done,05-02,3,100,150|Sent,06-01,7,500") +
            store_step(22, "1") + store_step(23, "2"));
  write(folder, "purchases",
        std::string{kStore} + store_step(24, "1,1700000100,0.99,901|201,1700000300,3.99,903") +
            store_step(25, "1") + store_step(26, "2"));
  // Keys 29 and 31 hold values ending in _1_1 and _2_1, the endings of the player's keys 27 and
  // 28, which hold the googleData texts. Key 30 is the queue.
  write(folder, "pending",
        std::string{kPurchases} + store_step(29, "4711_1_1") + store_step(27, "&googleData=A") +
            store_step(30, "1,2") + store_step(31, "4711_2_1") + store_step(28, "&googleData=B"));
  // Keys from 33 on carry no player id. Key 37 is skipped and so stays absent, since the target
  // removes every key before it reads the input.
  write(folder, "settings",
        std::string{kSettings} + store_step(33, "0") + store_step(34, "1") + store_step(35, "2") +
            store_step(36, "ann@example.com") + store_step(38, "1,0,1") + store_step(39, "7000") +
            store_step(40, "127.0.0.1") + store_step(41, "http://127.0.0.1/api.php"));
}

void help_corpus(const fs::path& folder) {
  // Plain text without lengths or picks, since the help target takes its whole input as one
  // string.
  write(folder, "rules", "Sit and go/T Rules/sT Nine players each buy in./n Blinds rise./n");
  write(folder, "picture_and_font",
        "Chips/P(res/temp/head_information_box.png,0.5,0.5) Big/F(0xffff0000,40,0xff000000,2,"
        "0x80000000,2,-2)/n plain");
  // No parenthesis is closed, the z's are not hex digits, and the text ends in a bare slash.
  write(folder, "broken", "/F(0xzz,,/P(/T/s/n/");
}

}  // namespace
}  // namespace zerov::fuzz

int main(int argc, char** argv) {
  using namespace zerov::fuzz;
  // Without an argument the seeds go to a corpus folder under the working directory. Each
  // subfolder bears the name of its target's source file.
  const fs::path root = argc > 1 ? argv[1] : "corpus";
  lobby_corpus(root / "socket_lobby");
  table_corpus(root / "socket_table");
  api_corpus(root / "api_replies");
  stored_corpus(root / "stored_caches");
  help_corpus(root / "help_markup");
  return 0;
}
