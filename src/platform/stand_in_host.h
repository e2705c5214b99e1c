#pragma once

#include <string>
#include <vector>

#include "platform/phone_host.h"

namespace zerov {

/// A host for the desktop on which everything succeeds, so that the phone's paths run here too.
/// It logs each call as "host: " and its name. Each data folder is a device of its own, whose
/// device id is the installation's machine code, so that it is the same guest as without a host.
///
/// Its billing is paid at once. A paid purchase is kept in the data folder, one file each, until
/// the client has taken its consumed callback, so that a client stopped in between finds it as a
/// leftover at its next registration.
class StandInHost : public PhoneHost {
 public:
  explicit StandInHost(const std::string& data_dir);

  void poll() override;

  void setEnterBackFunctionID(Callback on_foreground, Callback on_background) override;
  int getCurView() override { return 0; }
  std::optional<std::string> getMacID() override { return device_id_; }
  void mVibrator1(const Vibration& pattern) override;
  std::optional<std::string> getByteFromImage(const std::string& path) override;
  std::optional<std::string> getVersion() override { return "1.1.0.0"; }
  /// Both hand back "host/picked.png" of the data folder when it is there; else the player
  /// counts as having cancelled.
  std::optional<std::string> getImageByCamera(int kind, TextCallback on_picked, int caller,
                                              std::int64_t user_id) override;
  std::optional<std::string> getImageByPhote(int kind, TextCallback on_picked, int caller,
                                             std::int64_t user_id) override;

  std::optional<std::string> cclog(const std::string& line) override { return line; }
  bool cclogwritetofile(const std::string& line) override;
  void uMengUser(const std::string& event) override;
  void uMeneguser_time(const std::string& event, const std::string& name, int seconds) override;

  void set_adverts(bool on) override;
  void init_tracker(const std::string& kind) override;
  void _showExitAdv(Callback on_done) override;
  void _showfullScreenAdv() override;
  void _showRateDialog(int with_adverts) override;
  /// A video is ready unless the data folder holds "host/no_video", and counts as watched to the
  /// end without being shown.
  std::optional<bool> isAdReady(const std::string& kind) override;
  void startvideo(const std::string& kind, Video callbacks) override;

  std::optional<std::string> buyProduct(const std::string& product_id, Callback on_paid,
                                        TextCallback on_consumed,
                                        const std::string& payload) override;
  void initPurchaseID(const std::string& product_ids, const std::string& user_id,
                      TextCallback on_unconsumed) override;

  std::optional<std::string> loginWithFacebook(SocialLogin callbacks) override;
  void inviteWithFacebook(const std::string& link, const std::string& preview) override;
  void RegiserOnOurServer(TextCallback on_push_id) override;
  void setRegisterSuccess() override;

 protected:
  void later(Callback callback) { due_.push_back(std::move(callback)); }
  /// Hands a kept purchase to `callback`, then forgets it: the purchase is consumed.
  void consume_later(const std::string& file, TextCallback callback);

 private:
  std::optional<std::string> pick_picture(TextCallback on_picked);

  std::string folder_;
  std::string purchases_;  ///< the paid purchases not yet consumed
  std::string device_id_;
  std::vector<Callback> due_;
};

}  // namespace zerov
