/*
 * Runs a panel from building to closing: `open` shows it and keeps its handle in `_panel`, and
 * `close` uses that handle to remove it. `DialogPanel` puts a shrinking animation before `close`.
 */
#include "core/panel.h"

#include "core/ui.h"
#include "engine/layout.h"
#include "engine/log.h"

namespace zerov {

std::unique_ptr<Node> Panel::create() {
  std::unique_ptr<Node> panel =
      kind_.layout.empty() ? std::make_unique<Node>() : load(kind_.layout);
  panel->set_name(ui_name());
  ctor(*panel);
  return panel;
}

bool Panel::is_up() const {
  // Searched by name on the running scene, so a panel left in an earlier scene does not count.
  const Scene* scene = the<Scenes>().running();
  return scene && scene->isChild(ui_name());
}

bool Panel::already_up() const {
  if (!is_up()) return false;
  log_trace(ui_name() + " is already " + kind_.already_up_word + "!");
  return true;
}

bool Panel::open() {
  if (already_up()) return false;
  _panel = MainScene().showUI(*this, kind_.order);
  return true;
}

void Panel::close() {
  // Makes a second close harmless.
  if (!_panel) return;
  MainScene().hide(_panel.get(), kind_.hiding == Hiding::WithModule ? this : nullptr);
  _panel = nullptr;
}

void Panel::hide() { close(); }

void DialogPanel::bind_box(Node& panel, std::string_view box_path, PopIn pop_in) {
  bg = panel.get_child(box_path);
  moveCenter(bg.get());
  showDialog(bg.get(), std::move(pop_in));
  // A box that vanished in mid-shrink never ran its final call; a flag left set would block `hide`
  // for the new one.
  closing_ = false;
}

void DialogPanel::hide() {
  // A second `hide` during the shrink must not start another.
  if (!_panel || closing_) return;
  if (!bg) return close();
  closing_ = true;
  bg->run(
      act::sequence({act::scale_to(kDialogPopOut, kDialogSmallScale, Ease::In), act::call([this] {
                       closing_ = false;
                       close();
                     })}));
}

}  // namespace zerov
