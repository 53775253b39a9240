/*
 * Takes an object from the shared pool, by template or by path, and hangs it under a parent; Push
 * hands it back.
 */
#include "ui/show_go.h"

#include "util/object_pool.h"

namespace {

// A null `parent` leaves the object without one, and a null `go` is passed on to the caller.
engine::GameObject* Place(engine::Transform* parent, engine::GameObject* go) {
  if (go != nullptr) go->SetParent(parent != nullptr ? &parent->gameObject() : nullptr, false);
  return go;
}

}  // namespace

engine::GameObject* ShowGo::Show(engine::Transform* Parent, const engine::Prefab& Go) {
  return Place(Parent, ObjPool::ObjectPool::Instance().GetObject(Go));
}

engine::GameObject* ShowGo::Show(engine::Transform* Parent, const std::string& path) {
  return Place(Parent, ObjPool::ObjectPool::Instance().GetObject(path));
}

void ShowGo::Push(engine::GameObject* go) {
  if (go != nullptr) ObjPool::ObjectPool::Instance().PushObject(go);
}
