/*
 * Puts a dim layer up before its panel opens and takes it away after the panel closes, keeping the
 * handle in between.
 */
#include "table/dim_panel.h"

#include "core/null_bk.h"
#include "core/util.h"
#include "engine/log.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";

}  // namespace

bool DimPanel::open_dimmed() {
  if (is_up()) {
    log_trace(ui_name() + " is already exist!");
    return false;
  }
  null_bk_ = &the<null_bk>().show({}, 1, kDimBackdrop);
  return open();
}

void DimPanel::hide() {
  if (!is_up()) {
    log_trace(ui_name() + " is already hide!");
    return;
  }
  close();
  play_sound_effect(kClick);
  if (null_bk_) the<null_bk>().hide(null_bk_.get());
  // The next `open_dimmed` stores a new handle.
  null_bk_ = nullptr;
}

}  // namespace zerov
