/*
 * Builds and links scene objects and their components, keeps them in an ordered tree, and answers
 * lookups by name, path and tag. Parents own their children and objects own their components
 * through unique pointers, while outside handles share a lifeline that reads empty after deletion.
 * Tree edits raise static version counters, and the remembered name lookups compare those counters
 * to decide whether to reuse, re-sort or walk again. Set tags are kept in a shared index of raw
 * pointers, so tag changes and destruction must both keep it current. Activation, component events
 * and queued destruction are handed to the current world.
 */
#include "platform/object.h"

#include <algorithm>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "platform/internal/world.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace engine {
namespace {

// Starts at 1, so the first object gets id 1 and 0 is not handed out at the start. The counter is
// plain, with no locking.
uint64_t g_nextId = 1;

// Empty parts are dropped, so "A//B/" gives "A" and "B", and "" or "/" gives nothing. The parts
// are views into the caller's text, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (end > start) parts.push_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Looks at direct children only. With two children of one name, a hidden or dying first one is
// passed over and the second can still be returned.
GameObject* ChildNamed(const GameObject& parent, std::string_view name, bool includeInactive) {
  for (const auto& child : parent.children())
    if (child->name() == name && !child->IsDestroying() && (includeInactive || child->activeInHierarchy()))
      return child.get();
  return nullptr;
}

// Commits to the first match at each level and does not go back to try a sibling of the same name.
// With `first` equal to the number of parts, it returns `from` itself.
GameObject* FollowPath(GameObject* from, const std::vector<std::string_view>& parts, std::size_t first,
                       bool includeInactive) {
  GameObject* at = from;
  for (std::size_t i = first; i < parts.size() && at != nullptr; ++i) at = ChildNamed(*at, parts[i], includeInactive);
  return at;
}

// Must stay the same text as the default of `tag_` in the header: objects with it are left out of
// the index, so lookups for it have to walk the scenes.
constexpr std::string_view kUntagged = "Untagged";

// Every live object with a tag of its own, by tag, so that a lookup by tag reads a short list
// instead of walking every scene. Objects of every engine share it; a lookup keeps the current
// world's.
std::map<std::string, std::vector<GameObject*>, std::less<>>& TagIndex() {
  static std::map<std::string, std::vector<GameObject*>, std::less<>> index;
  return index;
}

void Unindex(GameObject* go, const std::string& tag) {
  if (tag == kUntagged) return;
  auto& index = TagIndex();
  const auto it = index.find(tag);
  if (it == index.end()) return;
  // The list holds raw pointers, so a deleted object left here would dangle. A list that becomes
  // empty goes too, so the index does not collect tags no longer in use.
  std::erase(it->second, go);
  if (it->second.empty()) index.erase(it);
}

// Where an object comes in the walk of the loaded scenes: the active scene's objects before the
// survivors', then the sibling places from the top down. Empty when it is in neither.
std::vector<int> WalkPlace(const GameObject& go, World& world) {
  // Places are gathered from the object upwards and then reversed. The child at place 2 of the
  // active scene's root at place 1 pushes 2, 1, 0 and yields {0, 1, 2}. A parent's place is a
  // prefix of its child's, so it sorts first, as in a depth-first walk.
  std::vector<int> place;
  const GameObject* root = &go;
  for (; root->parent() != nullptr; root = root->parent()) place.push_back(root->GetSiblingIndex());
  Scene* scene = root->scene();
  // Has to come before the root's sibling index is asked for, since that reads the roots of the
  // scene and needs one.
  if (scene == nullptr || (scene != &world.ActiveScene() && scene != &world.Survivors())) return {};
  place.push_back(root->GetSiblingIndex());
  place.push_back(scene == &world.ActiveScene() ? 0 : 1);
  std::reverse(place.begin(), place.end());
  return place;
}

// The shown objects tagged `wanted` in the loaded scenes, in the order a walk meets them.
std::vector<GameObject*> TaggedShown(std::string_view wanted, bool firstOnly) {
  std::vector<GameObject*> out;
  World* world = World::TryCurrent();
  auto& index = TagIndex();
  const auto it = index.find(wanted);
  if (world == nullptr || it == index.end()) return out;
  std::vector<std::pair<std::vector<int>, GameObject*>> found;
  for (GameObject* go : it->second) {
    if (!go->activeInHierarchy() || go->IsDestroying()) continue;
    auto place = WalkPlace(*go, *world);
    if (!place.empty()) found.emplace_back(std::move(place), go);
  }
  // The index keeps objects in the order they were tagged, which says nothing about the tree, so
  // even a search for the first one has to sort all the candidates.
  if (found.size() > 1) std::sort(found.begin(), found.end());
  if (firstOnly && found.size() > 1) found.resize(1);
  for (auto& [place, go] : found) out.push_back(go);
  return out;
}

}  // namespace

