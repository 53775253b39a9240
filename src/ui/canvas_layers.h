// The game's three interface layers, in rising sort order: the screens ("PanelCanvas"), the
// pop-ups ("PopCanvas") and the top layer ("OverCanvas"). Each is the object with that tag, looked
// up on every call, and absent when the scene has none.
#pragma once

#include "platform/transform.h"

namespace CanvasLayers {

engine::RectTransform* PanelCanvas();
engine::RectTransform* PopCanvas();
engine::RectTransform* OverCanvas();

}  // namespace CanvasLayers
