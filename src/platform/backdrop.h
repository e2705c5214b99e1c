#pragma once

#include <vector>

#include "platform/sdl_painter.h"

namespace zerov {

/// The commands of a frame that have stayed as they were for a while, painted once into a
/// picture of the whole frame: a frame then copies that picture and paints only the rest. The
/// software renderer blends every translucent pixel again at each frame, and the screen under
/// a dialog cost more than the dialog. Other renderers paint every command.
class Backdrop {
 public:
  /// `format`: the frame's pixels.
  Backdrop(SDL_Renderer& renderer, TextureCache& textures, Uint32 format);

  /// Paints `list` from `first` on black, with the same pixels as painting each command in
  /// turn. `before`: the list of the frame before. On the software renderer only the parts of
  /// the frame where the two lists differ are painted again, over the frame before; the parts
  /// that changed come back, none when none did.
  std::vector<SDL_Rect> paint(const DrawList& list, const DrawList& before, std::size_t first,
                              const Viewport& viewport);
  /// How many commands the kept picture holds.
  std::size_t kept() const { return kept_.size(); }
  /// Counts a frame, drawn or not.
  void next_frame() { ++frame_; }
  /// Lets go of what the picture holds and paints the next frame whole, because the textures,
  /// the frame's size or its pixels have changed.
  void forget();

 private:
  /// True when the picture holds commands of `list` and none of the others that come before one
  /// of them lies over it.
  bool holds(const DrawList& list, std::size_t first, const std::vector<SDL_Rect>& reaches) const;
  /// Paints again the part of the picture where what it holds differs from `still`, which costs
  /// no more than painting it anew; true when it did, and the picture holds `still`.
  bool mend(const DrawList& list, std::size_t first, const std::vector<SDL_Rect>& reaches,
            const std::vector<std::size_t>& still, const Viewport& viewport);
  /// Paints the `kept` commands of `list` into the picture, over all of it or only within
  /// `area`; false, the picture holding nothing, when it could not or had to stretch a picture
  /// for now, which would stay blurred after it is made sharp.
  bool repaint(const DrawList& list, std::size_t first, const std::vector<std::size_t>& kept,
               const std::vector<SDL_Rect>& reaches, const Viewport& viewport,
               const SDL_Rect* area);
  /// Where the frame's pixels differ from the frame before, in a few areas that do not overlap.
  std::vector<SDL_Rect> changes(const DrawList& list, const DrawList& before, std::size_t first,
                                const std::vector<SDL_Rect>& reaches,
                                const Viewport& viewport) const;
  void drop_picture();
  void clear(const SDL_Rect* area);

  SDL_Renderer& renderer_;
  TextureCache& textures_;
  Uint32 format_;
  bool software_ = false;
  Texture picture_;                ///< kept from one picture to the next, as large as the frame
  DrawList painted_;               ///< the list the picture was painted from
  std::vector<std::size_t> kept_;  ///< the commands of it that the picture holds, in order
  std::size_t kept_first_ = 0;
  double kept_pixels_ = 0;
  long frame_ = 0;
  std::vector<long> changed_at_;   ///< the frame at which each command of the last list changed
  bool whole_ = true;              ///< the next frame is painted whole
  std::size_t shown_first_ = 0;    ///< where the painting of the frame before began
  std::vector<SDL_Rect> blurred_;  ///< stretched for now in the frame before, sharp in the next
};

}  // namespace zerov
