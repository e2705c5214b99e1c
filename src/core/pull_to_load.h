#pragma once

namespace zerov {

/// A list that loads its next page when the player pulls it up past its end. It reads the pull
/// of a scroll view (`ScrollView::pull`): 0 at rest at the end, above 0 while pulled past it.
/// Each list gives its own thresholds.
struct PullToLoad {
  double load_past = 80;  ///< a pull beyond this asks for the next page, once per pull
  double tell_past = 30;  ///< a pull beyond this shows the more / no-more label
  double rest_at = 20;    ///< a pull back to this or less ends the pull

  /// What one scrolling event asks of the list.
  struct Step {
    bool load = false;  ///< ask for the next page now
    bool tell = false;  ///< show the label
    bool rest = false;  ///< hide the label: the pull has ended
  };

  /// Reads one scrolling event's pull.
  Step pulled(double pull);

  /// True from the pull that loaded until the pull next rests.
  bool loading = false;
};

}  // namespace zerov
