#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zerov {

/// The app that hosts the client on a phone: one method for each call into it. A result is absent
/// when the call failed. No call waits for the user; callbacks come from a later `poll`.
class PhoneHost {
 public:
  using Callback = std::function<void()>;
  using TextCallback = std::function<void(const std::string&)>;

  struct Vibration {
    int wait = 100;  ///< in milliseconds, as are the next three
    int buzz = 10;
    int second_wait = 100;
    int second_buzz = 1000;
    int repeat_from = -1;  ///< -1: once
  };

  /// The host's reports on a video advert. The first five only say what happened; `finished`
  /// gets "succeed" when the video was watched to the end, any other text otherwise.
  struct Video {
    Callback loaded;
    Callback failed;
    Callback closed;
    Callback clicked;
    Callback cached;
    TextCallback finished;
  };

  struct SocialLogin {
    TextCallback on_success;
    TextCallback on_failure;
    TextCallback on_profile;  ///< given the profile as JSON
  };

  virtual ~PhoneHost() = default;
  virtual void poll() = 0;

  // The device

  virtual void setEnterBackFunctionID(Callback on_foreground, Callback on_background) = 0;
  /// 0 when the client is to open its own screens.
  virtual int getCurView() = 0;
  virtual std::optional<std::string> getMacID() = 0;
  virtual void mVibrator1(const Vibration& pattern) = 0;
  /// The file's bytes as Base64.
  virtual std::optional<std::string> getByteFromImage(const std::string& path) = 0;
  /// The app's version, such as "1.1.0.0".
  virtual std::optional<std::string> getVersion() = 0;

  /// Lets the player take a photo, or pick one from the album, then calls `on_picked` with the
  /// path of a picture file that the engine and `getByteFromImage` can read. `kind` and `caller`
  /// are handed through; a cancelled choice may call nothing.
  virtual std::optional<std::string> getImageByCamera(int kind, TextCallback on_picked, int caller,
                                                      std::int64_t user_id) = 0;
  virtual std::optional<std::string> getImageByPhote(int kind, TextCallback on_picked, int caller,
                                                     std::int64_t user_id) = 0;

  // Logs and usage events

  virtual std::optional<std::string> cclog(const std::string& line) = 0;
  virtual bool cclogwritetofile(const std::string& line) = 0;
  virtual void uMengUser(const std::string& event) = 0;
  virtual void uMeneguser_time(const std::string& event, const std::string& name, int seconds) = 0;

  // Adverts

  virtual void set_adverts(bool on) = 0;
  virtual void init_tracker(const std::string& kind) = 0;
  /// Calls back when the quit dialog may show.
  virtual void _showExitAdv(Callback on_done) = 0;
  virtual void _showfullScreenAdv() = 0;
  virtual void _showRateDialog(int with_adverts) = 0;
  /// Whether an advert of the kind ("video") is ready to play.
  virtual std::optional<bool> isAdReady(const std::string& kind) = 0;
  /// Plays an advert of the kind ("video").
  virtual void startvideo(const std::string& kind, Video callbacks) = 0;

  // Billing

  /// Starts the platform's purchase of a product. Once it is paid the host calls `on_paid`, then
  /// consumes it and calls `on_consumed` with the consumed-purchase text: `payload`, ",", and the
  /// purchase data from "&googleData=" on, encoded for a query. A cancelled or failed purchase
  /// calls neither. The result means nothing to the client.
  virtual std::optional<std::string> buyProduct(const std::string& product_id, Callback on_paid,
                                                TextCallback on_consumed,
                                                const std::string& payload) = 0;
  /// Registers the product ids (joined by ",") for the player, then calls `on_unconsumed` with a
  /// consumed-purchase text for each purchase that is paid but not yet consumed.
  virtual void initPurchaseID(const std::string& product_ids, const std::string& user_id,
                              TextCallback on_unconsumed) = 0;

  // The social network and push messages

  virtual std::optional<std::string> loginWithFacebook(SocialLogin callbacks) = 0;
  /// The social network's app invitation: its link, then the picture it shows. Nothing comes back.
  virtual void inviteWithFacebook(const std::string& link, const std::string& preview) = 0;
  virtual void RegiserOnOurServer(TextCallback on_push_id) = 0;
  virtual void setRegisterSuccess() = 0;
};

}  // namespace zerov
