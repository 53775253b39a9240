/*
 * Runs a scripted tutorial as a loop. NextStory looks up the next numbered step and hands it to
 * Parsing, which resets the overlay and turns the step's type into a character, a sound or a
 * pointed-at button; a tap on the panel or a press of that button then calls NextStory again. The
 * panel finds the mask through one shared reference that the mask sets in Awake, so it has to
 * allow for there being none. The mask keeps its hole in a material and updates it every frame,
 * first closing the circle, then following the button.
 */
#include "meta/guide.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "core/game_services.h"
#include "core/player_manager.h"
#include "meta/event_penetrate.h"
#include "platform/event_system.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"
#include "ui/base_button.h"
#include "ui/base_text.h"
#include "util/extension.h"

using engine::Log;

namespace {

// Where the spotlight starts, beyond the target's radius, and how close it closes in.
constexpr float kStartWider = 1000.0f;
// Closing ends once the radius is no more than this above the wanted one: a circle of radius 80
// starts at 1080 and counts as settled at 105.
constexpr float kSettleWithin = 25.0f;
constexpr float kClosePerSecond = 15.0f;
constexpr float kSoftEdge = 20.0f;
// The text box sits this far above or below the middle, away from a pointed-at button.
constexpr float kTalkBoxOffset = 330.0f;

// Empty parts are kept, so "a::" gives "a", "" and "", and an empty string gives one empty part.
// The parts can therefore be counted by the colons.
std::vector<std::string> SplitType(const std::string& type) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = type.find(':', from);
    parts.push_back(type.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return parts;
}

// A ray may land on a child of the button, such as its label, so the search climbs from the hit
// object towards the root. No hit gives false.
bool IsWithin(const engine::GameObject* hit, const engine::GameObject& root) {
  for (const engine::GameObject* at = hit; at != nullptr; at = at->parent())
    if (at == &root) return true;
  return false;
}

engine::Ref<GuideMask>& LastMask() {
  static engine::Ref<GuideMask> mask;
  return mask;
}

}  // namespace

// ---- GuideCanvas ----------------------------------------------------------------------------

void GuideCanvas::Describe(engine::FieldList<GuideCanvas>& f) {
  f.Field("StartGuidePanel", &GuideCanvas::StartGuidePanel);
}

void GuideCanvas::Start() {
  PlayerManager* player = Player();
  if (player == nullptr || !player->IsNewPlayer()) {
    engine::Destroy(&gameObject());
    return;
  }
  guideCfg = std::make_unique<GuideCfg>(path);
  // Without chain 1 there is nothing to show: the story counts as ended at once.
  if (const GuideCfg::StoryLine* line = guideCfg->GetStoryLine(1)) datas = *line;
  if (!StartGuidePanel) StartGuidePanel = GetComponentInChildren<GuidePanel>(true);
  // nowStoryId is still 0 here, so this call asks for step 1.
  NextStory();
}

// Steps are found by exact number, so a gap ends the story: with steps 1, 2 and 4, the third call
// finds no 3 and finishes. The number goes up before Parsing runs because PointAt reads it as the
// number of the step being shown.
void GuideCanvas::NextStory() {
  ++nowStoryId;
  if (const auto it = datas.find(nowStoryId); it != datas.end()) {
    Log::Info("下一条剧情:" + std::to_string(nowStoryId));
    if (StartGuidePanel) StartGuidePanel->Parsing(it->second);
    return;
  }
  Log::Info("剧情结束");
  if (StartGuidePanel && !StartGuidePanel->gameObject().IsDestroying()) engine::Destroy(&StartGuidePanel->gameObject());
  // A further call past the end comes through here again; ended_ keeps the record from being
  // written a second time.
  if (!ended_) {
    ended_ = true;
    if (PlayerManager* player = Player()) player->IsNotNewPlayer();
  }
}

std::string GuideCanvas::Progress() {
  PlayerManager* player = Player();
  if (player == nullptr) return "0";
  // The record is asked before the canvas, because Start destroys the canvas of a player who is
  // not new and its step number goes with it.
  if (player->isNewPlayer.Data() == 0) return "done";
  const auto* canvas = engine::GameObject::FindObjectOfType<GuideCanvas>(true);
  return std::to_string(canvas != nullptr ? canvas->nowStoryId : 0);
}

// ---- GuidePanel -----------------------------------------------------------------------------

