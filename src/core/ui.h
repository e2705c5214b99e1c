#pragma once

#include <functional>

#include "engine/node.h"

namespace zerov {

// Placing and animating panels' boxes.

inline constexpr double kDialogSmallScale = 0.3;
inline constexpr Seconds kDialogPopIn = 0.15;
inline constexpr Seconds kDialogPopOut = 0.1;

/// The design screen: 1280 units wide, as high as the window's shape makes it.
Size screenSize();

/// Centres the node's bounding box on the design screen, in its parent's space (for a panel's
/// box, the panel that spans the screen from the origin). A null node: nothing.
void moveCenter(Node* node);
/// Keeps a strap against the window's top edge, at any height and after every resize: its
/// parent is a centred background taller than the window.
void keep_at_top_edge(Node& strap);

/// How a box pops in: the length of its growth, and what runs once it has grown.
struct PopIn {
  Seconds duration = kDialogPopIn;
  std::function<void()> grown;
};

/// Grows the box from 0.3 of its size to its whole size. Nothing runs for a null box.
void showDialog(Node* box, PopIn pop_in = {});

}  // namespace zerov
