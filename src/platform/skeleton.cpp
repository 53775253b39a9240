/*
 * Turns a JSON description of parts and clips into skeleton data, and plays those clips on a
 * component that gives every part a world transform and colour. Parsing keeps two rules that
 * playback relies on: a parent stands before its children, and a clip has one timeline slot per
 * part at the same index. Each frame the system hands enabled players a time step; a player moves
 * its track forward, marks the pose stale and raises Complete for the loops it finished. The pose
 * itself is worked out when somebody asks for it. Listeners may change the clip from inside an
 * event, so the track is copied before each event and a change counter shows whether it was
 * replaced.
 */
#include "platform/skeleton.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/engine_service.h"
#include "platform/internal/keyframes_json.h"
#include "platform/log.h"

namespace engine {

// ---- data ---------------------------------------------------------------------------------------

namespace {

// The overload picked by the type of `out` decides which JSON shape is accepted. On a mismatch
// `out` keeps its old value.
bool ReadVec(const nlohmann::json& j, glm::vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}
// Three numbers are a colour without alpha, which then becomes 1: [1, 0, 0] reads as (1, 0, 0, 1).
bool ReadVec(const nlohmann::json& j, glm::vec4& out) {
  if (!j.is_array() || (j.size() != 4 && j.size() != 3)) return false;
  for (const auto& v : j)
    if (!v.is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
  return true;
}
bool ReadVec(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return true;
}

// A missing field is fine and leaves the default in `out`. A field that is present must have the
// right shape, so an explicit null is an error here.
template <typename T>
bool ReadOptional(const nlohmann::json& obj, const char* field, T& out, std::string& error, const std::string& where) {
  const auto it = obj.find(field);
  if (it == obj.end()) return true;
  if (ReadVec(*it, out)) return true;
  error = fmt::format("{}: \"{}\" has the wrong shape", where, field);
  return false;
}

// Reads one channel's keys. `lastTime` is shared by all channels of a clip and only grows, so
// after the last channel it holds the latest key time of the whole clip. A missing channel leaves
// `out` empty, which Sample answers with the part's own value.
template <typename T>
bool ReadChannel(const nlohmann::json& obj, const char* channel, std::vector<TimelineKey<T>>& out, float& lastTime,
                 std::string& error, const std::string& where) {
  const auto it = obj.find(channel);
  if (it == obj.end()) return true;
  const std::string here = fmt::format("{}, {}", where, channel);
  if (!it->is_array()) {
    error = here + ": expected a list of keys";
    return false;
  }
  if (!keyframes::ReadKeys(
          *it, out, here, error, [](const nlohmann::json& j, T& value) { return ReadVec(j, value); },
          "needs \"time\" and \"value\"", "\"value\" has the wrong shape"))
    return false;
  if (!out.empty()) lastTime = std::max(lastTime, out.back().time);
  return true;
}

// The channel's value at `time`; the keys must be in time order for the binary search. Outside the
// keys the first or last value holds. Between two keys the earlier one's ease shapes the blend:
// with keys 10 at 1 s and 20 at 3 s, time 1.5 is a quarter of the way, so a linear ease gives
// 12.5. Angles blend as plain numbers, so 350 to 10 turns back through 180 rather than on through
// 360.
template <typename T>
T Sample(const std::vector<TimelineKey<T>>& keys, float time, T fallback) {
  if (keys.empty()) return fallback;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two early returns above guarantee a key after `time` and one at or before it, so both
  // `next` and `next - 1` exist.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const TimelineKey<T>& k) { return t < k.time; });
  const TimelineKey<T>& b = *next;
  const TimelineKey<T>& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float e = EaseValue(a.ease, (time - a.time) / span);
  return a.value + (b.value - a.value) * e;
}

// Scales, then rotates, then moves. The matrix is filled by columns: where the x axis goes, where
// the y axis goes, and the offset. With 90 degrees, scale (2, 1) and position (5, 0), the point
// (1, 0) lands on (5, 2).
glm::mat3 Placement(glm::vec2 position, float degrees, glm::vec2 scale) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r), s = std::sin(r);
  glm::mat3 m(1.0f);
  m[0] = {c * scale.x, s * scale.x, 0};
  m[1] = {-s * scale.y, c * scale.y, 0};
  m[2] = {position.x, position.y, 1};
  return m;
}

}  // namespace

