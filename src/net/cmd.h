#pragma once

namespace zerov {

/// The command numbers of the game socket, the `cmd` of every `game`. No other number is sent;
/// an arriving number without a handler is only logged and its return code answered.
enum class Cmd : int {
  JoinTable = 1,  ///< a given table; arrives when a join was refused
  StartGame = 3,
  AllIn = 4,
  Call = 5,
  Raise = 6,
  Check = 7,
  Fold = 8,
  OpenCard = 9,
  GameOver = 10,
  Exit = 12,  ///< leaving the table
  Chat = 13,
  RoomInfo = 14,  ///< the table is entered
  UserStatu = 15,
  HeartBeat = 16,
  QuickStart = 17,
  Resume = 18,     ///< the table after a reconnection
  Broadcast = 19,  ///< the server's pushes: balance, forced logout, notices
  ChangeTable = 20,
  SendCard = 21,
  SitDown = 22,
  StandUp = 23,
  AddChip = 24,
  WatchPlayer = 25,  ///< change room to a player's table
  Invite = 26,       ///< sent: invite a friend; arrives: an invitation
  JoinInviter = 27,  ///< join an inviter's table
  RoomList = 28,
  ShowCard = 30,
  JoinByLevel = 31,
  SystemError = 99,
  SngSignUp = 100,
  SngLose = 101,
  GameOverKnockout = 102,
  KnockoutAddBlind = 103,
  TournamentJoin = 201,
};

}  // namespace zerov
