#pragma once

#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zerov {

/// A text of the text table, by id. Ids 1 to 98 keep the game's own constant names, odd
/// spellings and all; the others are named for their role. A range (nicknames, chat phrases,
/// achievement texts) is its first id plus an offset, through `text_at`.
enum class Text : int {
  None = 0,  ///< no text: looks up as the empty text

  // Profile and statistics.
  string_maxWonGold = 1,  ///< "Biggest Pot Won: ", with its trailing blank
  string_totalGame = 2,
  string_winp = 3,
  String_ttWinNum = 4,
  String_ttPlayNum = 5,
  String_normalGame = 6,
  String_taotaiGame = 7,
  Stirng_jinbiaoGame = 8,
  String_bestRank = 9,
  String_winRank = 10,
  String_upload = 11,
  String_camera = 12,
  String_photo = 13,
  String_bestCards = 14,
  String_achievement = 15,
  // Lobby, settings, login, tasks and rankings.
  Str_menu_rank = 16,
  Str_menu_rank_friend = 17,  ///< "Friends ", with its trailing blank
  Str_menu_rank_world = 18,
  Str_version = 19,
  Str_voice = 20,
  Str_vibration = 21,
  Str_login_guest = 22,
  Str_login_facebook = 23,
  Str_task_task = 24,
  Str_task_achievement = 25,
  Str_task_totalachievement = 26,
  Str_rank_win = 27,
  Str_rank_week = 28,
  Str_rank_rich = 29,
  // Friends, mail and store.
  Str_friend_friends = 30,
  Str_friend_Addfriend = 31,
  Str_friend_Invitefriends = 32,
  Str_login_nickname = 33,
  Str_email_person = 34,
  Str_email_system = 35,
  ChipUnit = 36,  ///< the unit after a chip amount of the daily sign-in reward
  Str_store_prop = 37,
  Str_store_vip = 38,
  Str_setting_novice = 39,
  Str_setting_about = 40,
  Str_setting_see = 41,
  Str_setting_go = 42,
  Str_playinfo_change = 43,
  Str_playinfo_ucid = 44,
  Str_friend_Invite = 45,
  Str_friend_change = 46,
  Str_task_goplay = 47,
  Str_task_go = 48,
  Str_setting_logout = 49,
  Str_playinfo_hasnot = 50,
  Str_loginreward_btntext = 51,
  Str_loginreward_btntext1 = 52,
  Str_about_about = 53,
  Str_about_permissions = 54,
  Str_about_desprition = 55,
  Str_friend_result = 56,
  Str_friend_request = 57,
  Str_friend_check = 58,
  Str_friend_delSuccess = 59,
  Str_friend_delFail = 60,
  Str_email_getEmilFail = 61,
  Str_email_addfriendSuce = 62,
  Str_email_agree = 63,
  Str_email_refused = 64,
  Str_email_delete = 65,
  Str_email_reply = 66,
  Str_email_agreed = 67,
  Str_email_refuseded = 68,
  Str_email_to = 70,
  Str_friend_delSure = 71,
  Str_vip_level = 72,
  Str_vip_instant = 73,
  Str_vip_prop = 74,
  Str_vip_relief = 75,
  Str_vip_valid = 76,
  Str_vip_price = 77,
  Str_email_friendrequest = 78,
  Str_login_finish = 79,
  Str_login_namenil = 80,
  Str_playinfo_saveSuc = 81,
  Str_playinfo_saveFail = 82,
  Str_photo_label = 83,
  Str_achi_nofinish = 84,
  Str_store_purchase = 85,
  Str_store_purchasenull = 86,
  Str_friend_requested = 87,
  Str_friend_friendnil = 88,
  Str_email_getchip = 89,
  Str_email_delete_scu = 90,
  Str_email_sendscu = 91,
  Str_email_sended = 92,
  Str_menu_nofriend = 93,
  Str_menu_addfriend = 94,
  Str_pay_buy = 95,
  Str_store_chip = 96,
  Str_yes = 97,
  Str_no = 98,

  DiamondTotalCaption = 99,  ///< before a diamond card's chips in total

