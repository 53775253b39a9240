/*
 * Lets the first object survive scene loads and destroys later ones while it lives.
 */
#include "util/singleton.h"

namespace Marrowfield {

void DontDestroyOnLoad::Awake() {
  if (Instance() != nullptr && Instance() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  Instance(this);
  engine::DontDestroyOnLoad(&gameObject());
}

}  // namespace Marrowfield
