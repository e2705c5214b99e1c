#pragma once

#include <string>

#include "core/module.h"
#include "core/settings.h"
#include "engine/assets.h"
#include "engine/canvas.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "platform/net_client.h"
#include "platform/phone_host.h"
#include "platform/store.h"

namespace zerov {

/// The outside world, as the app was handed it. Tests hand in scripted transports and a stepped
/// clock; the client and the driver hand in the real ones.
struct Platform {
  Canvas& canvas;
  Assets& assets;
  Clock& clock;
  Audio& audio;
  Http& http;
  NetClient& net;
  Store& store;
  PhoneHost* host = nullptr;  ///< none on the desktop: the host calls are skipped
};

/// What every module may reach: the platform, the operator's settings and the data folder.
class Services : public Module {
 public:
  Services(Platform platform, Settings settings, std::string data_dir)
      : platform_(platform), settings_(std::move(settings)), data_dir_(std::move(data_dir)) {}

  Canvas& canvas() const { return platform_.canvas; }
  Assets& assets() const { return platform_.assets; }
  Clock& clock() const { return platform_.clock; }
  Audio& audio() const { return platform_.audio; }
  Http& http() const { return platform_.http; }
  NetClient& net() const { return platform_.net; }
  Store& store() const { return platform_.store; }
  /// Null off the phone.
  PhoneHost* host() const { return platform_.host; }
  const Settings& settings() const { return settings_; }
  /// The writable folder.
  const std::string& data_dir() const { return data_dir_; }

 private:
  Platform platform_;
  Settings settings_;
  std::string data_dir_;
};

inline Services& services() { return the<Services>(); }

}  // namespace zerov
