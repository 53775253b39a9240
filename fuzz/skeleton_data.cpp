// Skeleton files: the reader, then every clip played a while on a player, as the renderer
// would pose it. A clip of zero or huge length, or keys out of order, must not crash the pose.
#include <cmath>

#include "fuzz_engine.h"
#include "platform/object.h"
#include "platform/skeleton.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietEngine();
  std::string error;
  auto skeleton = engine::SkeletonData::Parse("fuzz/skeleton.json", fuzzing::Text(data, size), error);
  if (!skeleton) return 0;
  auto* go = engine::GameObject::Create("Figure");
  auto* player = go->AddComponent<engine::SkeletonAnimation>();
  player->skeletonData = skeleton;
  player->Initialize(true);
  for (const engine::SkeletonClip& clip : skeleton->clips) {
    player->SetAnimation(0, clip.name, clip.loop);
    for (float step : {0.0f, 0.016f, 0.5f, 7.25f}) player->Advance(step);
  }
  engine::DestroyImmediate(go);
  return 0;
}