// ---- Object ----------------------------------------------------------------------------------

Object::Object() : id_(g_nextId++), life_(std::make_shared<Lifeline>(Lifeline{this})) {}

// The lifeline itself lives on as long as a handle shares it, so handles can still read the
// cleared pointer after the object's memory is gone.
Object::~Object() { life_->object = nullptr; }

// ---- Component -------------------------------------------------------------------------------

Component::~Component() {
  // Handles read empty from here on; the world forgets the component and its sequences.
  lifeline()->object = nullptr;
  if (World* world = World::TryCurrent()) world->ComponentDeleted(*this);
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }

void Component::enabled(bool value) {
  if (enabled_ == value) return;
  // Stored before the world is told, so that it reads the new state. Setting the same value again
  // returns above and causes no event.
  enabled_ = value;
  if (World* world = World::TryCurrent()) world->EnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

namespace detail {

uint32_t ComponentTypeNumber(const std::type_info& type) {
  static std::unordered_map<std::type_index, uint32_t> numbers;
  // The size is read before the insertion, so the first type gets 1 and the second 2. A known type
  // keeps its number, because `try_emplace` leaves an existing entry alone. 0 stays free to mean
  // "not added yet".
  return numbers.try_emplace(std::type_index(type), static_cast<uint32_t>(numbers.size() + 1)).first->second;
}

}  // namespace detail

bool Component::IsTransform() const { return dynamic_cast<const Transform*>(this) != nullptr; }

SequenceHandle Component::StartSequence(Sequence sequence) {
  if (!gameObject_->activeInHierarchy() || destroying_) {
    Log::Warning("a sequence cannot start on the inactive object \"" + gameObject_->name() + "\"");
    return {};
  }
  return SequenceScheduler::Current().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) {
  if (handle.Running()) SequenceScheduler::Current().Stop(handle);
}

void Component::StopAllSequences() { SequenceScheduler::Current().StopAll(this); }

// ---- GameObject ------------------------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Only the tree version moves. Remembered lists hold handles, which read empty for a deleted
  // object, so the set of names need not be walked again.
  ++treeVersion_;
  lifeline()->object = nullptr;
  // Needs `tag_` still intact, since the tag is the key under which this pointer is found.
  Unindex(this, tag_);
  // Children first, then our own components; the transform last, as others may still read it.
  children_.clear();
  while (components_.size() > 1) components_.pop_back();
  // Only the transform is left here: `Create` puts it at index 0 and the loop above removes from
  // the back.
  components_.clear();
}

// The parent or the world owns the new object; the returned pointer only borrows it. The transform
// is wired by hand instead of through `AddComponent`, so it raises no component version and no
// `ComponentAdded` call.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = go;
  go->transform_ = transform.get();
  go->transform_->typeNumber_ = detail::ComponentTypeNumber(typeid(*go->transform_));
  go->components_.push_back(std::move(transform));
  if (parent != nullptr) {
    go->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    World::Current().AddRoot(std::move(owned));
  }
  // Runs after linking because it reads the parent's flag: an object created under a hidden parent
  // starts out hidden, though its own switch is on.
  go->RefreshActiveInHierarchy();
  ++treeVersion_;
  ++namesVersion_;
  go->transform_->PlacementChanged();
  return go;
}