const std::vector<std::string_view>& SkeletonData::Extensions() {
  static const std::vector<std::string_view> extensions{".json"};
  return extensions;
}

std::shared_ptr<SkeletonData> SkeletonData::Parse(const std::string&, std::string bytes, std::string& error) {
  nlohmann::json doc;
  if (!ParseJson(bytes, doc, error)) return nullptr;
  return FromJson(doc, error);
}

// Builds the data or returns null with `error` set; the first problem ends the reading, so a
// caller never gets a half-read skeleton. Parts are read before clips because a clip's channels
// are matched to parts by name.
std::shared_ptr<SkeletonData> SkeletonData::FromJson(const nlohmann::json& doc, std::string& error) {
  if (!doc.is_object() || !doc.contains("parts") || !doc["parts"].is_array()) {
    error = "expected an object with a list of \"parts\"";
    return nullptr;
  }
  // A misspelt top-level member is refused instead of being ignored, so "clip" for "clips" does
  // not quietly give a skeleton without animation.
  for (const auto& [key, value] : doc.items()) {
    if (key != "parts" && key != "clips") {
      error = "unknown member " + QuoteText(key) + " (a skeleton has parts and clips)";
      return nullptr;
    }
  }
  if (doc["parts"].empty()) {
    error = "no parts: a skeleton with nothing to draw";
    return nullptr;
  }
  auto data = std::make_shared<SkeletonData>();
  for (std::size_t i = 0; i < doc["parts"].size(); ++i) {
    const auto& p = doc["parts"][i];
    SkeletonPart part;
    if (!keyframes::ReadEntryName(p, "part", i, part.name, error)) return nullptr;
    const std::string where = "part " + QuoteText(part.name);
    // Parents and clip channels refer to parts by name, so a name must stand for one part.
    if (data->FindPart(part.name) >= 0) {
      error = where + ": the name is used twice";
      return nullptr;
    }
    if (const auto it = p.find("parent"); it != p.end() && !it->is_null()) {
      if (!it->is_string()) {
        error = where + ": \"parent\" must be a part name";
        return nullptr;
      }
      part.parentName = it->get<std::string>();
      if (!part.parentName.empty()) {
        // Only the parts already stored are searched, and this one is not among them yet. That
        // forces parents to come first and rules out cycles and a part being its own parent, which
        // lets EvaluateAt work in a single pass. A null or empty parent makes no link.
        part.parent = data->FindPart(part.parentName);
        if (part.parent < 0) {
          error = fmt::format("{}: parent {} is not listed before it", where, QuoteText(part.parentName));
          return nullptr;
        }
      }
    }
    if (const auto it = p.find("sprite"); it != p.end() && !it->is_null()) {
      if (!it->is_string()) {
        error = where + ": \"sprite\" must be a resource path";
        return nullptr;
      }
      part.sprite = it->get<std::string>();
    }
    if (!ReadOptional(p, "pivot", part.pivot, error, where) ||
        !ReadOptional(p, "position", part.position, error, where) ||
        !ReadOptional(p, "rotation", part.rotation, error, where) ||
        !ReadOptional(p, "scale", part.scale, error, where) || !ReadOptional(p, "color", part.color, error, where))
      return nullptr;
    data->parts.push_back(std::move(part));
  }

  const auto clips = doc.find("clips");
  if (clips != doc.end() && !clips->is_array()) {
    error = "\"clips\" must be a list";
    return nullptr;
  }
  if (clips != doc.end()) {
    for (std::size_t i = 0; i < clips->size(); ++i) {
      const auto& c = (*clips)[i];
      SkeletonClip clip;
      if (!keyframes::ReadEntryName(c, "clip", i, clip.name, error)) return nullptr;
      const std::string where = "clip " + QuoteText(clip.name);
      if (data->FindClip(clip.name) != nullptr) {
        error = where + ": the name is used twice";
        return nullptr;
      }
      if (const auto it = c.find("loop"); it != c.end()) {
        if (!it->is_boolean()) {
          error = where + ": \"loop\" must be true or false";
          return nullptr;
        }
        clip.loop = it->get<bool>();
      }
      // One timeline per part, animated or not, because EvaluateAt indexes this list by part
      // number without a check.
      clip.parts.resize(data->parts.size());
      float lastKey = 0;
      if (const auto it = c.find("parts"); it != c.end()) {
        if (!it->is_object()) {
          error = where + ": \"parts\" must map part names to their channels";
          return nullptr;
        }
        for (const auto& [partName, channels] : it->items()) {
          const int index = data->FindPart(partName);
          const std::string at = fmt::format("{}, part {}", where, QuoteText(partName));
          if (index < 0) {
            error = at + ": no such part";
            return nullptr;
          }
          if (!channels.is_object()) {
            error = at + ": expected its channels";
            return nullptr;
          }
          PartTimeline& line = clip.parts[static_cast<std::size_t>(index)];
          if (!ReadChannel(channels, "position", line.position, lastKey, error, at) ||
              !ReadChannel(channels, "rotation", line.rotation, lastKey, error, at) ||
              !ReadChannel(channels, "scale", line.scale, lastKey, error, at) ||
              !ReadChannel(channels, "color", line.color, lastKey, error, at))
            return nullptr;
        }
      }
      // The clip lasts until its latest key unless "duration" says otherwise. Keys up to 1.5 s
      // with a duration of 2 hold the last pose for half a second; with a duration of 1, playback
      // never reaches the later keys.
      clip.duration = lastKey;
      if (const auto it = c.find("duration"); it != c.end()) {
        if (!it->is_number() || it->get<float>() < 0) {
          error = where + ": \"duration\" must be a number of seconds, 0 or more";
          return nullptr;
        }
        clip.duration = it->get<float>();
      }
      data->clips.push_back(std::move(clip));
    }
  }
  return data;
}

