#pragma once

#include <optional>
#include <string_view>

#include "core/goods.h"
#include "core/panel.h"
#include "core/texts.h"

namespace zerov {

/// The offer of the first-purchase pack, a one-time pack for a player who has not bought it: a
/// dialog over a dimmed screen with a buy button and a close button. The lobby shows it from its
/// button, and by itself once a login until the offer has been closed (`first_show`).
class UIFirstpay : public DialogPanel {
 public:
  static constexpr int shop_id = kFirstPurchaseGoodsId;
  static constexpr std::string_view google_id = kFirstPurchaseProductId;
  static constexpr Text name_id = Text::FirstPurchaseName;
  static constexpr Text des_id = Text::FirstPurchaseDescription;

  UIFirstpay();

  /// Opens the offer unless it is open, which only logs. `auto_show`: the lobby's own showing,
  /// whose close button does not lead to the store.
  void show(std::optional<bool> auto_show = std::nullopt);
  /// Closes the offer, which counts as closed for this login.
  void hide() override;

  /// Whether the offer has been closed since the last login; the login clears it.
  bool first_show = false;
  bool auto_show = false;

 protected:
  void ctor(Node& panel) override;

 private:
  void close_touch();

  Handle<> null_bk;
};

}  // namespace zerov