void GuidePanel::Describe(engine::FieldList<GuidePanel>& f) {
  f.Field("characterParent", &GuidePanel::characterParent)
      .Field("characterKing", &GuidePanel::characterKing)
      .Field("TalkContent", &GuidePanel::TalkContent)
      .Field("guideCanvas", &GuidePanel::guideCanvas)
      .Field("talkBox", &GuidePanel::talkBox)
      .Field("continueHint", &GuidePanel::continueHint);
}

void GuidePanel::Awake() {
  // A canvas already set through the field is kept; the search among the parents is only the
  // fallback.
  if (!guideCanvas) guideCanvas = GetComponentInParent<GuideCanvas>();
  if (auto* own = GetComponent<BaseButton>()) own->OnClickAdd(engine::Callback<>::Bind(this, &GuidePanel::OnPanelTap));
}

// The button's own interactable flag is the state; no copy is kept. Without a button on the panel
// the answer is false.
bool GuidePanel::TapMovesOn() const {
  const auto* own = GetComponent<engine::Button>();
  return own != nullptr && own->interactable();
}

void GuidePanel::SetTapMovesOn(bool value) {
  auto* own = GetComponent<engine::Button>();
  if (own == nullptr) {
    Log::Error("GuidePanel NOT Is button");
  } else {
    own->interactable(value);
  }
  if (continueHint) continueHint->SetActive(value);
}

void GuidePanel::OnPanelTap() {
  if (TapMovesOn() && guideCanvas) guideCanvas->NextStory();
}

// The reset has to come before the type is acted on, since GuideUI turns the tap off and may set
// pointed_ at once. A search left running from the previous step could still point at its button
// or turn the tap on during this one.
void GuidePanel::Parsing(const GuideData& guide) {
  // Each step starts from a plain overlay: the last step's spotlight and waits are gone.
  if (wait_.Running()) StopSequence(wait_);
  wait_ = {};
  pointed_ = nullptr;
  pointing_ = false;
  if (GuideMask* mask = GuideMask::Instance()) mask->ClearHole();
  SetTapMovesOn(true);
  const std::vector<std::string> parts = SplitType(guide.type);
  // A type such as "对话:国王" has only two parts and does nothing but log. The tap was turned on
  // above, so the text still shows and the player can go on.
  if (parts.size() < 3) {
    Log::Error("GuidePanel: step " + std::to_string(guide.subId) + " type \"" + guide.type + "\" needs three parts");
  } else {
    ParsingType(parts);
  }
  if (TalkContent) TalkContent->SetText(guide.content);
  // Placed after the type is handled, so that pointed_ belongs to this step. A button found later
  // places the box again from PointAt.
  PlaceTalkBox();
}

// The method is public and indexes up to 2, so it checks the size itself and does not rely on
// Parsing.
void GuidePanel::ParsingType(const std::vector<std::string>& typeString) {
  if (typeString.size() < 3) return;
  const std::string& kind = typeString[0];
  if (kind == "对话") {
    SpeakCheater(typeString[1], typeString[2]);
  } else if (kind == "音乐") {
    AudioParsing(typeString[1], typeString[2]);
  } else if (kind == "指引") {
    GuideParsing(typeString[1], typeString[2]);
  } else {
    Log::Error("No Switch Type ：" + kind);
  }
}

// "Talk" is accepted and leaves the characters as they are; only the text line changes.
void GuidePanel::SpeakCheater(const std::string& name, const std::string& pattern) {
  if (pattern == "Single") {
    SingleCharacter(name);
  } else if (pattern != "Talk") {
    Log::Error("No SpeakCheater Switch Type ：" + pattern);
  }
}

void GuidePanel::AudioParsing(const std::string& name, const std::string& pattern) {
  if (pattern == "BGM") {
    Marrowfield::AudioManager::Instance()->PlayBgm(name);
  } else if (pattern == "Once") {
    Marrowfield::AudioManager::Instance()->PlayAudio(name);
  } else {
    Log::Error("No Audio Switch Type ：" + pattern);
  }
}

// For a type other than "UI" nothing is pointed at, and the tap that Parsing turned on stays on.
void GuidePanel::GuideParsing(const std::string& goType, const std::string& goName) {
  if (goType == "UI") GuideUI(goName);
}

