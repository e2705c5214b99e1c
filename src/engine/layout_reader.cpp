#include "engine/layout_reader.h"

#include <charconv>
#include <map>
#include <set>

#include "engine/button.h"
#include "engine/rich_text.h"
#include "engine/scroll_view.h"
#include "engine/skeleton.h"
#include "engine/slider.h"
#include "engine/stage.h"
#include "engine/text_field.h"

namespace zerov {

using nlohmann::json;

// The values of the format; the JSON library finds these by their argument types.

static void from_json(const json& value, Vec2& vec) {
  vec = value.is_number() ? Vec2{value, value} : Vec2{value.at(0), value.at(1)};
}

static void from_json(const json& value, Insets& insets) {
  insets = value.is_number() ? Insets{value, value, value, value}
                             : Insets{value.at(0), value.at(1), value.at(2), value.at(3)};
}

/// A number that is the whole of `text`; `value` names the text in the error.
static double whole_number(std::string_view text, const json& value) {
  double number = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || failure != std::errc() || end != text.data() + text.size()) {
    throw std::runtime_error("not a number in " + value.dump());
  }
  return number;
}

static void from_json(const json& value, Color& color) {
  const std::string text = value;
  const bool hex = text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (!text.starts_with('#') || !hex || (text.size() != 7 && text.size() != 9)) {
    throw std::runtime_error("not a colour: " + value.dump());
  }
  const auto pair = [&](std::size_t at) {
    return static_cast<std::uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16));
  };
  color = {pair(1), pair(3), pair(5), text.size() > 7 ? pair(7) : std::uint8_t{255}};
}

template <class Enum>
static Enum named(const json& value, const std::map<std::string, Enum>& names) {
  const auto found = names.find(value.get<std::string>());
  if (found == names.end()) throw std::runtime_error("unknown value " + value.dump());
  return found->second;
}

static void from_json(const json& value, Align& align) {
  using enum Align;
  align = named<Align>(value, {{"left", Left}, {"centre", Centre}, {"right", Right}});
}

static void from_json(const json& value, Progress::Shape& shape) {
  using enum Progress::Shape;
  shape = named<Progress::Shape>(
      value, {{"bar", LeftToRight}, {"column", BottomToTop}, {"radial", Radial}});
}

static void from_json(const json& value, Ease& ease) {
  using enum Ease;
  ease = named<Ease>(
      value, {{"linear", Linear}, {"in", In}, {"out", Out}, {"in_out", InOut}, {"back", BackOut}});
}

static void from_json(const json& value, Track& track) {
  track = {value.at("bone"), value.value("stagger", 0.0)};
  Pose pose;  // a key keeps whatever it does not mention
  for (const json& key : value.at("keys")) {
    pose = {key.value("move", pose.move), key.value("scale", pose.scale),
            key.value("rotation", pose.rotation), key.value("opacity", pose.opacity)};
    track.keys.push_back({key.at("t"), pose, key.value("ease", Ease::Linear)});
  }
}

namespace {

/// A node's description, which remembers what was asked of it so that a misspelt key is caught.
class Keys {
 public:
  explicit Keys(const json& description) : description_(description) {}

  const json* find(const char* key) {
    asked_.insert(key);
    const auto found = description_.find(key);
    return found == description_.end() || found->is_null() ? nullptr : &*found;
  }

  template <class T>
  T get(const char* key, T fallback) {
    const json* value = find(key);
    return value ? value->get<T>() : fallback;
  }

  std::string text(const char* key) { return get<std::string>(key, ""); }

  /// Whether the key is there, without taking it as known.
  bool has(const char* key) const { return description_.contains(key); }

  void refuse_the_rest() const {
    for (const auto& [key, value] : description_.items()) {
      if (!asked_.contains(key)) throw std::runtime_error("unknown key \"" + key + "\"");
    }
  }

 private:
  const json& description_;
  std::set<std::string_view> asked_;
};

/// A pair of lengths, each a number or a text such as "50%" or "100%-40" of the parent's size.
struct Measure {
  Vec2 fraction;
  Vec2 offset;

  explicit Measure(const json& pair) {
    read(pair.at(0), fraction.x, offset.x);
    read(pair.at(1), fraction.y, offset.y);
  }

  Vec2 within(Size parent) const { return parent.at(fraction) + offset; }

