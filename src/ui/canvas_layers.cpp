/*
 * Finds each interface layer's transform by tag and holds no pointer between calls, so callers
 * must handle null whenever no object carries the tag.
 */
#include "ui/canvas_layers.h"

#include "platform/object.h"

namespace CanvasLayers {
namespace {

engine::RectTransform* Tagged(const char* tag) {
  engine::GameObject* go = engine::GameObject::FindWithTag(tag);
  return go != nullptr ? &go->transform() : nullptr;
}

}  // namespace

engine::RectTransform* PanelCanvas() { return Tagged("PanelCanvas"); }
engine::RectTransform* PopCanvas() { return Tagged("PopCanvas"); }
engine::RectTransform* OverCanvas() { return Tagged("OverCanvas"); }

}  // namespace CanvasLayers