// An unknown name returns before anything is hidden, so the characters of the previous step stay
// as they were.
void GuidePanel::SingleCharacter(const std::string& name) {
  if (name != "国王") {
    Log::Error("No SingleCharacter Switch Type ：" + name);
    return;
  }
  if (characterParent) {
    std::vector<engine::Transform*> all;
    characterParent->Walk(
        [&](engine::GameObject& go) {
          all.push_back(&go.transform());
          return true;
        },
        true);
    Extension::SetChild(all, &characterParent->transform(),
                        [](engine::Transform& t) { t.gameObject().SetActive(false); });
  }
  // Shown last, after the hiding pass over characterParent's tree, which could otherwise switch
  // the king off again.
  if (characterKing) characterKing->SetActive(true);
}

// The step names the button without its suffix: "Shop" looks for "Shop_Button". The tap goes off
// before the search, so the panel cannot skip the step while the button is being looked for.
void GuidePanel::GuideUI(const std::string& goName) {
  pointing_ = true;
  SetTapMovesOn(false);
  const std::string name = goName + "_Button";
  if (engine::GameObject* found = engine::GameObject::Find(name)) {
    PointAt(*found);
    return;
  }
  // The button may come with the screen the last press opens, a frame or two later. Past a few
  // seconds it is missing: the error, and the panel's tap moves the story on.
  wait_ = StartSequence([](GuidePanel* self, std::string wanted) -> engine::Sequence {
    // The panel and the name come in as parameters, not captures: the coroutine frame keeps copies
    // of parameters, while captures would die with the temporary lambda. Unscaled time lets the
    // wait run out even when the game's time scale is 0.
    const double until = engine::Time::unscaledTime() + kMissingTargetWait;
    while (engine::Time::unscaledTime() < until) {
      // GuideUI has just looked in this frame, so the loop lets a frame pass before each search.
      co_await engine::NextFrame();
      if (engine::GameObject* found = engine::GameObject::Find(wanted)) {
        self->PointAt(*found);
        co_return;
      }
    }
    Log::Error("No Find GameObject ：" + wanted);
    self->SetTapMovesOn(true);
  }(this, name));
}

void GuidePanel::PointAt(engine::GameObject& found) {
  auto* button = found.GetComponent<BaseButton>();
  if (button == nullptr) {
    Log::Error("GuidePanel: " + found.name() + " has no BaseButton to follow");
    WaitThenTap();
    return;
  }
  // Only the press made while this step is shown moves the story on; the action stays on the
  // button, and a later press of it must not skip a step of its own.
  const int32_t step = guideCanvas ? guideCanvas->nowStoryId : 0;
  if (GuideCanvas* canvas = guideCanvas.Get()) {
    button->OnClickAdd(engine::Callback<>::Keyed(
        this,
        [canvas, step] {
          if (canvas->nowStoryId == step) canvas->NextStory();
        },
        canvas));
  }
  // Set before PlaceTalkBox, which reads it to choose the half of the screen.
  pointed_ = &found;
  if (GuideMask* mask = GuideMask::Instance()) mask->CreateCircleMaskoffset(&found, 0, {});
  PlaceTalkBox();
}

// Waits in real time before handing the tap back. While it waits, wait_ counts as running, which
// is one of the things that keeps Update from reporting the button again.
void GuidePanel::WaitThenTap() {
  if (wait_.Running()) StopSequence(wait_);
  wait_ = StartSequence([](GuidePanel* self) -> engine::Sequence {
    co_await engine::RealSeconds(kMissingTargetWait);
    self->SetTapMovesOn(true);
  }(this));
}

void GuidePanel::Update() {
  // A pointed-at button that went away (destroyed, hidden) leaves the player the panel's tap.
  if (pointing_ && pointed_.Bound() && (pointed_.Get() == nullptr || !pointed_->activeInHierarchy()) && !TapMovesOn() &&
      !wait_.Running()) {
    // The reference can be bound and yet give null once the button is destroyed; its name is gone
    // then, hence the stand-by text.
    const std::string name = pointed_.Get() != nullptr ? pointed_->name() : std::string("the pointed-at button");
    Log::Error("No Find GameObject ：" + name);
    pointed_ = nullptr;
    if (GuideMask* mask = GuideMask::Instance()) mask->ClearHole();
    WaitThenTap();
  }
}

