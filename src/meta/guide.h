// The tutorial: a new player is walked through the story of "Cfg/guide_cfg", chain 1. GuideCanvas
// runs the story, GuidePanel shows one step (a line of text, the speaking character, a sound, or a
// spotlight on a button) and GuideMask draws the spotlight through the overlay's material
// ("_MaskType", "_Origin"; the front-end draws the hole).
//
// Talk and sound steps move on with a tap on the panel; a pointing step moves on only through the
// button it points at. A pointing step whose button is not there says so in the log and lets a tap
// on the panel move on after a few seconds. While the pointed-at button is covered by another
// screen (a fight, a pop-up) the guide steps aside and lets every press through; it comes back
// when the button can be pressed again. The player record's new-player flag is cleared when the
// story ends, so a player who quits half-way starts it again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "meta/guide_cfg.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/transform.h"

namespace engine {
class Canvas;
class Image;
class Material;
}  // namespace engine
class BaseText;
class EventPenetrate;
class GuidePanel;

class GuideCanvas final : public engine::Component {
 public:
  static void Describe(engine::FieldList<GuideCanvas>& f);
  std::string_view TypeName() const override { return "GuideCanvas"; }

  static constexpr const char* path = "Cfg/guide_cfg";
  std::unique_ptr<GuideCfg> guideCfg;
  GuideCfg::StoryLine datas;  // chain 1
  engine::Ref<GuidePanel> StartGuidePanel;
  int32_t nowStoryId = 0;

  // On to the next step, or, past the last one, the end: the panel goes and the record's
  // new-player flag is cleared.
  void NextStory();
  bool Ended() const { return ended_; }

  // How far the running game's tutorial got: "done" once the record says so, else the step shown
  // ("0" before the first).
  static std::string Progress();

 protected:
  void Start() override;

 private:
  bool ended_ = false;
};

class GuidePanel final : public engine::Component {
 public:
  static void Describe(engine::FieldList<GuidePanel>& f);
  std::string_view TypeName() const override { return "GuidePanel"; }

  engine::Ref<engine::GameObject> characterParent;
  engine::Ref<engine::GameObject> characterKing;
  engine::Ref<BaseText> TalkContent;
  engine::Ref<GuideCanvas> guideCanvas;
  // The box with the text line; it moves to the half of the screen away from a pointed-at button.
  engine::Ref<engine::Transform> talkBox;
  // "Tap to go on", shown while a tap on the panel moves the story on.
  engine::Ref<engine::GameObject> continueHint;

  // How long a pointing step whose button is missing holds the panel before a tap moves on.
  static constexpr double kMissingTargetWait = 3.0;

  void Parsing(const GuideData& guide);
  void ParsingType(const std::vector<std::string>& typeString);
  void SpeakCheater(const std::string& name, const std::string& pattern);
  void AudioParsing(const std::string& name, const std::string& pattern);
  void GuideParsing(const std::string& goType, const std::string& goName);
  void GuideUI(const std::string& goName);
  void SingleCharacter(const std::string& name);

  // The pointed-at button of the step shown, if it points at one.
  engine::GameObject* PointedAt() const { return pointed_.Get(); }
  // True while a tap on the panel moves the story on.
  bool TapMovesOn() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::GameObject> pointed_;
  bool pointing_ = false;  // the step shown points at a button (found or not)
  engine::SequenceHandle wait_;
  void SetTapMovesOn(bool value);
  void OnPanelTap();
  void WaitThenTap();
  void PointAt(engine::GameObject& found);
  void PlaceTalkBox();
};

class GuideMask final : public engine::Component {
 public:
  static void Describe(engine::FieldList<GuideMask>& f);
  std::string_view TypeName() const override { return "GuideMask"; }

  // The last mask made (absent once it is gone).
  static GuideMask* Instance();

  engine::Ref<engine::Image> _rawImage;
  engine::Ref<engine::RectTransform> _rectTrans;
  std::shared_ptr<engine::Material> _materia;
  engine::Ref<engine::Canvas> _canvas;
  engine::Ref<EventPenetrate> ev;
  engine::Ref<engine::GameObject> guide;
  bool ShowTween = false;
  float CurRadNum = 0;
  std::function<void()> Tweencallback;
  bool callback = false;
  engine::Ref<GuideCanvas> guideCanvas;

  // A circle over `target`, its radius `offset` wider than the target's (nothing without a target).
  void CreateCircleMaskoffset(engine::GameObject* target, float offset, std::function<void()> callback);
  void CreateCircleMask(glm::vec3 pos, float rad, engine::GameObject* target);
  // As above with the centre moved by (x, y) canvas units.
  void CreateCircleMaskPos(engine::GameObject* target, float offset, float x, float y, std::function<void()> callback);
  void CreateRectangleMask(engine::GameObject* target, std::function<void()> callback);
  void CreateRectangleMaskRect(glm::vec3 pos1, glm::vec3 pos2, engine::GameObject* target);
  // The whole overlay as one button: opaque black or clear, its clicks replaced by `Clickcallback`.
  void CreateMaskClick(std::function<void()> Clickcallback, const std::function<void()>& callback, bool black);
  // An overlay without a hole that catches every press.
  void ClearHole();

  void ShowGuideMask(const std::function<void()>& callback);
  float GetTargetRad(const engine::RectTransform& rect);
  glm::vec2 GetTargetCenter(const engine::RectTransform& rect);
  glm::vec2 WorldToCanvasPos(glm::vec3 world);
  void SetTargetNil();
  void CloseGuideMask();

  // The hole in the overlay's material: "_MaskType" and "_Origin" (zero without a material).
  float MaskType() const;
  glm::vec4 Origin() const;
  // The guide is out of the way: its pointed-at button is covered by another screen.
  bool SteppedAside() const { return steppedAside_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Follow { None, Circle, Rectangle };
  Follow follow_ = Follow::None;
  float followOffset_ = 0;
  glm::vec2 followShift_{0.0f};
  bool steppedAside_ = false;
  engine::Canvas* OwnCanvas();
  void FollowTarget();
  void StepAside(bool value);
};
