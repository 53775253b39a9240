#include "app/registration.h"

#include "audio/audio_manager.h"
#include "config/cfg_manager.h"
#include "core/game_manager.h"
#include "core/health_recover.h"
#include "core/input_manager.h"
#include "core/singleton.h"
#include "kitchen/float_text_manager.h"
#include "kitchen/progress.h"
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
#include "ui/motion.h"
#include "ui/player_info_panel.h"
#include "ui/show_item.h"
#include "ui/spring_arm.h"
#include "ui/tip_panel.h"
#include "ui/ui_manager.h"
#include "ui/ui_particle_system.h"
#include "util/delay_action.h"
#include "util/serialization.h"

namespace app {

void RegisterComponents(engine::ComponentRegistry& registry) {
  registry.Register<engine::EventSystem>("EventSystem");
  engine::RegisterUiComponents(registry);
  registry.Register<engine::AudioSource>("AudioSource");
  registry.Register<engine::Camera>("Camera");
  registry.Register<engine::SkeletonAnimation>("SkeletonAnimation");
  registry.Register<engine::Animator>("Animator");
  registry.Register<engine::ParticleSystem>("ParticleSystem");
  registry.Register<GameManager>("GameManager");
  registry.Register<CfgManager>("CfgManager");
  registry.Register<HealthRecover>("HealthRecover");
  registry.Register<Marrowfield::InputManager>("InputManager");
  registry.Register<Marrowfield::DontDestroyOnLoad>("DontDestroyOnLoad");
  registry.Register<Marrowfield::DelayAction>("DelayAction");
  registry.Register<Marrowfield::AudioManager>("AudioManager");
  registry.Register<Serialization>("Serialization");
  // Interface framework: panels, controls, pop-ups, extra controls, motion.
  registry.Register<BasePanel>("BasePanel");
  registry.Register<TipPanel>("TipPanel");
  registry.Register<PlayerInfoPanel>("PlayerInfoPanel");
  registry.Register<AwardPanel>("AwardPanel");
  registry.Register<UIManager>("UIManager");
  registry.Register<BaseButton>("BaseButton");
  registry.Register<BaseToggle>("BaseToggle");
  registry.Register<BaseText>("BaseText");
  registry.Register<ShowItem>("ShowItem");
  registry.Register<ShowItem_Item>("ShowItem_Item");
  registry.Register<OnceButton>("OnceButton");
  registry.Register<ProButton>("ProButton");
  registry.Register<SetActiveButton>("SetActiveButton");
  registry.Register<ToggleGroupPro>("ToggleGroupPro");
  registry.Register<EnableToggle>("EnableToggle");
  registry.Register<EnableScale>("EnableScale");
  registry.Register<EnableEffect>("EnableEffect");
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
  registry.Register<ProgressParent>("ProgressParent");
  registry.Register<ProgessPro>("ProgessPro");
  registry.Register<FloatTextManager>("FloatTextManager");
}

}  // namespace app
