// A camera: what the scene is seen from, and where sound is heard. The main camera is the active
// one on the object tagged "MainCamera".
#pragma once

#include <string_view>

#include "platform/fields.h"
#include "platform/object.h"

namespace engine {

class Camera final : public Component {
 public:
  static void Describe(FieldList<Camera>& f) {
    f.Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth);
  }
  std::string_view TypeName() const override { return "Camera"; }

  bool orthographic = true;
  float orthographicSize = 5;  // half the height of the view, in world units
  float depth = 0;             // drawing order among cameras

  // The first active and enabled camera on an object tagged "MainCamera", or absent.
  static Camera* main() {
    for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera"))
      for (Camera* camera : go->GetComponents<Camera>())
        if (camera->isActiveAndEnabled()) return camera;
    return nullptr;
  }
};

}  // namespace engine
