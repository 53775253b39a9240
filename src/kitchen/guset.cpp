/*
 * Runs the show at one guest place: a figure walks in, idles, eats, pulls a face and walks out,
 * while a card shows its dish. `Guset` builds this as a chain of callbacks handed to
 * `GusetAnim::PlayAnim`, which keeps just the latest in `action`. Clips go on when the player's
 * Complete event reaches OnOut; a walk-in from the left goes on after a timed wait, and the other
 * walks run their callback at once. `ready_` is set by the walk-in's callback and cleared by the
 * next meal or walk-in.
 */
#include "kitchen/guset.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "ui/base_text.h"
#include "ui/float_text_manager.h"
#include "ui/img_manager.h"
#include "util/delay_action.h"

namespace {

// Values outside the table come back as their number: with six names, 5 gives the last name, while
// 6 gives "6" and -1 gives "-1". The tables below are indexed by enum value, so their order must
// follow the enums in the header.
template <std::size_t N>
std::string NameIn(int32_t v, const std::array<const char*, N>& names) {
  if (v >= 0 && static_cast<std::size_t>(v) < N) return names[static_cast<std::size_t>(v)];
  return std::to_string(v);
}

}  // namespace

std::string EnumName(FamilyType v) {
  static constexpr std::array<const char*, 6> kNames{"None", "Wife", "Son", "Daughter", "Grandson", "Granddaughter"};
  return NameIn(static_cast<int32_t>(v), kNames);
}

std::string EnumName(GusetAnim::GusetAnimType v) {
  static constexpr std::array<const char*, 6> kNames{"Join", "Wait", "Eat", "Exit", "GoodFood", "BadFood"};
  return NameIn(static_cast<int32_t>(v), kNames);
}

std::string EnumName(Guset::GusetType v) {
  static constexpr std::array<const char*, 2> kNames{"Left", "Right"};
  return NameIn(static_cast<int32_t>(v), kNames);
}

// ---- GusetAnim --------------------------------------------------------------------------------

void GusetAnim::Describe(engine::FieldList<GusetAnim>& f) {
  f.Field("Wife", &GusetAnim::Wife)
      .Field("Son", &GusetAnim::Son)
      .Field("wifeSke", &GusetAnim::wifeSke)
      .Field("sonSke", &GusetAnim::sonSke)
      .Field("Moveum", &GusetAnim::Moveum)
      .Field("MoveTime", &GusetAnim::MoveTime);
}

// Daughter and Grandson are stored as Wife and Granddaughter as Son, so `ThisFamliyType` holds the
// figure shown, not the member asked for. After a change the closing PlayAnim replaces `action`
// with null and advances `move_`, so a caller must pass its own callback after this, not before.
void GusetAnim::ShiftFamliy(FamilyType type) {
  if (type == ThisFamliyType) return;
  auto show = [this](bool wife) {
    if (engine::GameObject* w = Wife.Get()) w->SetActive(wife);
    if (engine::GameObject* s = Son.Get()) s->SetActive(!wife);
  };
  switch (type) {
    case FamilyType::Wife:
      ThisFamliyType = FamilyType::Wife;
      show(true);
      break;
    case FamilyType::Son:
      ThisFamliyType = FamilyType::Son;
      show(false);
      break;
    case FamilyType::Daughter:
      engine::Log::Warning("女儿动画未做");
      ThisFamliyType = FamilyType::Wife;
      show(true);
      break;
    case FamilyType::Grandson:
      engine::Log::Warning("孙子动画未做");
      ThisFamliyType = FamilyType::Wife;
      show(true);
      break;
    case FamilyType::Granddaughter:
      // No figure of her own yet: the child's figure stands in.
      engine::Log::Warning("孙女动画未做");
      ThisFamliyType = FamilyType::Son;
      show(false);
      break;
    default: ThisFamliyType = type; break;
  }
  PlayAnim(GusetAnimType::Wait, nullptr, true);
}

engine::SkeletonAnimation* GusetAnim::GetNowSkeleton() const {
  if (ThisFamliyType == FamilyType::Son) return sonSke.Get();
  if (ThisFamliyType == FamilyType::Wife) return wifeSke.Get();
  return nullptr;
}

engine::GameObject* GusetAnim::GetNowFigure() const {
  engine::SkeletonAnimation* player = GetNowSkeleton();
  return player != nullptr ? &player->gameObject() : nullptr;
}

engine::Callback<const engine::TrackEntry&> GusetAnim::Listener() {
  return engine::Callback<const engine::TrackEntry&>::Bind(this, &GusetAnim::OnOut);
}

void GusetAnim::Listen(engine::SkeletonAnimation* player) {
  if (player == nullptr) return;
  if (listening_.Get() == player) return;
  if (engine::SkeletonAnimation* old = listening_.Get()) old->Complete.Remove(Listener());
  player->Complete.Add(Listener());
  listening_ = player;
}

