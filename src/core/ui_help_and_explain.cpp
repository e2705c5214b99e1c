/*
 * Turns a help text into rows of a scrolling list. Show puts up the panel, whose ctor prepares the
 * list and its first row; analysis then walks the parsed segments and finds each command's handler
 * in key_word. Handlers that add text do so through addstr2list, which appends to the current row,
 * curText, and starts the next one when line_break_ is set for the command.
 */
#include "core/ui_help_and_explain.h"

#include <algorithm>

#include "core/node_helpers.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/util.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/rich_text.h"
#include "engine/scroll_view.h"
#include "engine/stage.h"

namespace zerov {
namespace {

constexpr char kBoxPicture[] = "res/temp/head_information_box.png";
constexpr char kDefaultColour[] = "0xffffffff";
constexpr double kBodySize = 30;
constexpr double kSubTitleSize = 24;
constexpr double kLineGap = 20;
constexpr std::uint8_t kDimBackdrop = 128;
// The markup's sizes are kept within what a line of the box can show: an outline or a picture
// thousands of times too large would need a texture larger than any memory.
constexpr double kLargestTextSize = 120;
constexpr double kWidestOutline = 8;
constexpr double kFarthestShadow = 16;
constexpr double kLargestPictureScale = 4;

/// The number at `index`, or `fallback`, kept between `lowest` and `highest`.
double bounded(const std::vector<std::string>& parameters, std::size_t index, double fallback,
               double lowest, double highest) {
  // The fallback is clamped too. For a font size, 500 becomes 120 and a missing number becomes 30.
  return std::clamp(help_number(parameters, index).value_or(fallback), lowest, highest);
}

/// "0xAARRGGBB": alpha, red, green, blue; a part that is missing reads as 0.
Color help_colour(const std::string& text) {
  const auto parts = get_rgb(text);
  if (!parts) {
    log_warning("help colour without an x: " + text);
    return kWhite;
  }
  const auto part = [&](int index) {
    return static_cast<std::uint8_t>((*parts)[index].value_or(0));
  };
  // The markup gives alpha first and Color takes it last: "0x80ff0000" is split into 128, 255, 0,
  // 0 and becomes red 255 with alpha 128.
  return {part(1), part(2), part(3), part(0)};
}

TextStyle body_style(double size) { return {.font = {custom_font(), size}, .align = Align::Left}; }

}  // namespace

void UIHelp_and_explain::show(std::optional<std::string> text) {
  if (viewer_up()) return;
  auto backdrop = std::make_unique<Node>();
  cover_screen(*backdrop);
  backdrop->set_background({0, 0, 0, kDimBackdrop});
  set_touch_end(backdrop.get(), [this](Node&) { hide(); });
  _bk = MainScene().addUI(std::move(backdrop));
  _panel = MainScene().showUI(*this);
  // The list and its first row come from ctor, so the text is worked through only after showUI.
  str = std::move(text);
  if (str) analysis();
}

void UIHelp_and_explain::ctor(Node& panel) {
  Node* box = panel.get_child("help");
  if (auto* image = dynamic_cast<Image*>(box)) image->set_picture(kBoxPicture);
  moveCenter(box);
  title = dynamic_cast<Label*>(panel.get_child("help.Label_2"));
  if (title) title->set_text(String_table(Text::SngHelpTitle));
  set_touch_end(panel.get_child("help.ok"), [this](Node&) { hide(); });
  list = dynamic_cast<ListView*>(panel.get_child("help.list"));
  if (list) list->set_gap(kLineGap);
  new_line();
}

void UIHelp_and_explain::hide() {
  play_sound_effect("res/sound/onclick.ogg");
  // The backdrop was added to the scene as a node of its own, so it is removed apart from the
  // panel.
  _bk.remove();
  _bk = nullptr;
  close();
}

void UIHelp_and_explain::new_line() {
  if (!list) return;
  // The list owns the row; curText only refers to the newest one, where the handlers append.
  curText = &list->add(std::make_unique<RichText>(list->size().width));
}

void UIHelp_and_explain::make_cmd() {
  using enum HelpToken;
  key_word = {{Title, &UIHelp_and_explain::set_big_tilte, false},
              {SubTitle, &UIHelp_and_explain::set_small_tilte, true},
              {Line, &UIHelp_and_explain::set_retrue, true},
              {Picture, &UIHelp_and_explain::set_picture, false},
              {Font, &UIHelp_and_explain::set_front, false}};
}

void UIHelp_and_explain::analysis() {
  make_cmd();
  for (const HelpSegment& segment : meke_right_str(*str)) {
    // Only the first command of a segment gets its text. With Font and then Line, Font adds the
    // text, and Line, given "", adds a blank and ends the row.
    bool first = true;
    for (const HelpCommand& command : segment.commands) {
      // Each token the parser yields needs a row in key_word, as the search result is used
      // directly.
      const Command& row = *std::ranges::find(key_word, command.token, &Command::token);
      line_break_ = row.new_line;
      (this->*row.handler)(std::exchange(first, false) ? segment.text : "", command.parameters);
    }
  }
}

void UIHelp_and_explain::set_big_tilte(const std::string& text, const Parameters&) {
  if (title) title->set_text(text);
}

void UIHelp_and_explain::set_small_tilte(const std::string& text, const Parameters&) {
  addstr2list(text, help_colour(kDefaultColour), body_style(kSubTitleSize));
}

void UIHelp_and_explain::set_retrue(const std::string& text, const Parameters&) {
  // An empty text would be skipped by addstr2list, so a blank gives an otherwise empty row some
  // content.
  addstr2list(text.empty() ? " " : text, help_colour(kDefaultColour), body_style(kBodySize));
}

void UIHelp_and_explain::set_picture(const std::string& text, const Parameters& parameters) {
  // The text goes in before the picture, and both share a row: Picture asks for no new line, so
  // curText is unchanged here.
  addstr2list(text, help_colour(kDefaultColour), body_style(kBodySize));
  const auto path = help_given(parameters, 0);
  if (!path || !curText) return;
  auto picture = std::make_unique<Image>(*path);
  picture->set_scale(Vec2{bounded(parameters, 1, 1, 0, kLargestPictureScale),
                          bounded(parameters, 2, 1, 0, kLargestPictureScale)});
  curText->add_node(std::move(picture));
}

void UIHelp_and_explain::set_front(const std::string& text, const Parameters& parameters) {
  TextStyle style = body_style(bounded(parameters, 1, kBodySize, 1, kLargestTextSize));
  const auto outline_colour = help_given(parameters, 2);
  const auto outline_width = help_given(parameters, 3);
  // An outline needs both its colour and its width; a shadow needs just its colour, with offsets
  // of 0 unless given.
  if (outline_colour && outline_width) {
    style.outline = bounded(parameters, 3, 0, 0, kWidestOutline);
    style.outline_color = help_colour(*outline_colour);
  }
  if (const auto shadow = help_given(parameters, 4)) {
    style.shadow_color = help_colour(*shadow);
    style.shadow = {bounded(parameters, 5, 0, -kFarthestShadow, kFarthestShadow),
                    bounded(parameters, 6, 0, -kFarthestShadow, kFarthestShadow)};
  }
  addstr2list(text, help_colour(help_given(parameters, 0).value_or(kDefaultColour)), style);
}

// An empty text adds nothing but still ends the row if the command asks for it, as with a SubTitle
// that is not first in its segment.
void UIHelp_and_explain::addstr2list(const std::string& text, Color colour, TextStyle style) {
  if (!curText) return;
  if (!text.empty()) curText->add_text(text, style, colour);
  if (line_break_) new_line();
}

}  // namespace zerov
