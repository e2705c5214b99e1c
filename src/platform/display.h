#pragma once

#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/canvas.h"

namespace zerov {

class Stage;

inline constexpr double kDesignWidth = 1280;
inline constexpr double kLowestDesignHeight = 640;
inline constexpr double kHighestDesignHeight = 960;

/// The canvas on SDL, in a window or in memory. The design is fitted to the width; a frame too
/// flat or too tall for it gets black bars.
class Display final : public Canvas {
 public:
  /// Throws when there is no display to open it on.
  static std::unique_ptr<Display> open_window(const Assets& assets, const std::string& title,
                                              int width, int height);
  /// Draws with the software renderer, and needs no display.
  static std::unique_ptr<Display> offscreen(const Assets& assets, int width, int height);
  ~Display() override;

  Size design_size() const override;
  std::optional<Size> picture_size(const std::string& path) override;
  double text_width(std::string_view line, const Font& font) override;
  void draw(const DrawList& list) override;
  void reload() override;
  void reload_picture(const std::string& path) override;

  /// Gives the window, or the offscreen picture, a new size in pixels, as a player's resize does;
  /// the stage lays itself out again at its next frame.
  void resize(int width, int height);

  /// Hands the window's input to the stage: the mouse is the finger, Escape the back key.
  void pump_events(Stage& stage);

  /// How many frames were really drawn.
  long frames_drawn() const;
  /// How many pictures and texts were made into textures: each the first time it is drawn at
  /// its size, and again once dropped for want of room.
  long textures_made() const;
  /// Draws the list, at its sharpest, into a PNG file.
  bool save_png(const DrawList& list, const std::string& file);
  /// The colour last drawn at a point of an offscreen display.
  Color color_at(Vec2 point) const;

 private:
  struct State;
  explicit Display(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace zerov
