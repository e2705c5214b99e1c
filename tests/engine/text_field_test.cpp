// Text fields: what typing, pasting and the keys make of the value, and what is shown.

#include "engine/text_field.h"

#include <gtest/gtest.h>

#include "engine/stage_fixture.h"

namespace zerov::testing {
namespace {

// Each test starts with the field focused and empty, and with the event of that first tap already
// in `events`.
class TextFieldTest : public StageTest {
 protected:
  TextFieldTest() {
    // The size comes before the tap, which aims at the middle of the box, and the listener too, or
    // the first Began would go unrecorded.
    field.set_size({300, 40});
    field.on_edit([this](TextField&, TextField::Event event) { events.push_back(event); });
    tap(field);
  }

  /// The texts drawn this frame.
  std::vector<std::string> shown() {
    std::vector<std::string> texts;
    for (const DrawCommand& command : stage.finish_frame()) {
      // The caret is drawn as a solid, not as a text run, so it never shows up here.
      if (const auto* run = std::get_if<TextRun>(&command.what)) texts.push_back(run->text);
    }
    return texts;
  }

  TextField& field = place(std::make_unique<TextField>(), {100, 100});
  std::vector<TextField::Event> events;
};

TEST_F(TextFieldTest, LengthLimitCountsCharactersNotBytes) {
  struct Case {
    std::size_t limit;
    std::vector<std::string> typed;
    std::string value;
  };
  // "héllo" cut to three characters is four bytes long. Pieces typed one after another share the
  // limit: after "ab", a limit of 4 leaves room for "cd" and nothing of "g".
  const Case cases[] = {
      {3, {"héllo"}, "hél"},
      {2, {"漢", "字語"}, "漢字"},
      {4, {"ab", "cdef", "g"}, "abcd"},
      {5, {"\xff\xfe"}, "\uFFFD\uFFFD"},  // broken bytes count as one character each
      {0, {std::string(2000, 'x')}, std::string(1000, 'x')},  // no limit of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Emptied before the new limit is set, so no text of the case before takes up room in this
    // one.
    field.set_value("");
    field.options().max_length = c.limit;
    for (const std::string& typed : c.typed) stage.type(typed);
    EXPECT_EQ(field.value(), c.value);
  }
  field.options().max_length = 2;
  // A value set by the program is cut in the same way as a typed one.
  field.set_value("ñññ");
  EXPECT_EQ(field.value(), "ññ");
}

TEST_F(TextFieldTest, MaskedFieldShowsADotForEachCharacter) {
  field.options().masked = true;
  stage.type("pä55");
  EXPECT_EQ(field.value(), "pä55");
  // Four characters in five bytes give four dots. The real text stays in value(), while text() and
  // the drawing hold the dots.
  EXPECT_EQ(field.text(), "\u2022\u2022\u2022\u2022");
  EXPECT_EQ(shown(), std::vector<std::string>{field.text()});
}

TEST_F(TextFieldTest, PasteOfSeveralLines) {
  struct Case {
    bool multiline;
    std::string pasted;
    std::string value;
  };
  // On a single line a run of breaks becomes one space, breaks at either end vanish, a tab becomes
  // a space and the control character is dropped. A field of several lines keeps its breaks, the
  // last one included.
  const Case cases[] = {
      {false, "line one\nline two", "line one line two"},
      {false, "s3cret\r\n", "s3cret"},
      {false, "\n\na\n\nb\n", "a b"},
      {true, "line one\nline two\n", "line one\nline two\n"},
      {false, "tab\there\x07", "tab here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    field.set_value("");
    field.options().multiline = c.multiline;
    stage.type(c.pasted);
    EXPECT_EQ(field.value(), c.value);
  }
}

// The caret must step over two-byte and three-byte characters in one go; stopping inside one would
// leave broken text behind.
TEST_F(TextFieldTest, KeysMoveTheCaretByWholeCharacters) {
  stage.type("aé漢");
  stage.key(Key::Backspace);
  EXPECT_EQ(field.value(), "aé");
  // Now between "a" and "é", where the X goes in.
  stage.key(Key::Left);
  stage.type("X");
  EXPECT_EQ(field.value(), "aXé");
  stage.key(Key::Home);
  // Delete takes the "a" after the caret, which stays at the front, so the Backspace that follows
  // has nothing to take.
  stage.key(Key::Delete);
  stage.key(Key::Backspace);  // nothing before the caret
  EXPECT_EQ(field.value(), "Xé");
  stage.key(Key::End);
  stage.type("!");
  EXPECT_EQ(field.value(), "Xé!");
}

TEST_F(TextFieldTest, PlaceholderShowsOnlyWhileEmpty) {
  field.set_placeholder("Nickname");
  EXPECT_EQ(shown(), std::vector<std::string>{"Nickname"});
  // The placeholder is drawn but is not the field's text, so nobody can read it back as input.
  EXPECT_EQ(field.text(), "");
  stage.type("Bo");
  EXPECT_EQ(shown(), std::vector<std::string>{"Bo"});
}

TEST_F(TextFieldTest, FocusComesWithATapAndGoesWithEnterOrATapElsewhere) {
  using enum TextField::Event;
  EXPECT_EQ(stage.focused_field(), &field);
  stage.type("a");
  stage.key(Key::Enter);
  EXPECT_EQ(stage.focused_field(), nullptr);
  stage.type("b");  // no longer reaches it
  EXPECT_EQ(field.value(), "a");
  tap(field);
  tap({5, 5});
  EXPECT_EQ(stage.focused_field(), nullptr);
  // One Changed, because the "b" came after the focus had gone. Enter adds a Return after Ended;
  // the tap elsewhere ends the second round without one.
  EXPECT_EQ(events, (std::vector{Began, Changed, Ended, Return, Began, Ended}));
}

TEST_F(TextFieldTest, ALongTextScrollsToTheCaretOnlyWhileFocused) {
  // Gives the screen x at which the first text run starts, or -1 when no text is drawn.
  const auto first_letter_x = [&] {
    for (const DrawCommand& command : stage.finish_frame()) {
      if (std::holds_alternative<TextRun>(command.what)) return command.transform.apply({0, 0}).x;
    }
    return -1.0;
  };
  const double start = field.screen_box().origin.x;
  field.set_value(std::string(60, 'x'));  // far wider than the box, caret at the end
  EXPECT_LT(first_letter_x(), start) << "the caret's end is in view while typing";
  // Without the focus the text goes back to its beginning, and a longer value set afterwards does
  // not scroll it either.
  stage.focus(nullptr);
  EXPECT_EQ(first_letter_x(), start);
  field.set_value(std::string(61, 'y'));
  EXPECT_EQ(first_letter_x(), start);
}

TEST_F(TextFieldTest, SeveralLinesWrapInsideTheBox) {
  field.options().multiline = true;
  field.set_size({120, 200});  // ten characters of the fake font a line
  stage.type("one two three four\nfive");
  // "one two " has eight characters and "three" would make thirteen, so it wraps and the space
  // stays on the first line. "three four" fills its ten exactly, and the typed break starts the
  // last line.
  EXPECT_EQ(shown(), (std::vector<std::string>{"one two ", "three four", "five"}));
}

TEST_F(TextFieldTest, CaretBlinksOnlyWhileFocused) {
  // The caret is the one solid that this scene draws, so finding a solid means that it is lit.
  const auto caret_lit = [&] {
    for (const DrawCommand& command : stage.finish_frame()) {
      if (std::holds_alternative<Solid>(command.what)) return true;
    }
    return false;
  };
  EXPECT_TRUE(caret_lit());
  // One frame more than the blink time, to be past the switch and not right on it.
  wait(field.options().blink + kFrame);
  EXPECT_FALSE(caret_lit());
  wait(field.options().blink);
  EXPECT_TRUE(caret_lit());
  // Dropped while the caret is lit, so it must vanish with the focus and not wait for its next
  // blink.
  stage.focus(nullptr);
  EXPECT_FALSE(caret_lit());
}

}  // namespace
}  // namespace zerov::testing