void GusetAnim::OnOut(const engine::TrackEntry&) {
  // The listener goes before the callback runs: the callback may start the next clip, whose Listen
  // must find `listening_` empty to register again. `action` is copied because that same PlayAnim
  // assigns to it while the old function is still running.
  if (engine::SkeletonAnimation* player = listening_.Get()) player->Complete.Remove(Listener());
  listening_.Reset();
  const std::function<void()> pending = action;
  if (pending) pending();
}

void GusetAnim::Place(engine::GameObject& figure, float x) {
  engine::Transform& t = figure.transform();
  // A walk still in progress would keep overwriting x, so it is stopped before the jump.
  engine::DOKill(t);
  glm::vec3 p = t.localPosition();
  p.x = x;
  t.localPosition(p);
}

// Place must have run first, since the current x decides the easing: from -400 to 0, 0 < 400
// counts as arriving; from 0 to 400, 400 < 0 fails and counts as leaving.
void GusetAnim::WalkTo(engine::GameObject& figure, float x) {
  // Arriving slows down, leaving speeds up.
  const bool arriving = std::abs(x) < std::abs(figure.transform().localPosition().x);
  engine::DOLocalMoveX(figure.transform(), x, MoveTime)
      .SetEase(arriving ? engine::Ease::OutQuad : engine::Ease::InQuad);
}

engine::Sequence GusetAnim::JoinFromLeft(int move, float seconds) {
  co_await engine::Seconds(seconds);
  // A newer PlayAnim has advanced `move_`, so `action` now belongs to that movement and must not
  // run from here.
  if (move != move_) co_return;
  const std::function<void()> pending = action;
  if (pending) pending();
}

// Starts one movement and makes `next` its continuation, dropping whichever was pending. `left`
// matters only to Join and Exit. The ShiftFamliy call compares the type with itself and returns at
// once, which also ends the mutual call between the two methods.
void GusetAnim::PlayAnim(GusetAnimType type, std::function<void()> next, bool left) {
  ShiftFamliy(ThisFamliyType);
  engine::Log::Warning(EnumName(ThisFamliyType) + ":" + EnumName(type) + "动画");
  action = std::move(next);
  const int move = ++move_;
  engine::SkeletonAnimation* figure = GetNowSkeleton();
  if (figure == nullptr) return;
  engine::GameObject& body = figure->gameObject();
  switch (type) {
    case GusetAnimType::Join: {
      Place(body, left ? -Moveum : Moveum);
      WalkTo(body, 0.0f);
      if (left) {
        // Cut to whole milliseconds: 1.5 s becomes 1500 and waits 1.5 s, as long as the walk.
        const float ms = std::trunc(MoveTime * 1000.0f);
        StartSequence(JoinFromLeft(move, ms / 1000.0f));
      } else if (action) {
        // From the right the callback runs as the walk begins. If it plays Wait, the idle clip
        // runs during the walk, because Wait leaves the position tween alone.
        const std::function<void()> pending = action;
        pending();
      }
      break;
    }
    case GusetAnimType::Wait:
      // The idle clip loops, but OnOut unregisters at its first completion, so a callback given to
      // Wait runs once, not on every loop.
      figure->SetAnimation(0, "idle", true);
      Listen(figure);
      break;
    case GusetAnimType::Eat:
      figure->SetAnimation(0, "jiacai", false);
      Listen(figure);
      break;
    case GusetAnimType::Exit: {
      Place(body, 0.0f);
      WalkTo(body, left ? -Moveum : Moveum);
      if (action) {
        const std::function<void()> pending = action;
        pending();
      }
      break;
    }
    case GusetAnimType::GoodFood:
      if (ThisFamliyType == FamilyType::Wife && wifeSke) wifeSke->SetAnimation(0, "jinshibiaoxian", false);
      if (ThisFamliyType == FamilyType::Son && sonSke) sonSke->SetAnimation(0, "biaoqiangbiaoxian", false);
      Listen(figure);
      break;
    case GusetAnimType::BadFood:
      figure->SetAnimation(0, std::string(kBadFoodClip), false);
      Listen(figure);
      break;
  }
}

// ---- EnumItem ---------------------------------------------------------------------------------

void EnumItem::Init() {
  gameObject().Walk([this](engine::GameObject& go) {
    const std::string& name = go.name();
    if (name == "EnumText") {
      BaseText* text = go.GetComponent<BaseText>();
      if (text == nullptr) text = go.AddComponent<BaseText>();
      enumText = text;
    } else if (name == "EnumImg") {
      enumImg = go.GetComponent<engine::Image>();
    } else if (name == "FoodItem1") {
      foodItem1 = go.GetComponent<engine::Image>();
    } else if (name == "FoodItem2") {
      foodItem2 = go.GetComponent<engine::Image>();
    } else if (name == "FoodItem3") {
      foodItem3 = go.GetComponent<engine::Image>();
    }
    return true;
  });
}

