// Skeletal animation: a figure made of parts (named images under a parent part) whose placements
// are keyed over time in named clips, and the player component that runs one clip on track 0.
//
// Skeleton data is a resource (.json under assets/, loaded by path without extension):
//
//   { "parts": [
//       { "name": "body", "sprite": "Image/Cook/body", "position": [0, 0], "rotation": 0,
//         "scale": [1, 1], "color": [1, 1, 1, 1], "pivot": [0.5, 0.5] },
//       { "name": "arm", "parent": "body", "sprite": "Image/Cook/arm", "position": [30, 40] } ],
//     "clips": [
//       { "name": "qie_2", "duration": 0.4, "loop": false,
//         "parts": { "arm": { "rotation": [ { "time": 0, "value": 0 },
//                                            { "time": 0.2, "value": -60, "ease": "OutQuad" },
//                                            { "time": 0.4, "value": 0 } ],
//                             "position": [ { "time": 0, "value": [30, 40] } ],
//                             "scale":    [ ... [sx, sy] ... ],
//                             "color":    [ ... [r, g, b, a] ... ] } } } ] }
//
// Parts are listed parents first and drawn in list order. A part's placement is relative to its
// parent part: position in skeleton units, rotation in degrees (counter-clockwise), scale, colour
// with alpha (multiplied down the tree). A clip keys any of the four channels of any part; a key's
// "ease" says how the value travels to the next key (linear by default); a channel a clip does not
// key keeps the part's setup value. "duration" defaults to the last key's time; "loop" is the
// clip's usual loop flag, for tools (the player's own flag decides).
//
// The player evaluates the pose every frame (AfterUpdate phase, game time × timeScale) and keeps
// it for the renderer: `Pose()` has one entry per part, in the data's order.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/action.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/resource_field.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "platform/tween.h"

namespace engine {

template <typename T>
struct TimelineKey {
  float time = 0;
  T value{};
  Ease ease = Ease::Linear;  // towards the next key
};

// The keyed channels of one part in one clip; an empty channel is not keyed.
struct PartTimeline {
  std::vector<TimelineKey<glm::vec2>> position;
  std::vector<TimelineKey<float>> rotation;
  std::vector<TimelineKey<glm::vec2>> scale;
  std::vector<TimelineKey<glm::vec4>> color;
  bool empty() const { return position.empty() && rotation.empty() && scale.empty() && color.empty(); }
};

struct SkeletonPart {
  std::string name;
  std::string parentName;  // "" for a root part
  int parent = -1;         // index into the data's parts, always before this one
  std::string sprite;      // sprite resource path, drawn by the front-end ("" draws nothing)
  glm::vec2 pivot{0.5f};   // where the sprite hangs on the part's origin, as a fraction of its size
  // The setup pose.
  glm::vec2 position{0.0f};
  float rotation = 0;
  glm::vec2 scale{1.0f};
  glm::vec4 color{1.0f};
};

struct SkeletonClip {
  std::string name;
  float duration = 0;
  bool loop = false;
  std::vector<PartTimeline> parts;  // one per part of the data (empty timelines for unkeyed parts)
};

class SkeletonData final : public Resource {
 public:
  static constexpr std::string_view kKind = "skeleton";
  static const std::vector<std::string_view>& Extensions();
  static std::shared_ptr<SkeletonData> Parse(const std::string& path, std::string bytes, std::string& error);
  // Builds data from a parsed document; `error` names the entry and the problem on failure.
  static std::shared_ptr<SkeletonData> FromJson(const nlohmann::json& doc, std::string& error);

  std::vector<SkeletonPart> parts;
  std::vector<SkeletonClip> clips;

