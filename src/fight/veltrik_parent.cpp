/*
 * Plays the result figure's intro clip and, when the skeleton reports that clip complete, switches
 * to the matching loop.
 */
#include "fight/veltrik_parent.h"

void VeltrikParent::Start() {
  if (!Veltrik) Veltrik = GetComponent<engine::SkeletonAnimation>();
  engine::SkeletonAnimation* player = Veltrik.Get();
  if (player == nullptr) return;
  // Subscribed before the intro starts, so its completion cannot be missed. OnDestroy removes the
  // callback again, because the skeleton may outlive this component and would otherwise call into
  // a destroyed object.
  player->Complete.Add(engine::Callback<const engine::TrackEntry&>::Bind(this, &VeltrikParent::Complete));
  player->SetAnimation(0, Win ? "dzz_cj_win" : "dzz_cj_lose", false);
}

void VeltrikParent::Complete(const engine::TrackEntry& entry) {
  engine::SkeletonAnimation* player = Veltrik.Get();
  if (player == nullptr) return;
  const char* intro = Win ? "dzz_cj_win" : "dzz_cj_lose";
  // Only the intro leads into the loop; the loop's own completions go on looping.
  if (entry.name != intro) return;
  player->SetAnimation(0, Win ? "dzz_cj_winloop" : "dzz_cj_loseloop", true);
}

void VeltrikParent::OnDestroy() {
  if (engine::SkeletonAnimation* player = Veltrik.Get())
    player->Complete.Remove(engine::Callback<const engine::TrackEntry&>::Bind(this, &VeltrikParent::Complete));
}
