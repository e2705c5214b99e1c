// The table's panels that the seats open.

#include "table/ui_setting.h"

namespace zerov {

void UISetting::show(bool can_do, std::optional<Chips> min, std::optional<Chips> max,
                     Chips cur_chip, std::optional<int> seat_id) {
  (void)can_do, (void)min, (void)max, (void)cur_chip, (void)seat_id;
}

void UISigleShop::show(Chips min_chip) { (void)min_chip; }

void UIInvite::show() {}

}  // namespace zerov
