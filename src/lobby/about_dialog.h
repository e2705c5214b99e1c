#pragma once

#include <string>
#include <string_view>

#include "core/panel.h"
#include "engine/geometry.h"

namespace zerov {

/// The about dialog of the settings panel: the terms of use, the privacy and permissions policy
/// and how the game keeps play fair, each under a tab. It talks to no server.
class AboutDialog : public DialogPanel {
 public:
  enum Tab : int { about_tab, pri, desorition };

  AboutDialog();

  /// Opens the dialog on the terms of use, unless it is up; stamps the opening time either way.
  void show();
  /// Closes the dialog and grows the settings box back.
  void hide() override;
  /// Shows one text as a single scrolling item.
  void textShow(std::string_view text);

  /// The terms of use; the contact paragraph names the operator's address when one is set.
  std::string about() const;
  static const std::string_view policy;
  static const std::string_view description;

 protected:
  void ctor(Node& panel) override;

 private:
  void initcheck();
  void select(Tab tab);

  Seconds opened_at = 0;
};

}  // namespace zerov