  // The poker table. The action names follow the action codes 1 to 5.
  ActionRaise = 101,
  ActionCall = 102,
  ActionCheck = 103,
  ActionAllIn = 104,
  ActionFold = 105,
  SeatThinking = 106,  ///< status of the seat whose turn it is
  // Hand-category names: `hand_pattern_name`.
  HandHighCard = 109,
  HandOnePair = 110,
  HandTwoPair = 111,
  HandThreeOfAKind = 112,
  HandStraight = 113,
  HandFlush = 114,
  HandFullHouse = 115,
  HandFourOfAKind = 116,
  HandStraightFlush = 117,
  HandRoyalFlush = 118,
  MenuBackToLobby = 119,
  ChangeTableWord = 120,
  StandUpWord = 121,
  ChatSend = 122,
  TableSettingsTitle = 123,
  BuyInSliderCaption = 124,
  BuyWord = 125,
  PlayerCardTitle = 126,
  InviteWord = 127,
  InvitedStatus = 128,
  InviteListTitle = 129,
  TotalPotCaption = 130,
  PreCallAny = 131,
  LeaveTableQuestion = 132,
  ConfirmWord = 133,
  CancelWord = 134,
  StandUpQuestion = 135,
  InvitationMessage = 136,  ///< follows the inviter's name in quotes
  InvitationDecline = 137,
  InvitationJoin = 138,
  FriendPlayingStatus = 142,
  WinnerSuffix = 143,  ///< after the name of a winning hand
  TierBeginner = 144,
  TierMiddle = 145,
  TierHigh = 146,
  SystemErrorMessage = 147,
  WinnerWithoutShowdown = 148,
  SeatWaiting = 149,
  InviteListEmpty = 150,
  ChangeTableQuestion = 151,
  ShowCards = 152,

  // Sit-and-go.
  SngInfoTitle = 211,
  SngFirstPrizeCaption = 212,
  SngServiceFeeCaption = 214,
  SngPlayersCaption = 215,
  SngRegister = 216,
  SngHelpTitle = 217,
  SngRules = 218,  ///< in help markup: one sub-title line a rule
  SngBackToLobby = 219,
  WatchWord = 220,
  SngPlayAgain = 221,
  SngKnockedOut = 222,
  SngPlaceCaption = 223,
  SngPrizeCaption = 224,
  SngWaitingTitle = 225,
  SngPlayersMissingCaption = 226,
  SngNotEnoughChips = 227,
  SngConfirmWord = 228,  ///< the confirming button of the sit-and-go dialogs
  SngCancelWord = 229,   ///< the button that only closes them
  SngLeaveBeforeStartQuestion = 230,
  SngLeaveWhilePlayingQuestion = 231,

  // Tutorial: the offer, the dealer's speeches in script order and the end.
  GuideStart = 251,
  GuideSkip = 252,
  GuideOfferTitle = 253,
  GuideOfferText = 254,
  GuideTapHint = 255,
  GuideBoardBubble = 256,
  GuideFlopLabel = 257,
  GuideTurnLabel = 258,
  GuideRiverLabel = 259,
  GuideGreeting = 260,
  GuideHoleCards = 261,
  GuideBoard = 262,
  GuideBestFive = 263,
  GuideRoyalFlush = 264,
  GuideHandToPlay = 265,
  GuideCallTens = 266,
  GuideCheck = 267,
  GuideBet = 268,
  GuideAllIn = 269,
  GuideShowdown = 270,
  GuideResult = 271,
  GuideEndQuestion = 272,
  GuideQuickStart = 273,
  GuideReplay = 274,
  GuideOfferReward = 275,
  GuideLeaveQuestion = 276,
  GuideLeaveConfirm = 277,
  GuideLeaveCancel = 278,

  // Quick shop, first-purchase offer, relief, exit.
  QuickShopNeedAtLeast = 301,
  QuickShopTitle = 302,
  ChipsAfterAmount = 303,  ///< also after the amount of a top-up
  FirstPurchaseName = 305,
  FirstPurchaseDescription = 306,
  ReliefRemaining = 311,  ///< %d: relief grants left
  ReliefTitle = 312,
  ReliefCollect = 313,
  QuitQuestion = 321,

  FirstAchievementName = 401,  ///< name of achievement 201; its description follows

  // Goods names.
  DiamondCardBlue = 601,
  DiamondCardRed = 602,
  DiamondCardPurple = 603,
  DiamondCardColour = 604,
  VipCardSilver = 605,
  VipCardGold = 606,
  VipCardPlatinum = 607,
  VipCardDiamond = 608,

  // Chat.
  ChatPhrasesTab = 648,
  ChatHistoryTab = 649,
  FirstChatPhrase = 650,  ///< `kChatPhraseCount` phrases from here

  // Store, mail, feedback, friends, rankings, sign-in and tasks.
  DaysUnit = 701,
  MailPersonalEmpty = 702,
  MailSystemEmpty = 703,
  FeedbackHint = 705,
  MailComposeHint = 706,
  EmptyTextTip = 707,
  SendWord = 708,
  FriendRequestFailed = 709,
  FeedbackSent = 710,
  SearchOwnId = 711,
  SignInTitle = 497,  ///< also the name of the sign-in task
  SignInDay = 712,    ///< %d: the day number
  SignInLastDay = 713,
  RankingEmpty = 714,
  FeedbackTitle = 716,
  TasksEmpty = 717,
  CannotAddYourself = 718,
  MailExpired = 720,
  SearchPlaceholder = 721,
  ListLoadingMore = 722,
  ListNoMore = 723,
  PurchaseMail = 726,  ///< %s: the goods name
  SendFailed = 728,
  FeedbackEmpty = 729,
  PurchaseStillUnconfirmed = 735,

