// Actions, timers and skeletons, stepped by the stage's virtual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/image.h"
#include "engine/skeleton.h"
#include "engine/stage_fixture.h"

namespace zerov::testing {
namespace {

using ActionTest = StageTest;

// The closing call in the sequence records when the action ended, while at_target compares with
// ==. The last step must therefore land on the target itself, not on a sum of small steps that
// comes close to it.
TEST_F(ActionTest, TimedActionsReachTheirTargetExactlyAtTheirEnd) {
  struct Case {
    const char* name;
    Action action;
    std::function<bool(const Node&)> at_target;
  };
  const Case cases[] = {
      {"move_to", act::move_to(0.5, {30, 40}, Ease::BackOut),
       [](const Node& n) {
         return n.position() == Vec2{30, 40};
       }},
      {"move_by", act::move_by(0.5, {0.1, 0.2}, Ease::InOut),
       [](const Node& n) {
         // The node starts at (10, 10), so the offset (0.1, 0.2) has to give exactly these
         // numbers.
         return n.position() == Vec2{10.1, 10.2};
       }},
      {"scale_to", act::scale_to(0.5, {2, 3}, Ease::ExpOut),
       [](const Node& n) {
         return n.scale() == Vec2{2, 3};
       }},
      {"rotate_by", act::rotate_by(0.5, 33.3, Ease::ExpInOut),
       [](const Node& n) { return n.rotation() == 33.3; }},
      {"fade_out", act::fade_out(0.5), [](const Node& n) { return n.opacity() == 0; }},
      {"tint_to", act::tint_to(0.5, {1, 2, 3}),
       [](const Node& n) {
         return n.color() == Color{1, 2, 3};
       }},
      {"blink", act::blink(0.5, 3), [](const Node& n) { return n.visible(); }},
  };
  // Frames that do not divide the duration, or add up to it only inexactly.
  for (const Seconds frame_length : {0.1, 1.0 / 60, 0.3, 0.5, 2.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << " in frames of " << frame_length);
      Node& node = place(std::make_unique<Node>(), {10, 10});
      // Stays empty until the call runs. It then holds the end of the frame in which the action
      // finished, because now is moved on before that frame is stepped.
      std::optional<Seconds> ended_at;
      Seconds now = 0;
      (void)node.run(act::sequence({c.action, act::call([&] { ended_at = now; })}));
      // The cap only keeps a stuck action from hanging the test: the shortest frame, 1/60, needs
      // 30 rounds for half a second.
      for (int i = 0; i < 100 && !ended_at; ++i) {
        now += frame_length;
        // No action may reach its target early. Blink is left out because its target is plain
        // visibility, which it also passes through on the way.
        EXPECT_FALSE(c.at_target(node) && now < 0.5 - 1e-9 && c.name != std::string("blink"));
        frame(frame_length);
      }
      EXPECT_TRUE(c.at_target(node));
      ASSERT_TRUE(ended_at);
      // The action ends with the first frame that reaches 0.5: frames of 0.3 give ceil(1.67) = 2
      // frames, so 0.6, and one frame of 2.0 gives 2.0. Taking off 1e-9 keeps a quotient a hair
      // above 30 from being rounded up to 31.
      EXPECT_NEAR(*ended_at, std::ceil(0.5 / frame_length - 1e-9) * frame_length, 1e-9);
      node.remove();
    }
  }
}

TEST_F(ActionTest, ASlideCaughtByAResizeEndsWhereTheResizedParentPutsItsEnd) {
  const struct {
    const char* name;
    Action slide;
    // Both cases share one end: the node starts at (100, 100), and the offset (200, 400) takes it
    // to (300, 500).
    Vec2 end;  // before the resize
  } cases[] = {
      {"move_to", act::move_to(0.4, {300, 500}, Ease::Out), {300, 500}},
      {"move_by", act::move_by(0.4, {200, 400}), {300, 500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node& parent = place(std::make_unique<Node>(Size{1280, 720}), {});
    Node& node = parent.emplace<Node>();
    // The pin takes half of the parent's change in width and the whole of its change in height:
    // (1024 - 1280) * 0.5 = -128 and 960 - 720 = 240.
    node.set_pin({0.5, 1});
    node.set_position({100, 100});
    (void)node.run(c.slide);
    // Half of the 0.4 seconds, so the resize falls in the middle of the slide.
    wait(0.2);
    const Vec2 before = node.position();
    parent.set_size({1024, 960});  // the top centre moves by (-128, 240)
    EXPECT_EQ(node.position(), (before + Vec2{-128, 240}));
    frame();
    // It goes on from its new place, not from where the old size had it.
    EXPECT_GT(node.position().y, before.y + 240);
    // With the 0.2 before the resize this passes 0.4, so the slide is over and must stand on its
    // shifted end.
    wait(0.3);
    EXPECT_EQ(node.position(), (c.end + Vec2{-128, 240}));
    parent.remove();
  }
}

TEST_F(ActionTest, SequenceCarriesTheTimeLeftOverIntoItsNextStep) {
  Node& node = place(std::make_unique<Node>(), {});
  (void)node.run(act::sequence({act::move_to(0.25, {100, 0}), act::move_by(1, {0, 100})}));
  // The first move uses 0.25 of this single frame and hands on the other 0.25. If the rest were
  // dropped at the step's end, y would still be 0.
  frame(0.5);  // the second move has had a quarter of its time
  EXPECT_NEAR(node.position().x, 100, 1e-9);
  EXPECT_NEAR(node.position().y, 25, 1e-9);
}

TEST_F(ActionTest, SpawnEndsWithItsLongestAndRepeatCountsRounds) {
  Node& node = place(std::make_unique<Node>(), {});
  int rounds = 0;
  bool spawned = false;
  (void)node.run(act::sequence(
      {act::spawn({act::move_by(0.2, {10, 0}), act::fade_to(0.6, 100)}),
       act::call([&] { spawned = true; }),
       act::repeat(3, act::sequence({act::delay(0.1), act::call([&] { ++rounds; })}))}));
  // The move ended at 0.2 but the fade lasts until 0.6, so the spawn is still running and the call
  // after it has to wait.
  wait(0.5);
  EXPECT_FALSE(spawned);
  EXPECT_EQ(node.position().x, 10);
  wait(0.1);
  EXPECT_TRUE(spawned);
  EXPECT_EQ(node.opacity(), 100);
  // Three rounds of 0.1 need only 0.3 seconds. The rest of the wait would show a fourth round.
  wait(1);
  EXPECT_EQ(rounds, 3);
}

TEST_F(ActionTest, FrameAnimationShowsEachPictureInTurn) {
  Image& image = place(std::make_unique<Image>(), {});
  (void)image.run(act::animate({"a.png", "b.png"}, 0.1));
  // Each picture lasts 0.1 seconds: 0.05 falls within the first, and 0.15 after the next frame
  // within the second.
  frame(0.05);
  EXPECT_EQ(image.picture(), "a.png");
  frame(0.1);
  EXPECT_EQ(image.picture(), "b.png");
}

TEST_F(ActionTest, ActionsMayBeStartedAndStoppedFromInsideTheirOwnCallbacks) {
  Node& node = place(std::make_unique<Node>(), {});
  int ticks = 0;
  int started = 0;
  // Declared ahead of the call to every so that the callback can refer to the handle of the action
  // that runs it.
  Running self;
  self = node.every(0, [&] {
    // Stopping does not cut short the tick in progress. The second tick still starts its own
    // after, so started reaches 2 as well.
    if (++ticks == 2) self.stop();
    // Starting more from inside a callback is safe; they begin next frame.
    (void)node.after(0, [&] { ++started; });
  });
  wait(0.5);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(started, 2);
}

TEST_F(ActionTest, TimerResetOrDestroyedInsideItsOwnCallbackNeverFiresAgain) {
  enum class Ending { Reset, Destroyed, Replaced };
  for (const Ending ending : {Ending::Reset, Ending::Destroyed, Ending::Replaced}) {
    SCOPED_TRACE(static_cast<int>(ending));
    int fired = 0;
    int replacement_fired = 0;
    // Wrapped in an optional so that the callback can destroy the Timer object itself and not
    // merely reset it.
    std::optional<Timer> timer;
    timer = Timer::every(0.1, [&] {
      ++fired;
      EXPECT_TRUE(*timer);
      switch (ending) {
        // The arrow calls the timer's own reset and leaves the object in place; the dot in the
        // next case empties the optional and so runs the timer's destructor.
        case Ending::Reset: timer->reset(); break;
        case Ending::Destroyed: timer.reset(); break;
        case Ending::Replaced: *timer = Timer::after(0.1, [&] { ++replacement_fired; }); break;
      }
    });
    // Ten periods long, so a repeating timer that outlived its callback would be counted again.
    wait(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(replacement_fired, ending == Ending::Replaced ? 1 : 0);
  }
}

TEST_F(ActionTest, TimerCancelsWhenResetOrDestroyedAndFiresOnce) {
  int fired = 0;
  {
    // The inner block ends this timer's life before it is due, so its destructor has to cancel it.
    const Timer dropped = Timer::after(0.1, [&] { ++fired; });
  }
  Timer reset = Timer::after(0.1, [&] { ++fired; });
  reset.reset();
  EXPECT_FALSE(reset);
  Timer kept = Timer::after(0.1, [&] { ++fired; });
  // Stops just short of the due time. Only the timer still kept may fire in the last thousandth,
  // which is why the count goes to 1 and not to 3.
  wait(0.099);
  EXPECT_EQ(fired, 0);
  wait(0.001);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(kept);
  wait(1);
  EXPECT_EQ(fired, 1);
}

// Gives the tests a skeleton with one bone, "arm", and a movement "wave" that lasts 1 second and
// carries the bone from x 0 to x 100.
class SkeletonTest : public StageTest {
 protected:
  SkeletonTest() {
    skeleton.emplace<Node>().set_name("arm");
    skeleton.add_movement("wave", {1, {{"arm", 0, {{0, {}}, {1, {.move = {100, 0}}}}}}});
  }
  Node& arm() { return skeleton.child("arm"); }

  // Initialised before the constructor's body, which fills it, although it is declared below that
  // body.
  Skeleton& skeleton = place(std::make_unique<Skeleton>(), {});
};

TEST_F(SkeletonTest, CompletionFiresOncePerRound) {
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    int rounds = 0;
    // At speed 2 the movement of 1 second takes 0.5. A wait of 0.25 is thus half way, at x 50, and
    // the 2 seconds waited in total hold four rounds when looping.
    skeleton.play("wave", {.loop = loop, .speed = 2, .on_complete = [&] { ++rounds; }});
    wait(0.25);
    EXPECT_NEAR(arm().position().x, 50, 1e-6);
    EXPECT_EQ(rounds, 0);
    wait(0.25);
    EXPECT_EQ(rounds, 1);
    wait(1.5);
    EXPECT_EQ(rounds, loop ? 4 : 1);
  }
}

TEST_F(SkeletonTest, AnotherMovementStartsFromTheRestPose) {
  // Its only key sets opacity and no move, so whatever "wave" did to the position has to be undone
  // by the change of movement.
  skeleton.add_movement("still", {1, {{"arm", 0, {{0, {.opacity = 128}}}}}});
  skeleton.play("wave", {});
  wait(0.5);
  int completions = 0;
  skeleton.play("still", {.on_complete = [&] { ++completions; }});
  // Checked without a frame in between: play itself must apply the rest pose and the first key.
  // The arm was half way through "wave" until then.
  EXPECT_EQ(arm().position().x, 0);
  EXPECT_EQ(arm().opacity(), 128);
  wait(2);
  EXPECT_EQ(completions, 1);
}

TEST_F(SkeletonTest, MissingMovementOrBoneIsAnError) {
  const auto& errors = expect_errors();
  skeleton.play("jump", {});
  skeleton.add_movement("kick", {1, {{"leg", 0, {}}}});
  skeleton.play("kick", {});
  // Comparing the whole list also fixes the order and rules out a second line for either mistake.
  EXPECT_EQ(errors, (std::vector<std::string>{"missing movement: jump", "missing bone: leg"}));
}

}  // namespace
}  // namespace zerov::testing