// The pointer goes into `clips`, and a playing track keeps it, so the list must not change while a
// clip is in use.
const SkeletonClip* SkeletonData::FindClip(std::string_view name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

int SkeletonData::FindPart(std::string_view name) const {
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (parts[i].name == name) return static_cast<int>(i);
  return -1;
}

// Where in the clip the running total `trackTime` falls. For a 2 s clip at trackTime 5, a looping
// track gives 1 and a non-looping one stays at 2. No clip, or one without length, gives 0.
float TrackEntry::AnimationTime() const {
  const double d = clip != nullptr ? clip->duration : 0.0;
  if (d <= 0) return 0;
  if (!loop) return static_cast<float>(std::min(trackTime, d));
  double t = std::fmod(trackTime, d);
  if (d - t < 1e-6) t = 0;  // a hair short of a whole loop is the next loop's start
  return static_cast<float>(t);
}

// ---- the frame system ---------------------------------------------------------------------------

namespace {

// Advances every enabled player of one engine once a frame.
struct SkeletonSystem {
  // OnEnable asks with `create` true. OnDisable asks with false, so that leaving the list does not
  // bring a system into being just to be removed from it.
  static SkeletonSystem* Get(bool create) { return detail::EngineService<SkeletonSystem>(create); }
  detail::ComponentList<SkeletonAnimation> players;
  void Step() {
    const TimeState& time = Engine::Current().time();
    players.ForEach([&](SkeletonAnimation& p) { p.Advance(p.unscaledTime ? time.unscaledDeltaTime : time.deltaTime); });
  }
};

// CurrentClipName returns a reference, so its answer for "no clip" has to outlive the call.
const std::string kNoClip;

}  // namespace

// ---- the player ---------------------------------------------------------------------------------

void SkeletonAnimation::Describe(FieldList<SkeletonAnimation>& f) {
  f.Field("skeletonData", &SkeletonAnimation::skeletonData)
      .Field("startingAnimation", &SkeletonAnimation::startingAnimation)
      .Field("startingLoop", &SkeletonAnimation::startingLoop)
      .Field("timeScale", &SkeletonAnimation::timeScale)
      .Field("unscaledTime", &SkeletonAnimation::unscaledTime)
      .Field("material", &SkeletonAnimation::material);
}

void SkeletonAnimation::Awake() { Initialize(false); }

void SkeletonAnimation::OnEnable() { SkeletonSystem::Get(true)->players.Add(this); }

// The track is left alone, so a player enabled again goes on from where it stopped.
void SkeletonAnimation::OnDisable() {
  if (SkeletonSystem* s = SkeletonSystem::Get(false)) s->players.Remove(this);
}

// Starts afresh on the current `skeletonData`. Without `overwrite` it does nothing when that data
// is already in use, so a repeated call does not restart the clip. A running clip is dropped here
// without an End event.
void SkeletonAnimation::Initialize(bool overwrite) {
  if (!overwrite && initializedWith_ != nullptr && initializedWith_ == skeletonData) return;
  track_.reset();
  ++changeCount_;
  // Set before SetAnimation is called below; otherwise that call would see different data and come
  // back into Initialize.
  initializedWith_ = skeletonData;
  SetupPose();
  if (initializedWith_ != nullptr && !startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

TrackEntry* SkeletonAnimation::SetAnimation(int trackIndex, std::string_view clipName, bool loop) {
  if (trackIndex != 0) {
    Log::Error(fmt::format("SkeletonAnimation {}: only track 0 plays (asked for track {})", name(), trackIndex));
    return nullptr;
  }
  if (skeletonData == nullptr) {
    Log::Error(fmt::format("SkeletonAnimation {}: no skeleton data to play \"{}\"", name(), clipName));
    return nullptr;
  }
  // The data was swapped since the last start. Initialize may begin the starting clip, which the
  // code below then ends like any other clip being replaced.
  if (initializedWith_ != skeletonData) Initialize(true);
  const SkeletonClip* clip = initializedWith_->FindClip(clipName);
  // The name is looked up before anything is ended, so an unknown clip leaves the current one
  // playing.
  if (clip == nullptr) {
    Log::Error(fmt::format("SkeletonAnimation {}: no clip \"{}\" in {}", name(), clipName, initializedWith_->path()));
    return nullptr;
  }
  // The clip being replaced ends first; a listener that sets yet another clip ends that one too.
  for (int guard = 0; track_ && guard < 16; ++guard) {
    // The track is copied and emptied before the event, so a listener finds nothing playing and
    // may call SetAnimation itself. The bound on the rounds stops a listener that answers every
    // End with a new clip from looping forever.
    const TrackEntry ended = *track_;
    track_.reset();
    ++changeCount_;
    End.Raise(ended);
  }
  TrackEntry entry;
  entry.name = clip->name;
  entry.clip = clip;
  entry.loop = loop;
  track_ = entry;
  ++changeCount_;
  poseStale_ = true;
  Start.Raise(entry);
  // A Start listener may have cleared or replaced the clip, so the answer is whatever plays now,
  // possibly null. The pointer is to the player's own track and must not be kept across a clip
  // change.
  return track_ ? &*track_ : nullptr;
}

TrackEntry* SkeletonAnimation::GetCurrent(int trackIndex) { return trackIndex == 0 && track_ ? &*track_ : nullptr; }
const TrackEntry* SkeletonAnimation::GetCurrent(int trackIndex) const {
  return trackIndex == 0 && track_ ? &*track_ : nullptr;
}

void SkeletonAnimation::ClearTrack(int trackIndex) {
  if (trackIndex != 0 || !track_) return;
  // Without a clip the pose holds where the clip left it.
  if (poseStale_) EvaluatePose();
  const TrackEntry ended = *track_;
  track_.reset();
  ++changeCount_;
  End.Raise(ended);
}

void SkeletonAnimation::ClearTracks() { ClearTrack(0); }

const std::string& SkeletonAnimation::CurrentClipName() const { return track_ ? track_->name : kNoClip; }

float SkeletonAnimation::CurrentTime() const { return track_ ? track_->AnimationTime() : 0.0f; }

const std::vector<PartPose>& SkeletonAnimation::Pose() const {
  if (poseStale_) EvaluatePose();
  return pose_;
}

// The pointer goes into the player's own pose list: later evaluations overwrite what it shows, and
// a new Initialize rebuilds the list.
const PartPose* SkeletonAnimation::FindPose(std::string_view partName) const {
  if (initializedWith_ == nullptr) return nullptr;
  const int i = initializedWith_->FindPart(partName);
  const auto& pose = Pose();
  return i >= 0 && static_cast<std::size_t>(i) < pose.size() ? &pose[static_cast<std::size_t>(i)] : nullptr;
}

// Moves the track forward and reports finished loops. The step is the product of the frame time
// and both time scales; zero or less does nothing, so a clip can be paused but not played
// backwards.
void SkeletonAnimation::Advance(float deltaTime) {
  if (!track_ || track_->clip == nullptr) return;
  TrackEntry& e = *track_;
  const double step = static_cast<double>(deltaTime) * timeScale * e.timeScale;
  if (step <= 0) return;
  // The total is never wrapped at the clip's end, because the number of finished loops is worked
  // out from it.
  e.trackTime += step;
  poseStale_ = true;

  // Every clip change raises the counter, so comparing it after each event also catches a listener
  // that set the same clip again. After such a change the loop count belongs to another track.
  const uint32_t stamp = changeCount_;
  const double d = e.clip->duration;
  // Loops finished by now; frame times add up to a hair under whole loops, which counts as done.
  int due;
  // A clip without length completes once, or once per step when it loops.
  if (d <= 0) {
    due = e.loop ? e.completedLoops + 1 : 1;
  } else {
    // With a clip of 0.5 s and trackTime 1.6, three loops are due; if one was already reported,
    // two events follow. Without looping at most one is ever due.
    due = static_cast<int>(std::floor(e.trackTime / d + 1e-6));
    if (!e.loop) due = std::min(due, 1);
  }
  // A huge step through a short loop reports a bounded number of loops.
  if (due - e.completedLoops > 64) e.completedLoops = due - 64;
  // Runs once per unreported loop. With 100 due and none reported, the cap above has moved the
  // count to 36, so 64 events are raised. Counting before the raise gives listeners a copy that
  // includes the loop just finished.
  while (e.completedLoops < due) {
    ++e.completedLoops;
    const TrackEntry done = e;
    Complete.Raise(done);
    if (changeCount_ != stamp || !track_) return;  // a listener changed the clip
  }
}

// Puts each part back to its own values. This has to fill the list first, because EvaluateAt
// without a clip only recomputes the world values from what is already there.
void SkeletonAnimation::SetupPose() {
  pose_.clear();
  if (initializedWith_ == nullptr) return;
  pose_.resize(initializedWith_->parts.size());
  for (std::size_t i = 0; i < pose_.size(); ++i) {
    const SkeletonPart& part = initializedWith_->parts[i];
    pose_[i].position = part.position;
    pose_[i].rotation = part.rotation;
    pose_[i].scale = part.scale;
    pose_[i].color = part.color;
  }
  EvaluatePose();
}

void SkeletonAnimation::EvaluatePose() const {
  poseStale_ = false;
  EvaluateAt(track_ ? track_->AnimationTime() : 0.0f, pose_);
}

// The current clip's pose at another time, written to `out` without moving the track or touching
// the player's own pose. `clipTime` is not wrapped: past the last key the last value holds.
// Without a clip it copies the current pose.
void SkeletonAnimation::PoseAt(float clipTime, std::vector<PartPose>& out) const {
  if (!track_ || track_->clip == nullptr) {
    out = Pose();
    return;
  }
  EvaluateAt(clipTime, out);
}

// Channels without a clip keep what `pose` holds.
void SkeletonAnimation::EvaluateAt(float t, std::vector<PartPose>& pose) const {
  if (initializedWith_ == nullptr) return;
  const auto& parts = initializedWith_->parts;
  pose.resize(parts.size());
  const SkeletonClip* clip = track_ ? track_->clip : nullptr;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const SkeletonPart& part = parts[i];
    PartPose& p = pose[i];
    if (clip != nullptr) {
      // A channel without keys falls back to the part's own value, not to what an earlier clip
      // left, so nothing carries over from one clip to the next.
      const PartTimeline& line = clip->parts[i];
      p.position = Sample(line.position, t, part.position);
      p.rotation = Sample(line.rotation, t, part.rotation);
      p.scale = Sample(line.scale, t, part.scale);
      p.color = Sample(line.color, t, part.color);
    }
    const glm::mat3 local = Placement(p.position, p.rotation, p.scale);
    if (part.parent >= 0) {
      // The parent has a smaller index, so its world values are already those of this pass.
      // Transforms chain and colours multiply down the tree: a parent with alpha 0.5 halves the
      // alpha of everything under it.
      const PartPose& parent = pose[static_cast<std::size_t>(part.parent)];
      p.world = parent.world * local;
      p.worldColor = parent.worldColor * p.color;
    } else {
      p.world = local;
      p.worldColor = p.color;
    }
  }
}

}  // namespace engine