void EnumItem::SetEnumUI(const FoodEnumData& foodData) {
  if (BaseText* text = enumText.Get()) text->SetText(foodData.EnumName);
  ImgManager* img = ImgManager::Shared();
  if (engine::Image* picture = enumImg.Get(); picture != nullptr && img != nullptr) {
    picture->sprite(img->GetEnumSprite(foodData.EnumID));
    picture->SetNativeSize();
  }
  const std::array<engine::Image*, 3> slots{foodItem1.Get(), foodItem2.Get(), foodItem3.Get()};
  // Every slot is hidden first, or a two-ingredient dish would keep the third ingredient of the
  // dish shown before.
  for (engine::Image* slot : slots)
    if (slot != nullptr) slot->gameObject().SetActive(false);
  // The card has room for three ingredients.
  for (std::size_t i = 0; i < foodData.NeedFoodData.size() && i < slots.size(); ++i) {
    engine::Image* slot = slots[i];
    if (slot == nullptr) continue;
    const NeedFood& need = foodData.NeedFoodData[i];
    slot->gameObject().SetActive(true);
    if (img != nullptr) slot->sprite(img->GetFoodSprite(need.foodData.FoodID));
    if (BaseText* count = slot->GetComponentInChildren<BaseText>(true))
      // fmt, not string operator+: GCC 12 at -O3 reports a false overlap (-Wrestrict) in the latter.
      count->SetText(fmt::format("{}{}", FoodItemTitle, need.NeedNum));
  }
}

// ---- Guset ------------------------------------------------------------------------------------

void Guset::Describe(engine::FieldList<Guset>& f) { f.Field("gusetType", &Guset::gusetType); }

FamilyType Guset::thisFamilyType() const { return anim ? anim->ThisFamliyType : FamilyType::None; }

void Guset::Init() {
  enumItem = GetComponentInChildren<EnumItem>(true);
  anim = GetComponentInChildren<GusetAnim>(true);
  if (EnumItem* card = enumItem.Get()) {
    card->Init();
    enumAnit = card->GetComponentInChildren<engine::Animator>(true);
  }
}

void Guset::PlayAnim(GusetAnim::GusetAnimType type, std::function<void()> value) {
  if (GusetAnim* figure = anim.Get()) figure->PlayAnim(type, std::move(value), Left());
}

void Guset::PlayJoin(FamilyType type) {
  GusetAnim* figure = anim.Get();
  if (figure == nullptr) return;
  ready_ = false;
  // Must come before the Join: a change of member plays Wait with a null callback, which would
  // wipe out the one passed below.
  figure->ShiftFamliy(type);
  engine::Log::Warning("Now FamilyType:" + EnumName(type));
  engine::Ref<Guset> self(this);
  figure->PlayAnim(
      GusetAnim::GusetAnimType::Join,
      [self] {
        if (!self || !self->anim) return;
        self->anim->PlayAnim(GusetAnim::GusetAnimType::Wait, nullptr, true);
        // Set before `onReady`, whose handler may look for a ready guest and start the meal at
        // once; setting it afterwards would mark an eating guest as ready.
        self->ready_ = true;
        const std::function<void()> ready = self->onReady;
        if (ready) ready();
      },
      Left());
}

// Chains the eat clip, a face for Good or Bad, and the exit; any other result goes straight to the
// exit. Each lambda holds a `Ref` and checks it, as the place may be gone when a clip ends.
void Guset::PlayEatAnim(EatType eat, std::function<void()> value) {
  GusetAnim* figure = anim.Get();
  if (figure == nullptr) return;
  ready_ = false;
  engine::Log::Error(EnumName(eat));
  engine::Ref<Guset> self(this);
  figure->PlayAnim(
      GusetAnim::GusetAnimType::Eat,
      [self, eat, value] {
        if (!self || !self->anim) return;
        engine::Log::Error(EnumName(eat));
        if (eat == EatType::Good || eat == EatType::Bad) {
          self->anim->PlayAnim(
              eat == EatType::Good ? GusetAnim::GusetAnimType::GoodFood : GusetAnim::GusetAnimType::BadFood,
              [self, value] {
                if (self) self->FamilyExit(value);
              },
              true);
        } else {
          self->FamilyExit(value);
        }
      },
      true);
}

// Exit runs its callback as the walk starts, so the card's effect and the walk begin together;
// `value` goes to that effect, not to the walk.
void Guset::FamilyExit(std::function<void()> value) {
  GusetAnim* figure = anim.Get();
  if (figure == nullptr) return;
  engine::Ref<Guset> self(this);
  figure->PlayAnim(
      GusetAnim::GusetAnimType::Exit,
      [self, value] {
        if (!self) return;
        const std::string state = self->gusetType == GusetType::Right ? "Join-2" : "Join-1";
        NumberEffectUtility::PlayEffect(self->enumAnit.Get(), state, value);
      },
      Left());
}

void Guset::SetEnum(const FoodEnumData& enumData) {
  if (EnumItem* card = enumItem.Get()) card->SetEnumUI(enumData);
  NumberEffectUtility::PlayEffect(enumAnit.Get(), Left() ? "Join" : "Join2", nullptr);
}
