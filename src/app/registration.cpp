#include "app/registration.h"

#include "core/game_manager.h"
#include "core/health_recover.h"
#include "core/input_manager.h"
#include "core/singleton.h"
#include "platform/event_system.h"
#include "util/delay_action.h"

namespace app {

void RegisterComponents(engine::ComponentRegistry& registry) {
  registry.Register<engine::EventSystem>("EventSystem");
  registry.Register<GameManager>("GameManager");
  registry.Register<HealthRecover>("HealthRecover");
  registry.Register<Marrowfield::InputManager>("InputManager");
  registry.Register<Marrowfield::DontDestroyOnLoad>("DontDestroyOnLoad");
  registry.Register<Marrowfield::DelayAction>("DelayAction");
}

}  // namespace app