  // Login, table tips, sit-and-go information.
  LoginFailed = 802,
  ChatRefused = 803,
  FriendRequestSentTip = 804,
  FriendRequestRefusedTip = 805,
  TopUpDone = 807,
  TopUpAfterHand = 808,
  ServerTip = 809,
  TableFullQuestion = 810,
  SngStartChipsCaption = 816,
  SngSecondPrizeCaption = 817,
  SngFirstPlace = 819,
  SngSecondPlace = 820,

  // Account forms.
  AccountLoginTitle = 850,
  EmailLabel = 851,
  EmailPlaceholder = 852,
  PasswordLabel = 853,
  PasswordPlaceholder = 854,
  LoginButton = 855,
  RegisterButton = 856,
  ChangePasswordButton = 857,
  ConfirmPasswordLabel = 858,
  ConfirmPasswordPlaceholder = 859,
  CodeLabel = 860,
  CodePlaceholder = 861,
  RegisterSubmit = 862,
  ChangePasswordSubmit = 863,
  GetCodeLink = 864,
  RegisterTitle = 865,
  ChangePasswordTitle = 866,
  BindAccountTitle = 867,
  BindAccountSubmit = 868,
  RequestTooSoon = 869,  ///< an HTTP request refused by its throttle window
  NewPasswordPlaceholder = 870,
  ForgotPasswordLink = 871,
  CodeSentNotice = 872,  ///< %s: the e-mail address
  AccountHelp1 = 873,
  AccountHelp2 = 874,
  AccountHelp3 = 875,
  AccountHelp4 = 876,
  AccountHelpTitle = 877,

  FirstNickname = 900,  ///< the first-login profile draws one of 900 to `LastNickname`
  LastNickname = 1050,

  // Tips and labels.
  HeadPictureSaved = 3001,
  HeadPictureNotSaved = 3002,
  ChatEmptyTip = 3004,
  ChatNotSeatedTip = 3005,
  PlayerSatDown = 3006,  ///< %s: the player's name
  PlayerLeft = 3007,     ///< %s: the player's name
  BlindsRise = 3008,     ///< %d %d: the new small and big blind
  LoginTokenRefused = 3009,
  CardDailyRewardMail = 3010,  ///< %s %s: the card's name and the chips in short form
  ReconnectBanner = 3011,
  BigBlindsLabel = 3012,  ///< after a multiple of the big blind
  WaitNextHand = 3013,
  PotLabel = 3014,  ///< after a fraction of the pot
  RequestRefused = 3015,
  StoreNotEnoughChipsQuestion = 3016,
  FreeChipsDescription = 3018,
  VideoNotFinished = 3021,
  VideoNotReady = 3022,
};

inline constexpr int kChatPhraseCount = 14;
inline constexpr int kNicknameCount = 151;

/// The text `offset` ids after `first`: a nickname, a chat phrase, an achievement text.
constexpr Text text_at(Text first, int offset) {
  return static_cast<Text>(static_cast<int>(first) + offset);
}
/// The name of an action code, 1 (bet or raise) to 5 (fold).
constexpr Text action_name(int action) { return text_at(Text::ActionRaise, action - 1); }
/// The name of a hand pattern, 0 (high card) to 9 (royal flush).
constexpr Text hand_pattern_name(int pattern) { return text_at(Text::HandHighCard, pattern); }

/// One row of the text table.
struct TextRow {
  int id;
  std::string_view en;  ///< the English wording, the only one ever shown
};

/// Every row, in ascending id order.
std::span<const TextRow> text_rows();

/// The wording of a text; empty for an id without a row, 0 included. Never fails.
std::string_view String_table(Text id);
std::string_view String_table(int id);

/// One value for a placeholder: a text, or a whole number written in decimal.
class TextValue {
 public:
  TextValue(std::string_view text) : text_(text) {}
  TextValue(const std::string& text) : text_(text) {}
  TextValue(const char* text) : text_(text) {}
  template <std::integral Number>
  requires(!std::same_as<Number, bool> && !std::same_as<Number, char>) TextValue(Number number)
      : text_(std::to_string(number)) {}

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

/// Puts the values, in order, in place of the placeholders "%s" and "%d" of `format`; "%%" is
/// one "%". A value is copied as it stands, so a "%" in a name is just a character. A
/// placeholder without a value becomes nothing; values beyond the placeholders are ignored;
/// any other "%" stays as it is.
std::string fill_placeholders(std::string_view format, std::initializer_list<TextValue> values);

/// A text with its placeholders filled: `format_text(Text::PlayerLeft, name)`.
template <class... Values>
std::string format_text(Text id, const Values&... values) {
  return fill_placeholders(String_table(id), {TextValue(values)...});
}

}  // namespace zerov