// The box sits at -330 unless the button's centre lies below the middle: a centre at y -200 moves
// it to 330, one at y 150 leaves it at -330. Only y changes.
void GuidePanel::PlaceTalkBox() {
  if (!talkBox) return;
  float y = -kTalkBoxOffset;
  GuideMask* mask = GuideMask::Instance();
  if (pointed_ && mask != nullptr && mask->GetTargetCenter(pointed_->transform()).y < 0) y = kTalkBoxOffset;
  talkBox->anchoredPosition({talkBox->anchoredPosition().x, y});
}

// ---- GuideMask ------------------------------------------------------------------------------

void GuideMask::Describe(engine::FieldList<GuideMask>& f) { f.Field("guideCanvas", &GuideMask::guideCanvas); }

GuideMask* GuideMask::Instance() { return LastMask().Get(); }

void GuideMask::Awake() {
  LastMask() = this;
  if (!guideCanvas) guideCanvas = GetComponent<GuideCanvas>();
}

void GuideMask::OnDestroy() { CloseGuideMask(); }

engine::Canvas* GuideMask::OwnCanvas() {
  if (!_canvas) _canvas = GetComponent<engine::Canvas>();
  return _canvas.Get();
}

// The circle, rectangle, click and hole-less modes all pass through here. The overlay is looked up
// on the first call and kept until CloseGuideMask clears _rectTrans. The callback runs even when
// no overlay was found, so callers test each member before use.
void GuideMask::ShowGuideMask(const std::function<void()>& callbackFn) {
  ShowTween = false;
  if (!_rectTrans) {
    engine::GameObject* found = gameObject().FindDescendant("StartGuidePanel");
    // The end of the story destroys this panel; one already on its way out must not be taken up
    // again.
    if (found != nullptr && !found->IsDestroying()) {
      guide = found;
      _rectTrans = &found->transform();
      _rawImage = found->GetComponent<engine::Image>();
      if (_rawImage) {
        _rawImage->color({1, 1, 1, 1});
        // The hole is this overlay's own: a private copy of the shared material.
        if (_rawImage->material()) {
          _materia = _rawImage->material()->Instantiate();
          _rawImage->material(_materia);
        }
      }
      ev = found->GetComponent<EventPenetrate>();
    }
  }
  if (callbackFn) callbackFn();
}

// Goes from world to screen to the mask's own canvas, the space in which "_Origin" is written.
// Without a canvas the mask's own transform serves as the space.
glm::vec2 GuideMask::WorldToCanvasPos(glm::vec3 world) {
  engine::Canvas* canvas = OwnCanvas();
  const engine::RectTransform& space = canvas != nullptr ? canvas->transform() : transform();
  glm::vec2 local{0.0f};
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
      space, engine::RectTransformUtility::WorldToScreenPoint(world), local);
  return local;
}

// Corner 0 is the starting point, corner 3 gives the width and corner 1 the height. Corners at
// (100, 40), (300, 40) and (100, 100) give (200, 70), which is then converted to canvas units.
glm::vec2 GuideMask::GetTargetCenter(const engine::RectTransform& rect) {
  glm::vec3 c[4];
  engine::RectTransformUtility::GetWorldCorners(rect, c);
  const float x = c[0].x + (c[3].x - c[0].x) / 2;
  const float y = c[0].y + (c[1].y - c[0].y) / 2;
  return WorldToCanvasPos({x, y, 0});
}

// Half the diagonal, so that the circle takes in the corners as well: a 60 by 80 button gives 50.
// The corners are converted first, which makes the radius a length in canvas units.
float GuideMask::GetTargetRad(const engine::RectTransform& rect) {
  glm::vec3 c[4];
  engine::RectTransformUtility::GetWorldCorners(rect, c);
  return glm::length(WorldToCanvasPos(c[2]) - WorldToCanvasPos(c[0])) / 2;
}

void GuideMask::CreateCircleMaskoffset(engine::GameObject* target, float offset, std::function<void()> callbackFn) {
  CreateCircleMaskPos(target, offset, 0, 0, std::move(callbackFn));
}

