#pragma once

#include <optional>
#include <string>

#include "core/panel.h"

namespace zerov {

struct Endpoints;

/// The first step of the login after start-up. A shipped client goes straight to the automatic
/// login; a development build (the setting `develop`) first offers four sets of endpoints for
/// the game server and the API. It also keeps the stored endpoints and the marks of the last
/// login attempt.
class UIServerSelect : public Panel {
 public:
  UIServerSelect();

  /// Shows the developer panel in a development build; otherwise runs `login` at once.
  void show();
  void hide() override;
  /// The back key ends the app at once.
  void key_back() override;

  void btn_zhengshi_touch();
  void btn_waiwang_touch();
  void btn_develop_touch();
  void btn_server_touch();

  /// Writes the endpoints in use under "_port", "_ip", "php_URL" and "photo_URL".
  void saveSocketServer();
  /// Reads them back, the production values where none is stored.
  void getSocketServer();
  /// The machine code or social id, and the login kind, of an attempt, refused ones too.
  void saveLoginInfo(const std::string& mac, const std::string& ltpye);

  /// The automatic login: shows the login screen and, when the last good login was made with an
  /// e-mail account or through the social network, logs in with it again.
  void login();

  bool develop = false;

 protected:
  void ctor(Node& panel) override;

 private:
  void choose(const Endpoints& endpoints);

  Handle<> back;
};

/// The start on a phone whose host shows a view of its own: only the stored endpoints come back.
/// Both arguments are ignored.
void returnScene(const std::optional<std::string>& device_id, int view);

}  // namespace zerov
