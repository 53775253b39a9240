/*
 * Binds the text names that prefabs and scenes use for components to the C++ types behind them.
 * RegisterComponents fills the registry it is given and keeps nothing itself: the engine's types
 * come first, then the game's, grouped by the screen or system they serve. Each key written here
 * is the type's own name without its namespace. A key is plain text that the compiler does not
 * compare with the type, so a change to one has to be matched by hand in the other and in the
 * assets that use the name.
 */
#include "app/registration.h"

#include "audio/audio_manager.h"
#include "config/cfg_manager.h"
#include "core/game_manager.h"
#include "core/health_recover.h"
#include "core/input_manager.h"
#include "core/offline_gold.h"
#include "core/safe_area.h"
#include "core/startup.h"
#include "fight/actor_parent.h"
#include "fight/change_choose_item.h"
#include "fight/change_over_panel.h"
#include "fight/change_panel.h"
#include "fight/enemy_state.h"
#include "fight/fight_canvas.h"
#include "fight/heath_lable.h"
#include "fight/level_picker.h"
#include "fight/monster.h"
#include "fight/normal_change.h"
#include "fight/role_anim.h"
#include "fight/skill_button.h"
#include "fight/stars_parent.h"
#include "fight/veltrik_parent.h"
#include "kitchen/buy_food_panel.h"
#include "kitchen/choose_vegetable_panel.h"
#include "kitchen/content.h"
#include "kitchen/enum_over_panel.h"
#include "kitchen/enum_panel.h"
#include "kitchen/get_line_gold.h"
#include "kitchen/guset.h"
#include "kitchen/guset_parent.h"
#include "kitchen/main_click_animation.h"
#include "kitchen/main_click_panel.h"
#include "kitchen/main_lable.h"
#include "kitchen/mian_controller.h"
#include "kitchen/off_line_panel.h"
#include "kitchen/player_power_up_panel.h"
#include "kitchen/pot.h"
#include "kitchen/pot_parent.h"
#include "kitchen/show_particle.h"
#include "kitchen/wiat_family_panel.h"
#include "meta/daily_panels.h"
#include "meta/event_penetrate.h"
#include "meta/guide.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/event_system.h"
#include "platform/particles.h"
#include "platform/skeleton.h"
#include "platform/ui.h"
#include "ui/award_panel.h"
#include "ui/base_button.h"
#include "ui/base_panel.h"
#include "ui/base_text.h"
#include "ui/base_toggle.h"
#include "ui/extra_controls.h"
#include "ui/float_text_manager.h"
#include "ui/motion.h"
#include "ui/player_info_panel.h"
#include "ui/progress.h"
#include "ui/scene_loading.h"
#include "ui/show_item.h"
#include "ui/spring_arm.h"
#include "ui/store_notice.h"
#include "ui/tip_panel.h"
#include "ui/ui_manager.h"
#include "ui/ui_particle_system.h"
#include "util/delay_action.h"
#include "util/serialization.h"
#include "util/singleton.h"