void GuideMask::CreateCircleMaskPos(engine::GameObject* target, float offset, float x, float y,
                                    std::function<void()> callbackFn) {
  if (target == nullptr) return;
  // Brings the layout up to date first, so that the corners of a target that has just appeared are
  // its real ones.
  engine::Canvas::ForceUpdateCanvases();
  const glm::vec2 centre = GetTargetCenter(target->transform()) + glm::vec2(x, y);
  CreateCircleMask({centre, 0}, GetTargetRad(target->transform()) + offset, target);
  // The tween is already started at this point, but Tweencallback is read no earlier than the next
  // Update, so setting it now is in time.
  Tweencallback = std::move(callbackFn);
  follow_ = Follow::Circle;
  followOffset_ = offset;
  followShift_ = {x, y};
}

void GuideMask::CreateCircleMask(glm::vec3 pos, float rad, engine::GameObject* target) {
  ShowGuideMask([&] {
    StepAside(false);
    ShowTween = true;
    // The press-through target is set along with the hole, so that presses pass where the
    // spotlight shows.
    if (ev) ev->SetTargetImage(target);
    if (_rectTrans) _rectTrans->sizeDelta({0, 0});
    CurRadNum = rad;
    if (_materia) {
      _materia->SetFloat("_MaskType", 0);
      // For a circle, "_Origin" holds the centre, the current radius and the soft edge. A radius
      // of 50 starts at 1050, and Update brings it down towards CurRadNum.
      _materia->SetVector("_Origin", {pos.x, pos.y, rad + kStartWider, kSoftEdge});
    }
  });
}

void GuideMask::CreateRectangleMask(engine::GameObject* target, std::function<void()> callbackFn) {
  // Without a target both corners stay at zero, which makes a rectangle with no area.
  glm::vec3 pos1{0.0f}, pos2{0.0f};
  if (target != nullptr) {
    engine::Canvas::ForceUpdateCanvases();
    glm::vec3 c[4];
    engine::RectTransformUtility::GetWorldCorners(target->transform(), c);
    pos1 = glm::vec3(WorldToCanvasPos(c[0]), 0);
    pos2 = glm::vec3(WorldToCanvasPos(c[2]), 0);
  }
  CreateRectangleMaskRect(pos1, pos2, target);
  Tweencallback = std::move(callbackFn);
  // Has to come after CreateRectangleMaskRect, which sets follow_ back to None.
  follow_ = target != nullptr ? Follow::Rectangle : Follow::None;
}

void GuideMask::CreateRectangleMaskRect(glm::vec3 pos1, glm::vec3 pos2, engine::GameObject* target) {
  ShowGuideMask([&] {
    StepAside(false);
    follow_ = Follow::None;
    // A rectangle has no closing movement to wait for, so this flag has the next Update run
    // Tweencallback.
    callback = true;
    if (ev) ev->SetTargetImage(target);
    if (_rectTrans) _rectTrans->sizeDelta({0, 0});
    if (_materia) {
      _materia->SetFloat("_MaskType", 1);
      // For a rectangle, "_Origin" holds two opposite corners instead, x and y of the first and
      // then of the second.
      _materia->SetVector("_Origin", {pos1.x, pos1.y, pos2.x, pos2.y});
    }
  });
}

void GuideMask::CreateMaskClick(std::function<void()> Clickcallback, const std::function<void()>& callbackFn,
                                bool black) {
  ShowGuideMask({});
  if (_rawImage) _rawImage->color(black ? engine::Color{0, 0, 0, 1} : engine::Color{1, 1, 1, 0});
  if (guide) {
    if (auto* button = guide->GetComponent<BaseButton>()) {
      button->OnClickClear();
      auto fn = std::move(Clickcallback);
      button->OnClickAdd(engine::Callback<>::Keyed(
          this,
          [fn] {
            if (fn) fn();
          },
          this));
    }
  }
  // Runs right away, once the overlay is set up; the click has its own callback.
  if (callbackFn) callbackFn();
}

void GuideMask::ClearHole() {
  ShowGuideMask({});
  StepAside(false);
  // Comes after StepAside, which starts the closing again when it brings back a followed circle.
  ShowTween = false;
  callback = false;
  Tweencallback = {};
  follow_ = Follow::None;
  SetTargetNil();
  if (_materia) {
    // A rectangle whose corners are both zero has no area, so no hole is left.
    _materia->SetFloat("_MaskType", 1);
    _materia->SetVector("_Origin", {0, 0, 0, 0});
  }
}

void GuideMask::SetTargetNil() {
  if (ev) ev->SetTargetImage(nullptr);
}

