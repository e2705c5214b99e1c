#pragma once

#include <optional>

#include "core/game_data.h"
#include "table/dim_panel.h"

namespace zerov {

/// The quick shop: one chip pack chosen by the table's minimum buy-in, bought through the
/// store's purchase flow. A confirmed purchase closes it and sits the watching player down with
/// the minimum; its close button opens the full store.
///
/// The layout "res/ui/UISigleShop/UISigleShop_1" holds the box "back" with the title
/// "Label_10", the pack's picture "icon" and amount "chip", the line "des", "money",
/// "Label_11", the buy button "btn_buy" with its prices "pride" and "pride1", the badge
/// "Image_12", the strike-through "Image_13", and "btn_close".
///
///     the<UISigleShop>().show(the<UIRoomScene>().shown_min_chip());
class UISigleShop : public DimPanel {
 public:
  UISigleShop();

  /// Offers the pack for `small_bring`. Without an amount (no table has set one this run) it
  /// offers the smallest pack and leaves out the line about the minimum. Only logs while up.
  void show(std::optional<Chips> small_bring);
  /// After every confirmed purchase, with the new balance set. Only while the offer is up: it
  /// closes, and at the table the watching player sits down with the minimum when the balance
  /// now reaches it.
  void shop_return();
  /// The offered `dbs_chip` row.
  int get_type() const;

  /// Starts the purchase; the button stays disabled while this offer is up.
  void btn_buy_touch();
  /// Closes the offer and opens the full store.
  void btn_close_touch();

  std::optional<Chips> small_bring;
  std::optional<int> chip_id;

 protected:
  void ctor(Node& panel) override;

 private:
  void draw_prices(Node& panel);
  void lay_need_line(Node& panel);
};

}  // namespace zerov