  const SkeletonClip* FindClip(std::string_view name) const;
  int FindPart(std::string_view name) const;  // -1 when missing
};

// A part's evaluated placement.
struct PartPose {
  // Relative to the parent part.
  glm::vec2 position{0.0f};
  float rotation = 0;  // degrees
  glm::vec2 scale{1.0f};
  glm::vec4 color{1.0f};
  // In skeleton space (parents applied): a 2D affine transform (column-major, last column the
  // translation) and the colour multiplied down the tree. The renderer puts the skeleton's own
  // transform on top.
  glm::mat3 world{1.0f};
  glm::vec4 worldColor{1.0f};
};

// What the player is doing on a track; also what its notifications report.
struct TrackEntry {
  int trackIndex = 0;
  std::string name;  // the clip's name
  const SkeletonClip* clip = nullptr;
  bool loop = false;
  float timeScale = 1;     // on top of the player's own
  double trackTime = 0;    // seconds played, not wrapped
  int completedLoops = 0;  // complete notifications raised so far
  // The time within the clip: wrapped for a looping clip, held at the end for a single play.
  float AnimationTime() const;
};

class SkeletonAnimation final : public Component {
 public:
  static void Describe(FieldList<SkeletonAnimation>& f);
  std::string_view TypeName() const override { return "SkeletonAnimation"; }

  // ---- fields ----
  std::shared_ptr<const SkeletonData> skeletonData;  // "skeletonData": a resource path
  std::string startingAnimation;                     // set on track 0 when (re)initialised
  bool startingLoop = true;
  float timeScale = 1;
  bool unscaledTime = false;  // count real frame time instead of game time
  // What the front-end draws the parts with ("_FillPhase" flashes them white); absent: plain.
  std::shared_ptr<Material> material;  // "material": a resource path

  // ---- notifications (the entry is a copy taken when the notification is raised) ----
  Action<const TrackEntry&> Start;     // a clip begins on a track
  Action<const TrackEntry&> Complete;  // the end of every loop of a looping clip; the end of a single play
  Action<const TrackEntry&> End;       // a clip stops being applied: replaced or cleared

  // ---- playing ----
  // Sets a clip on track 0 (the only track), replacing the current one (which raises End first).
  // An unknown clip, another track or missing data: an error line, nothing changes, absent.
  // The entry stays valid until the track changes again.
  TrackEntry* SetAnimation(int trackIndex, std::string_view clipName, bool loop);
  TrackEntry* GetCurrent(int trackIndex = 0);
  const TrackEntry* GetCurrent(int trackIndex = 0) const;
  void ClearTrack(int trackIndex = 0);  // raises End for the clip there
  void ClearTracks();
  // Rebuilds the figure from `skeletonData` (after changing it): the track is cleared without
  // notifications, the pose is the setup pose, and `startingAnimation` starts if set. With
  // `overwrite` false nothing happens once the player is initialised with the same data.
  void Initialize(bool overwrite);
  bool valid() const { return skeletonData != nullptr && initializedWith_ == skeletonData; }

  // "" when no clip plays.
  const std::string& CurrentClipName() const;
  // The time within the current clip (see TrackEntry::AnimationTime); 0 without one.
  float CurrentTime() const;

  // ---- for the renderer ----
  // Worked out when read: a figure nobody draws costs only its clock.
  const std::vector<PartPose>& Pose() const;
  const PartPose* FindPose(std::string_view partName) const;
  // The pose the current clip has at `clipTime` (the renderer's stepped idle loops), leaving the
  // player's own alone; without a clip, Pose().
  void PoseAt(float clipTime, std::vector<PartPose>& out) const;

  // Advances by `deltaTime` seconds (before the player's time scale) and raises the notifications
  // that fall due. The frame system calls it with the frame time; tests may call it directly.
  void Advance(float deltaTime);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::optional<TrackEntry> track_;
  mutable std::vector<PartPose> pose_;
  mutable bool poseStale_ = false;  // the clip time moved since the pose was worked out
  std::shared_ptr<const SkeletonData> initializedWith_;
  uint32_t changeCount_ = 0;  // bumped by every change of the track, to notice changes made by listeners

  void EvaluatePose() const;
  void EvaluateAt(float clipTime, std::vector<PartPose>& pose) const;
  void SetupPose();
};

}  // namespace engine