void GameObject::tag(std::string value) {
  if (value == tag_) return;
  // The old entry must go while `tag_` still names it. The early return for an equal tag also
  // keeps an object from being listed twice.
  Unindex(this, tag_);
  tag_ = std::move(value);
  if (tag_ != kUntagged) TagIndex()[tag_].push_back(this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  Component* c = component.get();
  c->gameObject_ = this;
  // `typeid` on the dereferenced pointer gives the actual derived type, which is what the cached
  // casts are keyed by. It and the owner are set before the world hears of the component.
  c->typeNumber_ = detail::ComponentTypeNumber(typeid(*c));
  components_.push_back(std::move(component));
  ++componentsVersion_;
  World::Current().ComponentAdded(*c);
  return c;
}

void GameObject::RefreshActiveInHierarchy() {
  // The parent's flag must already be fresh, which is why the recursion goes from the top down.
  activeInHierarchy_ = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  for (auto& child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  World::Current().ActivationChanged(*this);
}

Scene* GameObject::scene() const {
  const GameObject* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  // Only the top-level object's `scene_` is read; a nested object belongs to whatever scene its
  // root is in.
  return root->scene_;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  // Under the same parent this is only a move to the last place. A top-level object given a null
  // parent does not stop here and is detached and added again.
  if (newParent == parent_ && newParent != nullptr) {
    SetAsLastSibling();
    return;
  }
  // Refuse cycles: an object cannot move under its own descendant.
  for (GameObject* p = newParent; p != nullptr; p = p->parent_) {
    if (p == this) {
      Log::Error("cannot parent \"" + name_ + "\" under its own descendant \"" + newParent->name_ + "\"");
      return;
    }
  }
  // World values depend on the old parent, so they are read before the detach, as is the scene,
  // which is found through the root.
  const glm::vec3 worldPos = transform_->position();
  const glm::quat worldRot = transform_->rotation();
  const glm::vec3 worldScale = transform_->lossyScale();
  World& world = World::Current();
  Scene* before = scene();
  Scene* targetScene = newParent != nullptr ? nullptr : before;
  // Ownership passes through `self` between the two parents; until it is handed on, this local
  // pointer is all that keeps the object alive.
  std::unique_ptr<GameObject> self = world.Detach(*this);
  if (newParent != nullptr) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else {
    world.AddRoot(std::move(self), targetScene);
  }
  ++treeVersion_;
  if (scene() != before) ++namesVersion_;
  transform_->PlacementChanged();
  if (worldPositionStays) {
    transform_->rotation(worldRot);
    const glm::vec3 parentScale = parent_ != nullptr ? parent_->transform_->lossyScale() : glm::vec3(1.0f);
    // Divides out the new parent's scale per axis: a world scale of 6 under a parent scaled by 2
    // becomes a local scale of 3.
    transform_->localScale(worldScale / parentScale);
    transform_->position(worldPos);
  }
  world.ActivationChanged(*this);
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ != nullptr ? parent_->children_ : scene()->roots;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ != nullptr ? parent_->children_ : scene()->roots;
  const int from = GetSiblingIndex();
  // Also keeps `clamp` from running on an empty list, where its upper bound would be below its
  // lower one.
  if (from < 0) return;
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  // Moved out first, so that `erase` destroys an empty pointer and not the object.
  auto moving = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  // `to` is the place in the finished list. Moving A to 2 in A, B, C, D leaves B, C, D after the
  // erase, then gives B, C, A, D.
  list.insert(list.begin() + to, std::move(moving));
  ++treeVersion_;
}

// The large index is clamped to the last place.
void GameObject::SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

GameObject* GameObject::FindChild(std::string_view path) const {
  const auto parts = SplitPath(path);
  if (parts.empty()) return nullptr;
  return FollowPath(const_cast<GameObject*>(this), parts, 0, true);
}

GameObject* GameObject::FindDescendant(std::string_view wanted) const {
  for (const auto& child : children_) {
    if (child->name_ == wanted && !child->destroying_) return child.get();
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child wins over a direct second child.
    if (GameObject* deeper = child->FindDescendant(wanted)) return deeper;
  }
  return nullptr;
}

GameObject* GameObject::Find(std::string_view pathOrName) {
  const auto parts = SplitPath(pathOrName);
  if (parts.empty()) return nullptr;
  // A slash anywhere selects the path search, so "/Main" matches top-level objects only, while
  // "Main" matches at any depth. If the path fails under one root, the next root of that name is
  // tried.
  if (parts.size() > 1 || pathOrName.find('/') != std::string_view::npos) {
    for (GameObject* root : LoadedRootObjects()) {
      if (root->name_ != parts[0] || !root->activeInHierarchy_ || root->destroying_) continue;
      if (GameObject* found = FollowPath(root, parts, 1, false)) return found;
    }
    return nullptr;
  }
  // The objects of that name are remembered: the game and the bot ask for the same few names frame
  // after frame.
  static std::map<std::string, RememberedWalk, std::less<>> remembered;
  // One remembered list per name asked for, kept for the rest of the run, including names that
  // matched nothing.
  auto it = remembered.find(parts[0]);
  if (it == remembered.end()) it = remembered.emplace(std::string(parts[0]), RememberedWalk{}).first;
  const std::string_view name = parts[0];
  const auto& named = it->second.Objects([name](const GameObject& go) { return go.name_ == name; });
  // What a walk of the shown objects meets first: shown, as is every object above it.
  for (const Ref<GameObject>& ref : named) {
    GameObject* go = ref.Get();
    // The list is picked by name alone, so deletion, pending destruction and visibility have to be
    // checked on each call.
    if (go == nullptr || go->destroying_) continue;
    bool shown = true;
    for (const GameObject* at = go; at != nullptr && shown; at = at->parent_) shown = at->activeInHierarchy_;
    if (shown) return go;
  }
  return nullptr;
}

bool RememberedWalk::StillHolds() {
  const World* world = World::TryCurrent();
  const uint64_t names = GameObject::NamesVersion();
  const uint64_t version = GameObject::TreeVersion();
  // Names unchanged but the tree changed means the same objects in perhaps new places, so sorting
  // replaces a full walk. If sorting succeeds, the version is brought up to date and the next test
  // passes; if not, the caller walks again.
  if (world_ == world && names_ == names && version_ != version && GameObject::SortInWalkOrder(objects_))
    version_ = version;
  if (world_ == world && names_ == names && version_ == version) return true;
  world_ = world;
  names_ = names;
  version_ = version;
  return false;
}

bool GameObject::SortInWalkOrder(std::vector<Ref<GameObject>>& objects) {
  std::erase_if(objects, [](const Ref<GameObject>& ref) { return ref.Get() == nullptr; });
  // One object or none has no order to restore, which spares fetching the roots.
  if (objects.size() < 2) return true;
  const std::vector<GameObject*> roots = LoadedRootObjects();
  // Top-level place, then sibling places: the order a depth-first walk meets objects.
  std::vector<std::pair<std::vector<std::size_t>, Ref<GameObject>>> keyed;
  keyed.reserve(objects.size());
  for (const Ref<GameObject>& ref : objects) {
    std::vector<std::size_t> key;
    const GameObject* at = ref.Get();
    for (; at->parent_ != nullptr; at = at->parent_) {
      const auto& siblings = at->parent_->children_;
      const auto place = std::find_if(siblings.begin(), siblings.end(), [at](const auto& c) { return c.get() == at; });
      key.push_back(static_cast<std::size_t>(place - siblings.begin()));
    }
    const auto top = std::find(roots.begin(), roots.end(), at);
    // Leaves before anything is written back, so the list keeps its old order, less the deleted
    // entries.
    if (top == roots.end()) return false;
    key.push_back(static_cast<std::size_t>(top - roots.begin()));
    std::reverse(key.begin(), key.end());
    keyed.emplace_back(std::move(key), ref);
  }
  // Compares only the keys, since handles have no ordering. Keys read from the top down: {0, 3}
  // comes before {1}, and {1} before {1, 0}.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) objects[i] = keyed[i].second;
  return true;
}

GameObject* GameObject::FindIncludingInactive(std::string_view wanted) {
  GameObject* found = nullptr;
  for (GameObject* root : LoadedRootObjects()) {
    root->Walk(
        [&](GameObject& go) {
          // Returning false from the visitor ends the walk at the first match; the loop over the
          // roots then stops on `found`.
          if (go.name_ == wanted && !go.destroying_) found = &go;
          return found == nullptr;
        },
        true);
    if (found != nullptr) return found;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view wanted) {
  // Other tags come from the index. Untagged objects are not in it, so they are found by a walk
  // that skips hidden subtrees.
  if (wanted != kUntagged) {
    const auto tagged = TaggedShown(wanted, true);
    return tagged.empty() ? nullptr : tagged.front();
  }
  GameObject* found = nullptr;
  for (GameObject* root : LoadedRootObjects()) {
    root->Walk(
        [&](GameObject& go) {
          if (go.tag_ == wanted && !go.destroying_) found = &go;
          return found == nullptr;
        },
        false);
    if (found != nullptr) return found;
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view wanted) {
  if (wanted != kUntagged) return TaggedShown(wanted, false);
  std::vector<GameObject*> out;
  for (GameObject* root : LoadedRootObjects())
    root->Walk(
        [&](GameObject& go) {
          if (go.tag_ == wanted && !go.destroying_) out.push_back(&go);
          return true;
        },
        false);
  return out;
}

std::vector<GameObject*> LoadedRootObjects() {
  World* world = World::TryCurrent();
  // With no current world the list is empty, so the searches that loop over it find nothing
  // instead of failing.
  return world != nullptr ? world->RootObjects() : std::vector<GameObject*>{};
}

// ---- destruction -----------------------------------------------------------------------------

void Destroy(GameObject* object) {
  if (object != nullptr) World::Current().QueueDestroy(*object);
}

void Destroy(Component* component) {
  if (component == nullptr) return;
  // The owning object keeps a raw pointer to its transform and hands out a reference through it,
  // so the two must go together.
  if (component->IsTransform()) {
    Log::Error("a transform cannot be destroyed alone; destroy its object");
    return;
  }
  World::Current().QueueDestroy(*component);
}

void DestroyImmediate(GameObject* object) {
  if (object != nullptr) World::Current().DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  // Survival applies to whole trees: passing a nested object moves its root and everything under
  // it.
  GameObject* root = object;
  while (root->parent() != nullptr) root = root->parent();
  World::Current().MoveToSurvivors(*root);
}

}  // namespace engine
