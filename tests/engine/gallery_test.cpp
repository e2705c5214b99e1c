// Every kind of widget, drawn with the shared art through the real software renderer. The frame
// is written to widget_gallery.png in the build folder, to be looked at.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/rich_text.h"
#include "engine/scroll_view.h"
#include "engine/skeleton.h"
#include "engine/slider.h"
#include "engine/stage.h"
#include "engine/text_field.h"
#include "platform/display.h"

namespace zerov {
namespace {

// The scene's background, and also the colour that the pixel checks expect where nothing is drawn.
constexpr Color kRoom{14, 24, 52};
constexpr Color kGold{255, 214, 102};
// The generic button's face is 240 by 80; its picture has room round it for the shadow.
constexpr Size kButton{240, 80};
constexpr Insets kButtonBleed{4, 4, 4, 12};
constexpr Insets kButtonSlice{28, 30, 28, 36};
constexpr Insets kPanelSlice{24, 24, 24, 30};
constexpr Insets kFieldSlice{20, 20, 20, 20};

// Hands the node over to the parent and returns a reference to it, so a caller can go on setting
// it up after the pointer has been moved away, as in place(...).set_percent(65).
template <class T>
T& place(Node& parent, std::unique_ptr<T> node, Vec2 at) {
  node->set_position(at);
  return parent.add(std::move(node));
}

Label& label(Node& parent, std::string_view text, TextStyle style, Vec2 at) {
  return place(parent, std::make_unique<Label>(text, style), at);
}

// The colour only selects the pair of pictures: "gold" gives btn_gold.png and
// btn_gold_pressed.png.
Button& button(Node& parent, const std::string& colour, std::string_view title, Vec2 at) {
  auto made = std::make_unique<Button>("res/common/btn_" + colour + ".png");
  made->set_pressed_picture("res/common/btn_" + colour + "_pressed.png");
  made->set_slice(kButtonSlice);
  made->set_bleed(kButtonBleed);
  // Narrower than the face of 240, so the slice is put to work on the width.
  made->set_size({200, kButton.height});
  made->set_title(title);
  made->title().set_style({.font = {kBoldFont, 28}, .shadow = {0, -2}});
  return place(parent, std::move(made), at);
}

void add_pictures(Node& scene) {
  place(scene, std::make_unique<Image>("res/temp/men_oneself.png"), {80, 640});

  auto panel = std::make_unique<Image>("res/common/panel.png");
  panel->set_slice(kPanelSlice);
  panel->set_size({240, 140});
  // The label becomes a child of the panel, so its (120, 70) counts from the panel's corner and is
  // the middle of 240 by 140.
  Image& stretched = place(scene, std::move(panel), {290, 640});
  label(stretched, "Nine-slice", {.font = {kSystemFont, 24}}, {120, 70});

  auto grey = std::make_unique<Image>("res/temp/woman_oneself.png");
  grey->set_grey(true);
  place(scene, std::move(grey), {500, 640});

  // A head: the background cut round, under its ring.
  auto head = std::make_unique<Image>("res/menu/login_background.jpg");
  head->set_size({124, 124});
  head->set_round(true);
  place(scene, std::move(head), {650, 640});
  // Added after the head at the same place, so that it is drawn over the head's edge.
  place(scene, std::make_unique<Image>("res/zavqres/headimage_bg.png"), {650, 640});
}

void add_labels(Node& scene) {
  label(scene,
        "A long line that wraps at 300 units and keeps to the left edge of its box, "
        "with a CJK fallback: 你好",
        {.font = {kSystemFont, 22}, .wrap_width = 300, .align = Align::Left}, {900, 660});
  label(scene, "Centred, wrapped\nover two lines", {.font = {kSystemFont, 22}, .wrap_width = 300},
        {1130, 660})
      .set_color(kGold);
  label(scene, "Outline", {.font = {kBoldFont, 34}, .outline = 2, .outline_color = {120, 60, 0}},
        {800, 570});
  label(scene, "Shadow", {.font = {kBoldFont, 34}, .shadow = {2, -3}}, {960, 570});
  label(scene, "Underline", {.font = {kSystemFont, 30}, .underline = true}, {1130, 570});
}

void add_controls(Node& scene) {
  button(scene, "gold", "Normal", {130, 500});
  Button& pressed = button(scene, "green", "Pressed", {350, 500});
  button(scene, "red", "Disabled", {570, 500}).set_enabled(false);
  // The press is never released, so the button is still held down when the frame is drawn. Its
  // screen position is asked for once it is in the scene.
  stage().press(pressed.screen_position());

  auto check = std::make_unique<CheckBox>();
  check->set_pictures("res/common/check_off.png", "res/common/check_on.png");
  // The clone must be made before the next line moves the original away. The clone stays off and
  // the original is switched on, which shows both states side by side.
  place(scene, clone_of(*check), {730, 500});
  place(scene, std::move(check), {800, 500}).set_selected(true);
  label(scene, "Check", {.font = {kSystemFont, 24}, .align = Align::Left}, {880, 500});

  auto toggle = std::make_unique<CheckBox>();
  toggle->set_pictures("res/common/switch_off.png", "res/common/switch_on.png");
  place(scene, clone_of(*toggle), {1000, 500});
  place(scene, std::move(toggle), {1120, 500}).set_selected(true);

  auto slider = std::make_unique<Slider>();
  slider->set_pictures(
      {"res/common/slider_track.png", "res/common/slider_fill.png", "res/common/slider_thumb.png"});
  slider->set_size({360, 64});
  slider->set_percent(60);
  place(scene, std::move(slider), {1060, 410});
}

// Returns the placed field so that callers can still change its options and value.
TextField& field(Node& parent, std::string_view placeholder, Size size, Vec2 at) {
  auto made = std::make_unique<TextField>();
  made->set_picture("res/common/text_field.png");
  made->set_slice(kFieldSlice);
  made->set_size(size);
  made->options().padding = 16;
  made->set_placeholder(std::string(placeholder));
  return place(parent, std::move(made), at);
}

void add_fields(Node& scene) {
  field(scene, "Placeholder", {320, 72}, {180, 410});
  TextField& secret = field(scene, "", {320, 72}, {520, 410});
  secret.options().masked = true;
  secret.set_value("secret");
  TextField& note = field(scene, "", {320, 130}, {860, 290});
  note.options().multiline = true;
  note.set_value("Several lines of text, wrapped inside the field, with the caret at the end");
  // The focus puts this field into editing, so that the frame shows the caret its text speaks of.
  stage().focus(&note);
}

void add_lists(Node& scene) {
  auto scroll = std::make_unique<ScrollView>();
  scroll->set_size({220, 170});
  scroll->set_background({6, 12, 30, 200});
  for (int row = 0; row < 9; ++row) {
    auto line = std::make_unique<Label>("Scroll row " + std::to_string(row + 1),
                                        TextStyle{.font = {kSystemFont, 24}});
    // The rows are placed by hand, from the top of the box downwards: the first at y 150, the last
    // at 150 - 272 = -122, well below the visible part.
    line->set_position({110, 170 - 20 - 34.0 * row});
    scroll->add(std::move(line));
  }
  // The rows take 306 units and the box shows 170, which leaves 136 to scroll. The jump to 60 lies
  // within that.
  scroll->set_content_length(9 * 34);
  place(scene, std::move(scroll), {130, 250}).jump_to(60);

  auto list = std::make_unique<ListView>();
  list->set_size({280, 170});
  list->set_gap(6);
  // No positions are set here, unlike the rows above: the list arranges its items itself. Five of
  // 64 with four gaps of 6 make 344 units, more than its height of 170, so the lower ones are cut
  // off.
  for (int row = 0; row < 5; ++row) {
    auto item = std::make_unique<Image>("res/common/panel.png");
    item->set_slice(kPanelSlice);
    item->set_size({260, 64});
    label(*item, "List row " + std::to_string(row + 1), {.font = {kSystemFont, 24}}, {130, 34});
    list->add(std::move(item));
  }
  place(scene, std::move(list), {390, 250});
}

void add_rich_text(Node& scene) {
  auto rich = std::make_unique<RichText>(300);
  // Anchored at the top centre, so the text hangs down from its position however many lines it
  // wraps into.
  rich->set_anchor({0.5, 1});
  rich->add_text("Rich text with ", {.font = {kSystemFont, 24}});
  rich->add_text("gold ", {.font = {kBoldFont, 24}}, kGold);
  auto chip = std::make_unique<Image>("res/common/slider_thumb.png");
  chip->set_scale(0.6);
  // The picture is one more piece of the run and keeps its place between the texts added before
  // and after it.
  rich->add_node(std::move(chip));
  rich->add_text(" and a picture, wrapping onto a second line.", {.font = {kSystemFont, 24}});
  place(scene, std::move(rich), {1120, 220});
}

void add_clips_and_progress(Node& scene) {
  // A rectangle that cuts a larger picture.
  auto window = std::make_unique<Node>(Size{150, 90});
  // Without clipping the child would be drawn in full. Its position is in the window's own
  // coordinates, below the middle, so the window cuts it unevenly.
  window->set_clips(true);
  Node& clip = place(scene, std::move(window), {100, 90});
  place(clip, std::make_unique<Image>("res/menu/stencil.png"), {75, 20});

  // The track goes in first and the fill on the same spot after it, so the track shows only where
  // the fill has not reached.
  place(scene, std::make_unique<Image>("res/common/progress_track.png"), {400, 110});
  place(scene,
        std::make_unique<Progress>("res/common/progress_fill.png", Progress::Shape::LeftToRight),
        {400, 110})
      .set_percent(65);

  auto frame = std::make_unique<Image>("res/menu/stencil.png");
  frame->set_scale(0.5);
  place(scene, std::move(frame), {680, 100});
  // Lies on the picture placed just before, with the same centre and scale.
  auto radial = std::make_unique<Progress>("res/menu/stencil1.png", Progress::Shape::Radial);
  radial->set_scale(0.5);
  place(scene, std::move(radial), {680, 100}).set_percent(70);
  auto rising = std::make_unique<Progress>("res/menu/stencil1.png", Progress::Shape::BottomToTop);
  rising->set_scale(0.5);
  place(scene, std::move(rising), {820, 100}).set_percent(40);
}

void add_skeleton(Node& scene) {
  auto skeleton = std::make_unique<Skeleton>();
  skeleton->set_size({200, 120});
  for (int i = 0; i < 3; ++i) {
    auto coin = std::make_unique<Image>("res/common/slider_thumb.png");
    // The children share one name, which is the bone that the track below moves. The stagger sets
    // the coins apart in time.
    coin->set_name("coin");
    coin->set_position({50 + 50.0 * i, 40});
    skeleton->add(std::move(coin));
  }
  Movement hop{.duration = 1,
               .tracks = {{.bone = "coin",
                           .stagger = 0.15,
                           .keys = {{0, {}}, {0.5, {.move = {0, 50}, .rotation = 45}}}}}};
  skeleton->add_movement("hop", std::move(hop));
  place(scene, std::move(skeleton), {1000, 80}).play("hop", {.loop = true});
}

TEST(WidgetGallery, DrawsEveryWidgetWithTheSharedArt) {
  // The art is looked up from the working folder, so the test has to be run where res/ can be
  // found.
  Assets assets(std::filesystem::current_path().string());
  const auto display = Display::offscreen(assets, 1280, 720);
  // The stage is built on the display and the assets. Being declared last, it is destroyed first.
  Stage stage(*display, assets);
  Node& scene = stage.run_scene(std::make_unique<Node>(), {});
  scene.set_background(kRoom);

  add_pictures(scene);
  add_labels(scene);
  add_controls(scene);
  add_fields(scene);
  add_lists(scene);
  add_rich_text(scene);
  add_clips_and_progress(scene);
  add_skeleton(scene);

  // Brings the hop, which peaks at 0.5, to a point where the coins are in the air.
  stage.advance(0.4);
  // Has to come before the colour checks, since they read back the frame that is drawn here.
  ASSERT_TRUE(display->save_png(stage.finish_frame(), "widget_gallery.png"));

  // Adds up the differences of the three channels, which leaves room for small variations in the
  // drawing.
  const auto near = [](Color seen, Color wanted) {
    return std::abs(seen.r - wanted.r) + std::abs(seen.g - wanted.g) + std::abs(seen.b - wanted.b) <
           60;
  };
  EXPECT_TRUE(near(display->color_at({1270, 700}), kRoom)) << "the background";
  const Color gold = display->color_at({130, 500});
  EXPECT_TRUE(gold.r > 180 && gold.g > 110 && gold.b < 90) << "the gold button";
  // Taken 20 units above the button's centre, to stay off its title. Red art would show a wide gap
  // between the red and green channels.
  const Color disabled = display->color_at({570, 520});
  EXPECT_LT(std::abs(disabled.r - disabled.g), 20) << "the disabled button is grey";
  // The head's box reaches 62 units from its centre. This point, 60 left and 60 down, is inside
  // the box but about 85 from the centre, so a round cut leaves the background there.
  EXPECT_TRUE(near(display->color_at({650 - 60, 640 - 60}), kRoom)) << "the head is round";
  // At 65 percent from the left, the split lies right of the bar's centre at x 400. This sample is
  // left of it and the next one, at x 570, beyond it.
  const Color filled = display->color_at({250, 110});
  EXPECT_TRUE(filled.g > 120 && filled.r < 120) << "the bar's filled part";
  const Color empty = display->color_at({570, 110});
  EXPECT_LT(empty.g, 80) << "the bar's empty part";
}

// The shade under a dialog and a translucent box past the frame's corner blend as a translucent
// fill; a stretched picture that reaches past the frame's edge keeps to its own box.
TEST(WidgetGallery, ShadesAndStretchedPicturesPastTheEdge) {
  Assets assets(std::filesystem::current_path().string());
  const auto display = Display::offscreen(assets, 1280, 720);
  Stage stage(*display, assets);
  Node& scene = stage.run_scene(std::make_unique<Node>(), {});
  // Three different channel values, so that a mix-up of channels would show in the blended
  // colours.
  constexpr Color kGround{200, 100, 40};
  scene.set_background(kGround);
  // Opaque, 1280 by 960 units: 704 by 528 here, half of it left of the frame.
  auto picture = std::make_unique<Image>("res/menu/menubg.jpg");
  picture->set_scale(0.55);
  // Centred on the frame's left edge, the picture ends at x 352 and spans y 96 to 624. The last
  // four samples lie a few units to either side of the right and lower edges.
  place(scene, std::move(picture), {0, 360});
  const auto box = [&](Vec2 at, Size size, Color color) {
    auto node = std::make_unique<Node>();
    // Makes the given position the box's lower left corner.
    node->set_anchor({0, 0});
    node->set_size(size);
    node->set_background(color);
    place(scene, std::move(node), at);
  };
  // Comes after the picture and so covers it too. The red box comes last and blends with the
  // already darkened ground.
  box({0, 0}, {1280, 720}, {0, 0, 0, 128});
  // Reaches to (1380, 820), which is 100 units past the frame on both axes.
  box({1180, 620}, {200, 200}, {255, 0, 0, 128});
  stage.advance(0.1);
  display->draw(stage.finish_frame());

  // Much stricter than in the gallery test: 2 steps per channel allow for rounding and little
  // else.
  const auto near = [](Color seen, Color wanted) {
    return std::abs(seen.r - wanted.r) <= 2 && std::abs(seen.g - wanted.g) <= 2 &&
           std::abs(seen.b - wanted.b) <= 2;
  };
  // Mixes one channel over another by alpha, in whole numbers that round down. Black at 128 over
  // 200 gives 200 * 127 / 255 = 99, so the ground (200, 100, 40) becomes (99, 49, 19).
  const auto shaded = [](int channel, int alpha, int under) {
    return std::uint8_t((channel * alpha + under * (255 - alpha)) / 255);
  };
  const Color dim{shaded(0, 128, kGround.r), shaded(0, 128, kGround.g), shaded(0, 128, kGround.b)};
  EXPECT_TRUE(near(display->color_at({1000, 300}), dim)) << "the shade";
  // Starts from the dimmed colour, not from the ground: red becomes (255 * 128 + 99 * 127) / 255 =
  // 177, and the whole colour (177, 24, 9).
  const Color red{shaded(255, 128, dim.r), shaded(0, 128, dim.g), shaded(0, 128, dim.b)};
  EXPECT_TRUE(near(display->color_at({1275, 715}), red)) << "the box past the corner";
  // Five units left of the red box, whose cut at the frame's corner must not shift or widen it.
  EXPECT_TRUE(near(display->color_at({1175, 715}), dim)) << "beside that box";
  // The shade covers the picture as well, so a colour other than the dimmed ground means that the
  // picture is there.
  EXPECT_FALSE(near(display->color_at({345, 360}), dim)) << "the picture's right edge";
  EXPECT_TRUE(near(display->color_at({360, 360}), dim)) << "beyond the picture";
  EXPECT_FALSE(near(display->color_at({2, 100}), dim)) << "the picture at the frame's edge";
  EXPECT_TRUE(near(display->color_at({2, 90}), dim)) << "below the picture";
}

}  // namespace
}  // namespace zerov
