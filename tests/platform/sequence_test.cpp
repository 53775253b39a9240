/*
 * Tests sequences: coroutines that a component starts and the engine resumes while frames run.
 * They cover how long a wait lasts, where in a frame it ends, how one sequence awaits another, and
 * what stops one. A test starts a sequence with StartSequence, steps frames through `t`, then
 * looks at the handle's Running(), at the order of Note lines in HookLog(), or at a Track shared
 * with the coroutine. The Track shows what a handle cannot: whether the coroutine's frame was
 * really destroyed and how many steps it took. Expected counts rest on frames of 1/60 s.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/sequence.h"
#include "probe.h"

namespace platform_test {
namespace {

using engine::GameObject;
using engine::Sequence;
using engine::SequenceHandle;
using ::testing::ElementsAre;

// Adds nothing to Component: the tests need an owner to start and stop sequences on, and two Hosts
// on one object make two separate owners.
class Host : public engine::Component {};

// What a test sees of a sequence: its steps, and whether its frame still exists. Shared, as a
// sequence still running at the end of a test goes with the engine, after the test's locals.
struct Track {
  // Counts steps completed after a wait; the stretch from the start to the first wait adds
  // nothing.
  int ticks = 0;
  bool alive = false;
};
using TrackPtr = std::shared_ptr<Track>;

// Kept as a local of a coroutine, so its destructor runs when the body finishes and also when a
// suspended frame is destroyed. Copying is off because a copy's destructor would clear the flag
// while the original still stands.
struct FrameGuard {
  // The body has to go through `track`, as `t` is null once moved from.
  explicit FrameGuard(TrackPtr t) : track(std::move(t)) { track->alive = true; }
  ~FrameGuard() { track->alive = false; }
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
  TrackPtr track;
};

// The awaiter is taken by value, so the coroutine's frame holds it for as long as the wait lasts.
Sequence WaitOnce(engine::WaitAwaiter wait) { co_await wait; }

Sequence Ticker(TrackPtr track) {
  // Copied, not moved: the loop below still needs `track`.
  FrameGuard guard(track);
  // Without an end of its own, so if `alive` turns false, something stopped the sequence from
  // outside.
  for (;;) {
    co_await engine::NextFrame();
    ++track->ticks;
  }
}

// ---- waits ---------------------------------------------------------------------------------------

constexpr int kNever = -1;

struct WaitCase {
  const char* name;
  engine::WaitAwaiter wait;
  float timeScale;
  int frames;  // frames of 1/60 s until it ends, counted from a start between frames
};

class WaitTest : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, EndsInTheExpectedFrame) {
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  // Set before the start, so that the whole wait runs at this scale.
  engine::Time::timeScale(GetParam().timeScale);
  const SequenceHandle h = host->StartSequence(WaitOnce(GetParam().wait));
  int frames = 0;
  // The cap of 600 frames is five times the longest case that ends (120), so a wait still running
  // there counts as one that does not end.
  while (h.Running() && frames < 600) {
    t->RunFrame();
    ++frames;
  }
  // kNever is -1, which no frame count can equal, so these cases check the handle instead of the
  // count.
  if (GetParam().frames == kNever) {
    EXPECT_TRUE(h.Running());
  } else {
    EXPECT_EQ(frames, GetParam().frames);
  }
}

// At scale 0.5 a frame adds 1/120 s of game time, so one game second takes 120 frames; at scale 2
// it adds 1/30 s, which gives 30. RealSeconds ignores the scale and stays at 60, even at scale 0.
// A wait of zero still costs one frame.
INSTANTIATE_TEST_SUITE_P(Cases, WaitTest,
                         ::testing::Values(WaitCase{"GameSecond", engine::Seconds(1), 1.0f, 60},
                                           WaitCase{"GameSecondAtHalfSpeedTakesTwo", engine::Seconds(1), 0.5f, 120},
                                           WaitCase{"GameSecondAtDoubleSpeedTakesHalf", engine::Seconds(1), 2.0f, 30},
                                           WaitCase{"GameSecondNeverEndsWhilePaused", engine::Seconds(1), 0.0f, kNever},
                                           WaitCase{"RealSecondWhilePaused", engine::RealSeconds(1), 0.0f, 60},
                                           WaitCase{"RealSecondAtHalfSpeed", engine::RealSeconds(1), 0.5f, 60},
                                           WaitCase{"ZeroSecondsEndsNextFrame", engine::Seconds(0), 1.0f, 1},
                                           WaitCase{"ZeroRealSecondsEndsNextFrame", engine::RealSeconds(0), 1.0f, 1},
                                           WaitCase{"NextFrame", engine::NextFrame(), 1.0f, 1},
                                           WaitCase{"NextFrameWhilePaused", engine::NextFrame(), 0.0f, 1},
                                           WaitCase{"EndOfFrameIsTheNextFramesEnd", engine::EndOfFrame(), 1.0f, 1}),
                         CaseName());

// Writes the component's hooks and the sequence's steps to the same log, so their order relative
// to each other can be checked.
class Phases : public engine::Component {
 protected:
  void Start() override {
    Note("Start");
    // Runs the sequence up to its first wait inside this call, which is why "sequence starts"
    // comes before the first "Update".
    StartSequence(Steps());
  }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  static Sequence Steps() {
    Note("sequence starts");
    co_await engine::NextFrame();
    Note("next frame");
    // Reached in frame 2 between Update and AfterUpdate, so this wait ends in the same frame,
    // after Render.
    co_await engine::EndOfFrame();
    Note("end of frame");
    // Reached after Render in frame 2, so even zero seconds lasts into frame 3, where it ends
    // between Update and AfterUpdate.
    co_await engine::Seconds(0);
    Note("0 s");
    co_await engine::EndOfFrame();
    Note("end of frame");
  }
};

TEST_F(EngineTest, FramePhasesRunInTheirDocumentedOrder) {
  GameObject* go = GameObject::Create("P");
  go->AddComponent<Phases>();
  t->AddSystem(engine::FramePhase::AfterUpdate, [] { Note("AfterUpdate"); });
  t->AddSystem(engine::FramePhase::Render, [go] {
    Note("Render");
    // frameCount() is 1 in the first frame, so this happens in the last of the three. Destroy
    // takes effect at the end of the frame, after the end-of-frame waits, so the sequence still
    // logs its last step before "OnDestroy".
    if (engine::Time::frameCount() == 3) engine::Destroy(go);
  });
  std::vector<std::vector<std::string>> frames;
  for (int i = 0; i < 3; ++i) {
    // Emptied before each frame, so that each entry of `frames` holds the lines of one frame.
    HookLog().clear();
    t->RunFrame();
    frames.push_back(HookLog());
  }
  // A sequence started in a frame first waits into the next one; an end-of-frame wait started
  // before the end of a frame ends in that frame.
  EXPECT_THAT(frames[0], ElementsAre("Start", "sequence starts", "Update", "AfterUpdate", "LateUpdate", "Render"));
  EXPECT_THAT(frames[1], ElementsAre("Update", "next frame", "AfterUpdate", "LateUpdate", "Render", "end of frame"));
  EXPECT_THAT(frames[2],
              ElementsAre("Update", "0 s", "AfterUpdate", "LateUpdate", "Render", "end of frame", "OnDestroy"));
}

// Both pointers lead to locals of the test, so the sequence has to end before the test returns.
Sequence WaitForFlag(bool* flag, int* checks) {
  co_await engine::WaitUntil([flag, checks] {
    ++*checks;
    return *flag;
  });
}

TEST_F(EngineTest, WaitUntilIsCheckedOncePerFrame) {
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  bool ready = false;
  int checks = 0;
  const SequenceHandle h = host->StartSequence(WaitForFlag(&ready, &checks));
  EXPECT_EQ(checks, 1) << "checked once when reached";
  t->RunFrames(3);
  // One check at the start plus one in each of three frames.
  EXPECT_EQ(checks, 4);
  EXPECT_TRUE(h.Running());
  ready = true;
  t->RunFrame();
  EXPECT_FALSE(h.Running());

  // Already true: no wait at all.
  const SequenceHandle at = host->StartSequence(WaitForFlag(&ready, &checks));
  // The first check is already true, so the body runs to its end within StartSequence and the
  // handle comes back ended.
  EXPECT_FALSE(at.Running());
}

Sequence WaitFor(std::function<bool()> condition) { co_await engine::WaitUntil(std::move(condition)); }

// A condition that switches its own object off once it gives up, and reads its captures after.
std::function<bool()> GiveUpOnThirdCheck(GameObject* go, int* checks) {
  return [go, checks, label = std::string("gave up on the third check")] {
    if (++*checks == 3) {
      // This stops the very sequence whose condition is being evaluated. The closure has to
      // outlive the call, or reading `label` on the next line would touch freed memory.
      go->SetActive(false);
      Note(label);
    }
    return false;
  };
}

TEST_F(EngineTest, AConditionMayStopItsOwnSequence) {
  GameObject* go = GameObject::Create("Host");
  int checks = 0;
  // The first check comes at the start and the third in frame 2; frames 3 and 4 must add none.
  const SequenceHandle h = go->AddComponent<Host>()->StartSequence(WaitFor(GiveUpOnThirdCheck(go, &checks)));
  t->RunFrames(4);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(checks, 3);
  EXPECT_THAT(HookLog(), ElementsAre("gave up on the third check"));
}

Sequence Throws() {
  co_await engine::NextFrame();
  // Thrown after a wait, so it comes out while the engine resumes the sequence in a frame, not
  // inside StartSequence.
  throw std::runtime_error("burnt");
}

TEST_F(EngineTest, AnExceptionEndsTheSequenceWithAnErrorLine) {
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  engine::LogCapture log;
  const SequenceHandle h = host->StartSequence(Throws());
  t->RunFrame();
  EXPECT_FALSE(h.Running());
  EXPECT_THAT(log.Lines(engine::LogLevel::Error), ElementsAre("sequence stopped by an exception: burnt"));
  EXPECT_EQ(t->sequences().LiveCount(), 0u);
  // One more frame, to show that the engine carries on after the failed sequence.
  t->RunFrame();
}

// ---- awaiting other sequences ----------------------------------------------------------------------

Sequence Child(int frames) {
  Note("child begins");
  // With 0 the loop does not wait at all, so the child ends in the same step and its parent goes
  // straight on.
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
  Note("child ends");
}

Sequence Parent(TrackPtr track) {
  // Moved, since the body does not use `track` again.
  FrameGuard guard(std::move(track));
  Note("parent begins");
  co_await Child(2);
  Note("parent goes on");
  co_await Child(0);
  Note("parent ends");
}

TEST_F(EngineTest, AnInlineChildRunsInPlaceOfItsParent) {
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  auto track = std::make_shared<Track>();
  const SequenceHandle h = host->StartSequence(Parent(track));
  EXPECT_THAT(HookLog(), ElementsAre("parent begins", "child begins"));
  t->RunFrame();
  // Frame 1 ends the first of the child's two waits and begins the second, so no line is added.
  // Frame 2 then brings the other five lines in one go, as Child(0) needs no frame.
  EXPECT_EQ(HookLog().size(), 2u);
  EXPECT_TRUE(h.Running());
  t->RunFrame();
  EXPECT_THAT(HookLog(), ElementsAre("parent begins", "child begins", "child ends", "parent goes on", "child begins",
                                     "child ends", "parent ends"));
  EXPECT_FALSE(h.Running());
  EXPECT_FALSE(track->alive);
}

// Each level awaits the next inline; the deepest waits a frame when asked. The scheduler, not
// the awaiters, moves between the levels, so a long chain must not grow the stack.
Sequence Nested(int depth, bool waitAtBottom, std::shared_ptr<int> ended) {
  if (depth > 0) {
    co_await Nested(depth - 1, waitAtBottom, ended);
  } else if (waitAtBottom) {
    co_await engine::NextFrame();
  }
  // Reached once per level on the way back up: a depth of 2 has levels 2, 1 and 0 and adds 3,
  // hence the kDepth + 1 below.
  ++*ended;
}

TEST_F(EngineTest, ADeepChainOfInlineChildrenRunsWithoutGrowingTheStack) {
  // Even 64 bytes of native stack per level would come to 12.8 MB, more than the 8 MB a Linux main
  // thread usually has.
  constexpr int kDepth = 200000;
  // Without the wait, the whole chain goes down and back up inside StartSequence. With it, the
  // chain stays suspended at the bottom, and a single frame must finish all its levels.
  for (const bool waitAtBottom : {false, true}) {
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    auto ended = std::make_shared<int>(0);
    const SequenceHandle h = host->StartSequence(Nested(kDepth, waitAtBottom, ended));
    EXPECT_EQ(*ended, waitAtBottom ? 0 : kDepth + 1) << waitAtBottom;
    EXPECT_EQ(h.Running(), waitAtBottom);
    t->RunFrame();
    EXPECT_EQ(*ended, kDepth + 1) << waitAtBottom;
    EXPECT_FALSE(h.Running());
  }
}

TEST_F(EngineTest, StoppingAParentEndsItsInlineChild) {
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  auto track = std::make_shared<Track>();
  const SequenceHandle h = host->StartSequence(Parent(track));
  t->RunFrame();
  host->StopSequence(h);
  EXPECT_FALSE(track->alive);
  t->RunFrames(3);
  // The stop came with one of the child's two waits left. Three more frames would have been enough
  // for "child ends", so its absence shows that the child stopped too.
  EXPECT_THAT(HookLog(), ElementsAre("parent begins", "child begins"));
}

Sequence AwaitHandle(SequenceHandle other) {
  co_await other;
  Note("awaited at frame " + std::to_string(engine::Time::frameCount()));
}

TEST_F(EngineTest, AwaitingAHandleWaitsForThatSequencesEnd) {
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  const SequenceHandle other = host->StartSequence(WaitOnce(engine::Seconds(0.5)));
  // The waiter belongs to another object, so the wait does not depend on a shared owner.
  const SequenceHandle waiter = GameObject::Create("Waiter")->AddComponent<Host>()->StartSequence(AwaitHandle(other));
  // 29 frames are about 0.483 s, just short of the half second; the 30th ends the wait, and the
  // waiter goes on in that same frame.
  t->RunFrames(29);
  EXPECT_TRUE(other.Running());
  EXPECT_TRUE(waiter.Running());
  t->RunFrame();
  EXPECT_FALSE(other.Running());
  EXPECT_THAT(HookLog(), ElementsAre("awaited at frame 30"));

  // An ended (or never started) handle does not wait.
  HookLog().clear();
  host->StartSequence(AwaitHandle(other));
  host->StartSequence(AwaitHandle(SequenceHandle{}));
  // No frame has run since, so both lines carry frame 30: the awaits went through at once.
  EXPECT_THAT(HookLog(), ElementsAre("awaited at frame 30", "awaited at frame 30"));
}

// ---- what stops a sequence -----------------------------------------------------------------------

// "Host" under "Parent" runs two tickers on `a` and one on `b`.
struct Tickers {
  GameObject* parent = nullptr;
  GameObject* go = nullptr;
  // Tells after the act whether the object still exists; `go` would dangle once it is destroyed.
  engine::Ref<GameObject> goRef;
  Host* a = nullptr;
  Host* b = nullptr;
  SequenceHandle first, second, other;
  // In the order first, second, other, which StopCase::runs and the handles array share.
  TrackPtr tracks[3] = {std::make_shared<Track>(), std::make_shared<Track>(), std::make_shared<Track>()};
};

struct StopCase {
  const char* name;
  std::function<void(Tickers&)> act;
  bool atOnce;   // stopped right away rather than at the end of the frame
  bool runs[3];  // first, second, other keep running
};

class StopTest : public EngineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, StopsExactlyTheSequencesItShould) {
  Tickers s;
  s.parent = GameObject::Create("Parent");
  s.go = GameObject::Create("Host", s.parent);
  s.goRef = s.go;
  s.a = s.go->AddComponent<Host>();
  s.b = s.go->AddComponent<Host>();
  s.first = s.a->StartSequence(Ticker(s.tracks[0]));
  s.second = s.a->StartSequence(Ticker(s.tracks[1]));
  s.other = s.b->StartSequence(Ticker(s.tracks[2]));
  // Gives each ticker one tick and leaves it suspended in a wait before the act.
  t->RunFrame();

  GetParam().act(s);
  const SequenceHandle handles[3] = {s.first, s.second, s.other};
  for (int i = 0; i < 3; ++i) {
    // When the stop is put off to the end of the frame, all three still run here, whatever `runs`
    // says. For DestroyingTheComponent that is true, true, true now and false, false, true after
    // the next frames.
    const bool expected = GetParam().runs[i] || !GetParam().atOnce;
    EXPECT_EQ(handles[i].Running(), expected) << "sequence " << i << " right after";
  }
  t->RunFrames(2);
  for (int i = 0; i < 3; ++i) {
    const bool runs = GetParam().runs[i];
    EXPECT_EQ(handles[i].Running(), runs) << "sequence " << i;
    EXPECT_EQ(s.tracks[i]->alive, runs) << "sequence " << i << ": a stopped sequence's frame is gone";
    // Destruction lets the sequences see the frame of the call through.
    const int ticks = runs ? 3 : (GetParam().atOnce ? 1 : 2);
    // A survivor ticks once before the act and twice after it, 3 in all. One stopped at once keeps
    // its 1, and one that ends through Destroy gets one more frame, 2.
    EXPECT_EQ(s.tracks[i]->ticks, ticks) << "sequence " << i;
  }
  // Destroying the object or its parent empties goRef, and then neither pointer may be used.
  if (s.goRef) {
    // Switching back on does not bring a stopped sequence back.
    s.parent->SetActive(true);
    s.go->SetActive(true);
    t->RunFrame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(handles[i].Running(), GetParam().runs[i]) << "sequence " << i;
  }
}

// Switching off the object or its parent stops its sequences, while disabling a component does
// not. Stop calls and the destruction of a component reach that component's own sequences, so
// `other`, on `b`, goes on.
INSTANTIATE_TEST_SUITE_P(
    Cases, StopTest,
    ::testing::Values(
        StopCase{"DeactivatingTheObject", [](Tickers& s) { s.go->SetActive(false); }, true, {false, false, false}},
        StopCase{"DeactivatingItsParent", [](Tickers& s) { s.parent->SetActive(false); }, true, {false, false, false}},
        StopCase{"DisablingTheComponentDoesNot", [](Tickers& s) { s.a->enabled(false); }, true, {true, true, true}},
        StopCase{"DestroyingTheObject", [](Tickers& s) { engine::Destroy(s.go); }, false, {false, false, false}},
        StopCase{"DestroyingTheParent", [](Tickers& s) { engine::Destroy(s.parent); }, false, {false, false, false}},
        StopCase{"DestroyingTheComponent", [](Tickers& s) { engine::Destroy(s.a); }, false, {false, false, true}},
        StopCase{"StopSequence", [](Tickers& s) { s.a->StopSequence(s.second); }, true, {true, false, true}},
        StopCase{"StopSequenceTwiceAndOnAnEndedHandle",
                 [](Tickers& s) {
                   s.a->StopSequence(s.first);
                   // By now the handle has ended, and the next call passes one that was never
                   // started; neither may disturb `second`.
                   s.a->StopSequence(s.first);
                   s.a->StopSequence(SequenceHandle{});
                 },
                 true,
                 {false, true, true}},
        StopCase{
            "StopAllSequencesOfOneComponent", [](Tickers& s) { s.a->StopAllSequences(); }, true, {false, false, true}}),
    CaseName());

enum class SelfEnd { StopSequence, StopAllSequences, Deactivate, Destroy, DestroyImmediate };

// `self` is a pointer because the handle does not exist until StartSequence returns. The body
// reads it after the first wait, by which time the test has stored it.
Sequence EndsItself(Host* host, SelfEnd how, SequenceHandle* self, TrackPtr track) {
  FrameGuard guard(track);
  co_await engine::NextFrame();
  GameObject* go = &host->gameObject();
  switch (how) {
    case SelfEnd::StopSequence: host->StopSequence(*self); break;
    case SelfEnd::StopAllSequences: host->StopAllSequences(); break;
    case SelfEnd::Deactivate: go->SetActive(false); break;
    case SelfEnd::Destroy: engine::Destroy(go); break;
    // `host` and `go` are gone after this, so the rest of the body may use only what its own frame
    // holds, such as `track`.
    case SelfEnd::DestroyImmediate: engine::DestroyImmediate(go); break;
  }
  ++track->ticks;  // the rest of the step still runs
  // The sequence has been ended by now, so this wait must not be resumed; if it were, ticks would
  // reach 2.
  co_await engine::NextFrame();
  ++track->ticks;
}

class SelfEndTest : public EngineTest, public ::testing::WithParamInterface<SelfEnd> {};

TEST_P(SelfEndTest, ASequenceCanEndItselfMidStep) {
  GameObject* go = GameObject::Create("Host");
  engine::Ref<GameObject> ref = go;
  auto* host = go->AddComponent<Host>();
  auto* sibling = go->AddComponent<Host>();
  auto siblingTrack = std::make_shared<Track>();
  sibling->StartSequence(Ticker(siblingTrack));
  SequenceHandle self;
  auto track = std::make_shared<Track>();
  self = host->StartSequence(EndsItself(host, GetParam(), &self, track));
  // The first frame runs the step that ends the sequence; the other two give it the chance to be
  // resumed wrongly.
  t->RunFrames(3);
  EXPECT_EQ(track->ticks, 1);
  EXPECT_FALSE(self.Running());
  EXPECT_FALSE(track->alive);
  const bool objectGoes = GetParam() == SelfEnd::Destroy || GetParam() == SelfEnd::DestroyImmediate;
  EXPECT_EQ(static_cast<bool>(ref), !objectGoes);
  // Stopping its own sequences leaves the sibling component's running.
  const bool siblingRuns = GetParam() == SelfEnd::StopSequence || GetParam() == SelfEnd::StopAllSequences;
  // Deactivating or destroying acts on the whole object, so the sibling's ticker has to stop in
  // those three cases.
  EXPECT_EQ(siblingTrack->alive, siblingRuns);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelfEndTest,
                         ::testing::Values(SelfEnd::StopSequence, SelfEnd::StopAllSequences, SelfEnd::Deactivate,
                                           SelfEnd::Destroy, SelfEnd::DestroyImmediate));

TEST_F(EngineTest, StartingOnAnInactiveObjectIsRefused) {
  GameObject* go = GameObject::Create("Shelf");
  auto* host = go->AddComponent<Host>();
  go->SetActive(false);
  engine::LogCapture log;
  auto track = std::make_shared<Track>();
  const SequenceHandle h = host->StartSequence(Ticker(track));
  EXPECT_FALSE(h.Valid());
  EXPECT_FALSE(track->alive) << "the refused sequence never ran";
  EXPECT_THAT(log.Lines(engine::LogLevel::Warning),
              ElementsAre("a sequence cannot start on the inactive object \"Shelf\""));
  // A refused start must not leave a slot occupied.
  EXPECT_EQ(t->sequences().LiveCount(), 0u);
}

TEST_F(EngineTest, EndedSlotsAreReusedWithoutConfusingOldHandles) {
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  const SequenceHandle old = host->StartSequence(WaitOnce(engine::NextFrame()));
  // The wait ends in the first of these frames, so its slot is free before the next start.
  t->RunFrames(2);
  EXPECT_FALSE(old.Running());
  auto track = std::make_shared<Track>();
  const SequenceHandle fresh = host->StartSequence(Ticker(track));
  host->StopSequence(old);  // must not touch the sequence now in its slot
  t->RunFrame();
  // If a handle were matched by its slot alone, stopping `old` would have ended this sequence with
  // 0 ticks.
  EXPECT_TRUE(fresh.Running());
  EXPECT_EQ(track->ticks, 1);
  EXPECT_EQ(t->sequences().LiveCount(), 1u);
}

}  // namespace
}  // namespace platform_test