void GuideMask::CloseGuideMask() {
  // A cleared guide makes a second call do nothing, and OnDestroy may well be that second call.
  if (!guide) return;
  _rawImage = nullptr;
  _rectTrans = nullptr;
  if (_materia) {
    _materia->SetFloat("_MaskType", 1);
    _materia->SetVector("_Origin", {0, 0, 0, 0});
  }
  // The panel may already be going, for instance when NextStory destroyed it at the end of the
  // story.
  if (!guide->IsDestroying()) engine::Destroy(guide.Get());
  guide = nullptr;
}

float GuideMask::MaskType() const { return _materia ? _materia->GetFloat("_MaskType") : 0.0f; }

glm::vec4 GuideMask::Origin() const { return _materia ? _materia->GetVector("_Origin") : glm::vec4(0.0f); }

void GuideMask::Update() {
  if (ShowTween && _materia) {
    glm::vec4 origin = _materia->GetVector("_Origin");
    if (origin.z > CurRadNum + kSettleWithin) {
      // Each frame covers a share of the remaining distance: at 0.02 seconds it is 30%, so 1080
      // drops to 780 for a target radius of 80. The cap at 1 keeps a long frame, say 0.1 seconds,
      // from overshooting the radius.
      origin.z += (CurRadNum - origin.z) * std::min(1.0f, kClosePerSecond * engine::Time::deltaTime());
      _materia->SetVector("_Origin", origin);
    } else {
      ShowTween = false;
      if (Tweencallback) Tweencallback();
    }
  }
  if (callback) {
    // Lowered so that the callback runs once for a rectangle and not every frame.
    callback = false;
    if (Tweencallback) Tweencallback();
  }
  FollowTarget();
}

void GuideMask::FollowTarget() {
  if (follow_ == Follow::None || !ev || !_materia) return;
  engine::GameObject* target = ev->target.Get();
  if (target == nullptr || !target->activeInHierarchy() || !target->transform().isRect()) return;
  // Covered by another screen (a fight, a pop-up): out of the way until it can be pressed.
  engine::Canvas::ForceUpdateCanvases();
  // The ray goes through the target's centre. The overlay does not block it, because its filter
  // lets rays inside the target's rectangle pass; that is why the filter's target and the followed
  // one are the same reference.
  const engine::RaycastResult top =
      engine::EventSystem::Raycast(engine::RectTransformUtility::CanvasCentre(target->transform()));
  const bool reachable = top.isValid() && IsWithin(top.gameObject.Get(), *target);
  StepAside(!reachable);
  if (!reachable) return;
  // The target may still be moving (a pop-up growing in): the hole goes with it.
  glm::vec4 origin = _materia->GetVector("_Origin");
  if (follow_ == Follow::Circle) {
    const glm::vec2 centre = GetTargetCenter(target->transform()) + followShift_;
    // The offset and shift asked for at the start are added again each frame, as the centre and
    // radius are measured afresh.
    CurRadNum = GetTargetRad(target->transform()) + followOffset_;
    origin.x = centre.x;
    origin.y = centre.y;
    // Not a plain assignment: a circle still closing at 600 around a radius of 80 would snap shut
    // at once. A target that grows past the current radius does widen the circle immediately.
    origin.z = std::max(origin.z, CurRadNum);
  } else {
    glm::vec3 c[4];
    engine::RectTransformUtility::GetWorldCorners(target->transform(), c);
    const glm::vec2 lo = WorldToCanvasPos(c[0]), hi = WorldToCanvasPos(c[2]);
    origin = {lo.x, lo.y, hi.x, hi.y};
  }
  _materia->SetVector("_Origin", origin);
}

void GuideMask::StepAside(bool value) {
  // FollowTarget calls this every frame; without this return the closing would start over each
  // time and never finish.
  if (value == steppedAside_) return;
  steppedAside_ = value;
  // Only the canvas component is switched off. The object stays active, so Update goes on running
  // and notices when the button can be reached again.
  if (engine::Canvas* canvas = OwnCanvas()) canvas->enabled(!value);
  // Back in view: the spotlight closes in again, as it did when the step began.
  if (!value && follow_ == Follow::Circle && _materia) {
    glm::vec4 origin = _materia->GetVector("_Origin");
    origin.z = CurRadNum + kStartWider;
    _materia->SetVector("_Origin", origin);
    ShowTween = true;
  }
}