  static void read(const json& value, double& fraction, double& offset) {
    if (value.is_number()) {
      offset = value;
      return;
    }
    const std::string_view text = value.get_ref<const std::string&>();
    const std::size_t percent = text.find('%');
    if (percent == std::string_view::npos)
      throw std::runtime_error("not a length: " + value.dump());
    fraction = whole_number(text.substr(0, percent), value) / 100;
    std::string_view rest = text.substr(percent + 1);
    if (rest.starts_with('+')) rest.remove_prefix(1);  // from_chars takes no plus sign
    offset = rest.empty() ? 0 : whole_number(rest, value);
  }
};

Font read_font(Keys& keys, Font font) {
  return {keys.get("font", font.path), keys.get("font_size", font.size)};
}

void read_label(Keys& keys, Label& label, const char* color_key) {
  TextStyle style = label.style();
  label.set_style({.font = read_font(keys, style.font),
                   .wrap_width = keys.get("wrap", 0.0),
                   .max_width = keys.get("max_width", 0.0),
                   .max_lines = keys.get("max_lines", 0),
                   .align = keys.get("align", style.align),
                   .outline = keys.get("outline", 0.0),
                   .outline_color = keys.get("outline_color", style.outline_color),
                   .shadow = keys.get("shadow", Vec2{}),
                   .shadow_color = keys.get("shadow_color", style.shadow_color),
                   .underline = keys.get("underline", false)});
  label.set_text(keys.text("text"));
  label.set_color(keys.get(color_key, kWhite));
}

void read(Keys&, Node&) {}

void read(Keys& keys, Label& label) { read_label(keys, label, "color"); }

void read(Keys& keys, Image& image) {
  image.set_slice(keys.get("slice", Insets{}));
  image.set_bleed(keys.get("bleed", Insets{}));
  image.set_grey(keys.get("grey", false));
  image.set_round(keys.get("round", false));
  image.set_picture(keys.text("picture"));
}

void read(Keys& keys, Button& button) {
  read(keys, static_cast<Image&>(button));
  read_label(keys, button.title(), "text_color");
  button.set_pressed_picture(keys.text("pressed"));
  button.set_enabled(keys.get("enabled", true));
}

void read(Keys& keys, CheckBox& box) {
  read(keys, static_cast<Image&>(box));
  box.set_pictures(keys.text("picture"), keys.text("on"));
  box.set_selected(keys.get("selected", false));
}

void read(Keys& keys, Progress& progress) {
  read(keys, static_cast<Image&>(progress));
  progress.set_shape(keys.get("shape", Progress::Shape::LeftToRight));
  progress.set_percent(keys.get("percent", 0.0));
}

void read(Keys& keys, Slider& slider) {
  slider.set_pictures({keys.text("track"), keys.text("fill"), keys.text("thumb")});
  slider.set_percent(keys.get("percent", 0.0));
}

void read(Keys& keys, TextField& field) {
  read(keys, static_cast<Image&>(field));
  TextField::Options& options = field.options();
  options.font = read_font(keys, options.font);
  options.text_color = keys.get("text_color", options.text_color);
  options.padding = keys.get("padding", options.padding);
  options.max_length = keys.get("max_length", options.max_length);
  options.masked = keys.get("masked", false);
  options.multiline = keys.get("multiline", false);
  options.blink = keys.get("blink", options.blink);
  field.set_placeholder(keys.text("placeholder"));
}

void read(Keys& keys, ScrollView& view) {
  if (keys.get("horizontal", false)) view.set_direction(ScrollView::Direction::Horizontal);
  view.set_content_length(keys.get("content_length", 0.0));
  if (!keys.get("scroll_bar", true)) view.set_scroll_bar_opacity(0);
}

void read(Keys& keys, ListView& list) {
  read(keys, static_cast<ScrollView&>(list));
  list.set_gap(keys.get("gap", 0.0));
}

void read(Keys& keys, Skeleton& skeleton) {
  const json movements = keys.get("movements", json::object());
  for (const auto& [name, movement] : movements.items()) {
    skeleton.add_movement(name, {movement.at("duration"), movement.at("tracks")});
  }
}

template <class Widget>
std::unique_ptr<Node> make(Keys& keys) {
  auto widget = std::make_unique<Widget>();
  read(keys, *widget);
  return widget;
}

std::unique_ptr<Node> make_widget(Keys& keys) {
  static const std::map<std::string, std::unique_ptr<Node> (*)(Keys&)> kMakers{
      {"node", make<Node>},     {"image", make<Image>},     {"label", make<Label>},
      {"button", make<Button>}, {"check", make<CheckBox>},  {"progress", make<Progress>},
      {"slider", make<Slider>}, {"field", make<TextField>}, {"scroll", make<ScrollView>},
      {"list", make<ListView>}, {"rich", make<RichText>},   {"skeleton", make<Skeleton>}};
  const char* implied = keys.has("picture") ? "image" : keys.has("text") ? "label" : "node";
  return named(json(keys.get<std::string>("type", implied)), kMakers)(keys);
}

void place(Keys& keys, Node& node, const Node* parent) {
  const Size room = parent ? parent->size() : stage().size();
  node.set_anchor(keys.get("anchor", node.anchor()));
  const json* size = keys.find("size");
  if (size && *size == "screen") return cover_screen(node);
  if (size) {
    const Measure measure(*size);
    node.set_size({measure.within(room).x, measure.within(room).y});
    node.set_stretch(measure.fraction);
  }
  const Measure at(keys.get("at", parent ? json::array({"50%", "50%"}) : json::array({0, 0})));
  node.set_position(at.within(room));
  node.set_pin(at.fraction);
}

}  // namespace

std::unique_ptr<Node> build_node(const json& description, const Node* parent) {
  Keys keys(description);
  std::unique_ptr<Node> node = make_widget(keys);
  node->set_name(keys.text("name"));
  node->set_tag(keys.get("tag", node->tag()));
  node->set_order(keys.get("order", 0));
  place(keys, *node, parent);
  node->set_scale(keys.get("scale", node->scale()));
  node->set_rotation(keys.get("rotation", 0.0));
  node->set_color(keys.get("color", kWhite));
  node->set_opacity(keys.get("opacity", 255.0));
  node->set_visible(keys.get("visible", true));
  node->set_touch_enabled(keys.get("touch", node->touch_enabled()));
  node->set_swallows_touches(keys.get("swallow", true));
  if (const json* color = keys.find("background")) node->set_background(*color);
  if (keys.get("clip", false)) node->set_clips(true);
  for (const json& child : *keys.find("children")) node->add(build_node(child, node.get()));
  keys.refuse_the_rest();
  return node;
}

}  // namespace zerov