namespace app {

// To make a new component type available to assets, include its header above and add a line here.
// The template argument needs the real type, so a class that is removed or renamed stops the
// build, while a wrong key still compiles and leaves the old name without an entry.
void RegisterComponents(engine::ComponentRegistry& registry) {
  registry.Register<engine::EventSystem>("EventSystem");
  // The engine registers its own interface components through this one call, so they are not
  // repeated in this list.
  engine::RegisterUiComponents(registry);
  registry.Register<engine::AudioSource>("AudioSource");
  registry.Register<engine::Camera>("Camera");
  registry.Register<engine::SkeletonAnimation>("SkeletonAnimation");
  registry.Register<engine::Animator>("Animator");
  // ParticleSystem, UIParticleSystem and Particle are three separate types with similar keys; this
  // one is the engine's, the other two are the game's.
  registry.Register<engine::ParticleSystem>("ParticleSystem");
  registry.Register<GameManager>("GameManager");
  // The key serves assets only. Code can add the type directly, as RunImport does with
  // AddComponent<CfgManager>(), and needs no entry for that.
  registry.Register<CfgManager>("CfgManager");
  // PageHidden looks for HealthRecover and OfflineGold among the live objects by type, not by key,
  // to stamp the time they count from.
  registry.Register<HealthRecover>("HealthRecover");
  registry.Register<OfflineGold>("OfflineGold");
  // These four types live in the Marrowfield namespace, but their keys leave it out. An asset
  // names plain "InputManager", so moving a type to another namespace must not alter its key.
  registry.Register<Marrowfield::InputManager>("InputManager");
  registry.Register<Marrowfield::DontDestroyOnLoad>("DontDestroyOnLoad");
  registry.Register<Marrowfield::DelayAction>("DelayAction");
  registry.Register<Marrowfield::AudioManager>("AudioManager");
  registry.Register<Serialization>("Serialization");
  // Interface framework: panels, controls, pop-ups, extra controls, motion.
  registry.Register<BasePanel>("BasePanel");
  registry.Register<OffLinePanel>("OffLinePanel");
  registry.Register<GetLineGold>("GetLineGold");
  registry.Register<TipPanel>("TipPanel");
  registry.Register<StoreNotice>("StoreNotice");
  registry.Register<PlayerInfoPanel>("PlayerInfoPanel");
  registry.Register<AwardPanel>("AwardPanel");
  registry.Register<UIManager>("UIManager");
  registry.Register<BaseButton>("BaseButton");
  registry.Register<BaseToggle>("BaseToggle");
  registry.Register<BaseText>("BaseText");
  registry.Register<ShowItem>("ShowItem");
  // The underscore belongs to the key: this is a type of its own beside ShowItem.
  registry.Register<ShowItem_Item>("ShowItem_Item");
  registry.Register<OnceButton>("OnceButton");
  registry.Register<ProButton>("ProButton");
  registry.Register<SetActiveButton>("SetActiveButton");
  registry.Register<ToggleGroupPro>("ToggleGroupPro");
  registry.Register<EnableToggle>("EnableToggle");
  registry.Register<EnableScale>("EnableScale");
  registry.Register<EnableEffect>("EnableEffect");
  // The key is lower case because the type is; keep both so, unlike the capitalised names around
  // it.
  registry.Register<flickering>("flickering");
  registry.Register<TimeText>("TimeText");
  registry.Register<UIParticleSystem>("UIParticleSystem");
  registry.Register<Shake>("Shake");
  registry.Register<ShakeController>("ShakeController");
  registry.Register<Bezier>("Bezier");
  registry.Register<RotateSelf>("RotateSelf");
  registry.Register<AutomaticCollection>("AutomaticCollection");
  registry.Register<Finger>("Finger");
  registry.Register<SpringArm>("SpringArm");
  // Bars and floating numbers.
  registry.Register<Progess>("Progess");
  // Spelled with the second "r", unlike Progess and ProgessPro on either side. Each key follows
  // its own type's spelling, so evening them out here alone would part the keys from the names in
  // use.
  registry.Register<ProgressParent>("ProgressParent");
  registry.Register<ProgessPro>("ProgessPro");
  registry.Register<FloatTextManager>("FloatTextManager");
  // The kitchen: tap-to-cut panel, cook, plate and basket, dish queue.
  registry.Register<MainClickPanel>("MainClickPanel");
  registry.Register<MainClickAnimation>("MainClickAnimation");
  registry.Register<Content>("Content");
  registry.Register<EnumPanel>("EnumPanel");
  registry.Register<EnumOverPanel>("EnumOverPanel");
  // The letter order in "WiatFamilyPanel" is the type's own, as it is in Guset, MianController and
  // HeathLable further down. Correcting a key by itself would leave assets that use the present
  // spelling without a match.
  registry.Register<WiatFamilyPanel>("WiatFamilyPanel");
  // Pots, guests and reward particles.
  registry.Register<PotParent>("PotParent");
  registry.Register<Pot>("Pot");
  registry.Register<CookQueue>("CookQueue");
  registry.Register<PotAudio>("PotAudio");
  registry.Register<GusetParent>("GusetParent");
  registry.Register<Guset>("Guset");
  registry.Register<GusetAnim>("GusetAnim");
  registry.Register<EnumItem>("EnumItem");
  registry.Register<Particle>("Particle");
  // Kitchen pop-ups, top bar and tab bar.
  registry.Register<ChooseVegetablePanel>("ChooseVegetablePanel");
  registry.Register<VegetablePanel>("VegetablePanel");
  registry.Register<ContentToggle>("ContentToggle");
  registry.Register<BuyFoodPanel>("BuyFoodPanel");
  registry.Register<MainLable>("MainLable");
  registry.Register<PlayerPowerUpPanel>("PlayerPowerUpPanel");
  registry.Register<MianController>("MianController");
  // Challenges: the menu, the level detail, the fight screen and arena, the result panel.
  registry.Register<ChangePanel>("ChangePanel");
  registry.Register<ChangeChooseItem>("ChangeChooseItem");
  registry.Register<NormalChange>("NormalChange");
  registry.Register<ChangesParent>("ChangesParent");
  registry.Register<Example02>("Example02");
  registry.Register<FightCanvas>("FightCanvas");
  registry.Register<SkillButton>("SkillButton");
  registry.Register<ActorParent>("ActorParent");
  registry.Register<EnemyState>("EnemyState");
  registry.Register<HeathLable>("HeathLable");
  registry.Register<ChangeOverPanel>("ChangeOverPanel");
  registry.Register<StarsParent>("StarsParent");
  registry.Register<VeltrikParent>("VeltrikParent");
  // The fighters: fight values and actions, the queue's handle, the figure's animation.
  registry.Register<Monster>("Monster");
  registry.Register<MonsterController>("MonsterController");
  registry.Register<RoleAnim>("RoleAnim");
  // The fighters' group ends above this line; the daily panels, the tutorial's types and the two
  // event components follow.
  registry.Register<SignInPanel>("SignInPanel");
  registry.Register<DayTaskPanel>("DayTaskPanel");
  registry.Register<DailyEntries>("DailyEntries");
  registry.Register<GuideCanvas>("GuideCanvas");
  registry.Register<GuidePanel>("GuidePanel");
  registry.Register<GuideMask>("GuideMask");
  registry.Register<EventPenetrate>("EventPenetrate");
  registry.Register<EventPermeate>("EventPermeate");
  // The loading scene and the moves between scenes; the safe-area fitters.
  registry.Register<Loading>("Loading");
  // Loading, LoadScene, LoadingFlow and LoadPanel are four distinct types, so a key copied from a
  // neighbour would still compile but bind the wrong name.
  registry.Register<LoadScene>("LoadScene");
  registry.Register<LoadingFlow>("LoadingFlow");
  registry.Register<LoadPanel>("LoadPanel");
  registry.Register<ChangeSceneButton>("ChangeSceneButton");
  registry.Register<NewScene>("NewScene");
  registry.Register<SafeArea>("SafeArea");
  registry.Register<SafeAreaHelper>("SafeAreaHelper");
}

}  // namespace app
