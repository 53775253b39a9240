/*
 * Builds live object trees from prefab files, scenes and existing objects, and writes live trees
 * out as JSON. One builder walks the JSON: it creates an object, places it, adds its components
 * and then goes down into its children. Fields that point at other objects leave pending
 * references in a shared FieldContext, and these are resolved after the tree stands, since a
 * target may be built later than the field naming it. Errors gather in the same context and are
 * reported last, so a faulty entry does not stop the rest. Copying an object means serializing it
 * and building from the result.
 */
#include "platform/prefab.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/internal/world.h"
#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/parse_int.h"
#include "platform/resources.h"
#include "platform/transform.h"

namespace engine {

using nlohmann::json;

// ---- prefab resource -------------------------------------------------------------------------

const std::vector<std::string_view>& Prefab::Extensions() {
  static const std::vector<std::string_view> extensions{".json"};
  return extensions;
}

std::shared_ptr<Prefab> Prefab::Parse(const std::string& path, std::string bytes, std::string& error) {
  auto prefab = std::make_shared<Prefab>();
  prefab->file = path;
  if (!ParseJson(bytes, prefab->tree, error)) return nullptr;
  // Scenes are loaded as this type too, so just the general shape is checked here; unknown members
  // and wrong kinds come out when the tree is built.
  if (!prefab->tree.is_object()) {
    error = "the top level is not a JSON object";
    return nullptr;
  }
  if (prefab->tree.empty()) {
    error = "an empty object: neither an object tree nor a scene";
    return nullptr;
  }
  return prefab;
}

const std::string& Prefab::name() const {
  // The function returns a reference, so a missing name needs a string that outlives the call.
  // Otherwise the result points into the tree and lasts as long as the prefab does.
  static const std::string none;
  auto it = tree.find("name");
  return it != tree.end() && it->is_string() ? it->get_ref<const std::string&>() : none;
}

// ---- building --------------------------------------------------------------------------------

namespace {

// The members an object node may have; anything else is a mistake, or a file of another kind.
bool IsNodeMember(const std::string& key) {
  static constexpr std::string_view members[] = {"name",  "tag",  "active",     "position", "rotation",
                                                 "scale", "rect", "components", "children", "include"};
  return std::find(std::begin(members), std::end(members), key) != std::end(members);
}

}  // namespace

// The state of one build. The context is held by reference and must outlive the builder. Call
// Build once or several times, then ResolveReferences, then Report; reporting earlier would miss
// the references that lead nowhere.
class PrefabBuilder {
 public:
  // `fromFile`: the tree is a packed file's, whose problems are the file's (kept by the cache);
  // a copy of live objects has no file to blame.
  PrefabBuilder(std::string file, FieldContext& ctx, bool fromFile = true)
      : file_(std::move(file)), ctx_(ctx), fromFile_(fromFile) {}

  GameObject* Build(const json& given, GameObject* parent, const std::string& where) {
    // {"include": "Prefab/Part", ...}: the object tree of another file, built in place; the
    // node's own members (name, active, rect, ...) replace the included file's top-level ones.
    // It lets a large scene be split into files that different people can edit.
    json merged;
    const json* nodePtr = &given;
    if (auto inc = given.find("include"); inc != given.end()) {
      const std::string here = where.empty() ? "include" : where + "/include";
      if (!inc->is_string()) {
        Problem(here, "\"include\" is not text");
      } else if (includeDepth_ >= kMaxIncludeDepth) {
        Problem(here, QuoteText(inc->get_ref<const std::string&>()) + " includes itself");
      } else if (auto part = Resources::Load<Prefab>(inc->get<std::string>()); part == nullptr) {
        Problem(here, QuoteText(inc->get_ref<const std::string&>()) + " cannot be read");
      } else {
        // A copy, because the loaded part is shared. Members are replaced whole: a "components"
        // list in the node takes the place of the part's list and is not joined to it. The node's
        // own "include" is held back, or the same part would be included over and over; one
        // belonging to the part stays and is followed by the nested Build.
        merged = part->tree;
        for (const auto& [key, value] : given.items())
          if (key != "include") merged[key] = value;
        ++includeDepth_;
        // What is wrong inside is the included file's to mend.
        std::string includer = std::exchange(file_, part->file);
        GameObject* built = Build(merged, parent, where);
        file_ = std::move(includer);
        --includeDepth_;
        return built;
      }
      // The include failed, so the node is still built from its own members and the rest of the
      // tree keeps its shape.
      merged = given;
      merged.erase("include");
      nodePtr = &merged;
    }
    const json& node = *nodePtr;
    auto named = node.find("name");
    const bool hasName = named != node.end() && named->is_string();
    const std::string name = hasName ? named->get<std::string>() : std::string("GameObject");
    // Names the object in messages by its path, such as "Panel/Title"; an object without a name
    // appears as "GameObject".
    const std::string here = where.empty() ? name : where + "/" + name;
    if (named != node.end() && !hasName) Problem(here, "\"name\" is not text");
    for (const auto& [key, value] : node.items())
      if (!IsNodeMember(key)) Problem(here, "unknown member " + QuoteText(key));
    GameObject* go = GameObject::Create(name, parent);
    if (auto tag = node.find("tag"); tag != node.end() && tag->is_string()) go->tag(tag->get<std::string>());
    if (auto active = node.find("active"); active != node.end() && active->is_boolean())
      go->SetActive(active->get<bool>());
    ReadTransform(node, go->transform(), here);
    if (auto components = node.find("components"); components != node.end()) {
      if (!components->is_array()) {
        Problem(here, "\"components\" is not a list");
      } else {
        for (const auto& entry : *components) ReadComponent(entry, *go, here);
      }
    }
    if (auto children = node.find("children"); children != node.end()) {
      if (!children->is_array()) {
        Problem(here, "\"children\" is not a list");
      } else {
        for (const auto& child : *children) {
          if (child.is_object())
            Build(child, go, here);
          else
            Problem(here, "a child is not an object");
        }
      }
    }
    return go;
  }

  void ResolveReferences(const std::vector<GameObject*>& sceneRoots) {
    // A path that leads nowhere is assigned as null, after Resolve has noted the error.
    for (auto& pending : ctx_.references_) pending.assign(Resolve(pending.path, sceneRoots));
    ctx_.references_.clear();
  }

  void Report() const {
    for (const auto& e : ctx_.errors) {
      if (fromFile_)
        ReportFileProblem(e);
      else
        Log::Error(e);
    }
  }

 private:
  std::string file_;
  FieldContext& ctx_;
  bool fromFile_;
  static constexpr int kMaxIncludeDepth = 16;
  int includeDepth_ = 0;

  void Problem(const std::string& where, const std::string& what) {
    ctx_.errors.push_back(file_ + ": object \"" + where + "\": " + what);
  }

  void ReadTransform(const json& node, Transform& t, const std::string& here) {
    glm::vec3 v3{};
    if (auto it = node.find("position"); it != node.end()) {
      // A bad value is reported and the transform keeps what it had; the members after it are
      // still read.
      if (ReadField(*it, v3, ctx_))
        t.localPosition(v3);
      else
        Problem(here, "bad \"position\"");
    }
    if (auto it = node.find("rotation"); it != node.end()) {
      if (ReadField(*it, v3, ctx_))
        t.localEulerAngles(v3);
      else
        Problem(here, "bad \"rotation\"");
    }
    if (auto it = node.find("scale"); it != node.end()) {
      if (ReadField(*it, v3, ctx_))
        t.localScale(v3);
      else
        Problem(here, "bad \"scale\"");
    }
    auto rect = node.find("rect");
    if (rect == node.end()) return;
    if (!rect->is_object()) {
      Problem(here, "\"rect\" is not an object");
      return;
    }
    // The mere presence of "rect", even an empty one, makes the transform a rectangle.
    t.isRect(true);
    struct Member {
      const char* key;
      // The pointer type picks the setter that takes a vec2, as the getter has the same name.
      void (Transform::*set)(glm::vec2);
    };
    static constexpr Member members[] = {{"anchorMin", &Transform::anchorMin},
                                         {"anchorMax", &Transform::anchorMax},
                                         {"pivot", &Transform::pivot},
                                         {"anchoredPosition", &Transform::anchoredPosition},
                                         {"sizeDelta", &Transform::sizeDelta}};
    // Stretch first: the other members may then offset it.
    if (auto stretch = rect->find("stretch"); stretch != rect->end() && stretch->is_boolean() && stretch->get<bool>())
      t.StretchOverParent();
    for (const auto& [key, value] : rect->items()) {
      // Already applied above. The JSON library walks keys in alphabetical order, which would put
      // "stretch" after the other members and let it override them.
      if (key == "stretch") continue;
      const Member* m = nullptr;
      for (const auto& candidate : members)
        if (key == candidate.key) m = &candidate;
      glm::vec2 v2{};
      if (m == nullptr) {
        Problem(here, "unknown rect member " + QuoteText(key));
      } else if (ReadField(value, v2, ctx_)) {
        (t.*(m->set))(v2);
      } else {
        Problem(here, "bad rect member " + QuoteText(key));
      }
    }
  }

  void ReadComponent(const json& entry, GameObject& go, const std::string& here) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Problem(here, "a component without a \"type\"");
      return;
    }
    const std::string typeName = entry["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Current().Find(typeName);
    if (type == nullptr) {
      Problem(here, "unknown component type " + QuoteText(typeName));
      return;
    }
    Component* c = go.AddComponent(type->create());
    for (const auto& [key, value] : entry.items()) {
      if (key == "type") continue;
      // Belongs to the component itself and not to the type's field table, so it is handled before
      // the lookup.
      if (key == "enabled") {
        if (value.is_boolean())
          c->enabled(value.get<bool>());
        else
          Problem(here, typeName + ".enabled is not true or false");
        continue;
      }
      const FieldInfo* field = type->FindField(key);
      if (field == nullptr) {
        Problem(here, typeName + " has no field " + QuoteText(key));
        continue;
      }
      // Marks where this field's own messages begin. Codecs add bare texts, and without the mark
      // the loop below would put a second prefix on messages from earlier fields.
      const std::size_t before = ctx_.errors.size();
      const bool read = field->read(*c, value, ctx_);
      // What a codec found inside the value gets the place it was found.
      for (std::size_t i = before; i < ctx_.errors.size(); ++i)
        ctx_.errors[i] = file_ + ": object \"" + here + "\": " + typeName + "." + key + ": " + ctx_.errors[i];
      if (!read) Problem(here, typeName + "." + key + " has a value of the wrong kind: " + QuoteJson(value));
    }
  }

  // A whole number at `pos` up to the next '/' or the end; false for anything else.
  static bool ReadIndex(const std::string& path, std::size_t& pos, std::size_t& index) {
    // Without a further '/', find gives npos and the minimum makes it the end of the text. An
    // empty stretch, as after the last slash of "@2/", is no number and fails. The position moves
    // only on success.
    const std::size_t end = std::min(path.find('/', pos), path.size());
    const auto read = ParseInt<std::size_t>(std::string_view(path).substr(pos, end - pos));
    if (!read) return false;
    index = *read;
    pos = end;
    return true;
  }

  GameObject* Resolve(const std::string& path, const std::vector<GameObject*>& sceneRoots) {
    // The first character decides the search: "#n" is an entry in the list of outside objects,
    // "@i/j" goes down by child index, and a leading '/' or any other path in a scene starts at a
    // root object's name. Other paths are looked up below the root of the built tree, not below
    // the object that holds the reference.
    if (path.empty()) return ctx_.root;
    GameObject* found = nullptr;
    // Copies write "#n" and "@i/j"; a file may hold anything, so a malformed one leads nowhere.
    if (path[0] == '#') {
      std::size_t pos = 1, index = 0;
      // The number must fill the rest of the path, so "#1/2" is refused, and so is an index past
      // the end of the list.
      if (ReadIndex(path, pos, index) && pos == path.size() && index < ctx_.outside.size())
        found = ctx_.outside[index].Get();
    } else if (path[0] == '@') {
      GameObject* at = ctx_.root;
      std::size_t pos = 1, index = 0;
      // "@2/0" goes to the root's child 2 and then to that child's child 0. A plain "@" skips the
      // loop and means the root itself.
      while (at != nullptr && pos < path.size()) {
        if (pos > 1 && path[pos] == '/') ++pos;
        at = ReadIndex(path, pos, index) ? at->GetChild(index) : nullptr;
      }
      found = at;
    } else if (path[0] == '/' || ctx_.sceneRoots) {
      const std::string rest = path[0] == '/' ? path.substr(1) : path;
      // "/Canvas/Menu" splits into the root name "Canvas" and the path "Menu" below it; without a
      // slash the root itself is meant.
      const std::size_t slash = rest.find('/');
      const std::string first = rest.substr(0, slash);
      // The roots being built come before those already loaded, so a name found in both leads into
      // the new scene. When a root of the right name lacks the child, the search goes on to the
      // next root of that name.
      std::vector<GameObject*> roots = sceneRoots;
      for (GameObject* r : LoadedRootObjects()) roots.push_back(r);
      for (GameObject* r : roots) {
        if (r->name() != first) continue;
        found = slash == std::string::npos ? r : r->FindChild(rest.substr(slash + 1));
        if (found != nullptr) break;
      }
    } else if (ctx_.root != nullptr) {
      found = ctx_.root->FindChild(path);
    }
    if (found == nullptr) ctx_.errors.push_back(file_ + ": the reference " + QuoteText(path) + " leads nowhere");
    return found;
  }
};

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
  World& world = World::Current();
  FieldContext ctx;
  PrefabBuilder builder(prefab.file, ctx);
  GameObject* root = nullptr;
  {
    // Holds back activation hooks while the tree is half built. They run after the block, when the
    // references are set, so a component does not wake with its fields still unresolved.
    World::HookBlock block(world);
    root = builder.Build(prefab.tree, parent, "");
    ctx.root = root;
    builder.ResolveReferences({});
  }
  builder.Report();
  // A root that is inactive, or sits under an inactive parent, gets no hooks now but is returned
  // all the same.
  if (Ref<GameObject> alive(root); alive && root->activeInHierarchy()) world.RunActivationHooks(*root);
  return root;
}

std::vector<std::string> CheckPrefab(const Prefab& prefab) {
  World& world = World::Current();
  FieldContext ctx;
  PrefabBuilder builder(prefab.file, ctx);
  GameObject* holder = nullptr;
  {
    World::HookBlock block(world);
    // Under an inactive holder nothing of the copy wakes, now or later.
    holder = GameObject::Create("prefab check");
    holder->SetActive(false);
    // Checking is a real build, so it finds the same problems as Instantiate. The root is the
    // built object and not the holder, which keeps the paths in references the same as well.
    ctx.root = builder.Build(prefab.tree, holder, "");
    builder.ResolveReferences({});
  }
  builder.Report();
  // Destroying the holder takes the checked tree with it.
  world.DestroyNow(*holder);
  return ctx.errors;
}

namespace {

// Placements as the vector fields write them.
template <int N>
json WriteVector(const glm::vec<N, float>& v) {
  json out;
  WriteField(out, v, FieldContext{});
  return out;
}

// Writes the members that Build reads, so a new member has to be added here, in Build and in
// IsNodeMember, or copies lose it or report it as unknown.
json SerializeNode(GameObject& go, FieldContext& ctx) {
  json node;
  node["name"] = go.name();
  node["tag"] = go.tag();
  node["active"] = go.activeSelf();
  Transform& t = go.transform();
  // Under a rectangle, x and y follow from the rect fields; anywhere else they are plain values.
  const bool laidOut = t.isRect() && t.parent() != nullptr && t.parent()->isRect();
  node["position"] = WriteVector(laidOut ? glm::vec3(0.0f, 0.0f, t.localPosition().z) : t.localPosition());
  node["rotation"] = WriteVector(t.localEulerAngles());
  node["scale"] = WriteVector(t.localScale());
  if (t.isRect()) {
    node["rect"] = {{"anchorMin", WriteVector(t.anchorMin())},
                    {"anchorMax", WriteVector(t.anchorMax())},
                    {"pivot", WriteVector(t.pivot())},
                    {"anchoredPosition", WriteVector(t.anchoredPosition())},
                    {"sizeDelta", WriteVector(t.sizeDelta())}};
  }
  json components = json::array();
  const ComponentRegistry& registry = ComponentRegistry::Current();
  for (const auto& c : go.components()) {
    // The transform is already written as position, rotation, scale and rect. Components on their
    // way out are skipped, or the copy would bring them back.
    if (c.get() == &t || c->IsDestroying()) continue;
    const ComponentType* type = registry.TypeOf(*c);
    if (type == nullptr) {
      Log::Warning("copy of \"" + go.name() + "\" leaves out a component of an unregistered type");
      continue;
    }
    json entry;
    entry["type"] = type->name;
    // Written only when false; the reader leaves a component without this member as it was
    // created.
    if (!c->enabled()) entry["enabled"] = false;
    // Writing a field may add objects outside the tree to the context, which the copying
    // Instantiate hands on to its builder.
    for (const auto& field : type->fields) field.write(*c, entry[field.name], ctx);
    components.push_back(std::move(entry));
  }
  node["components"] = std::move(components);
  json children = json::array();
  for (const auto& child : go.children())
    if (!child->IsDestroying()) children.push_back(SerializeNode(*child, ctx));
  node["children"] = std::move(children);
  return node;
}

}  // namespace

json SerializeTree(GameObject& root) {
  FieldContext ctx;
  ctx.root = &root;
  return SerializeNode(root, ctx);
}

GameObject* Instantiate(GameObject& original, GameObject* parent) {
  FieldContext writeCtx;
  writeCtx.root = &original;
  // The whole tree is written out before anything is created, so the parent may even lie inside
  // the original without the copy picking up itself.
  const json tree = SerializeNode(original, writeCtx);
  World& world = World::Current();
  FieldContext ctx;
  // A "#n" in the tree is an index into this list, so the builder needs the very list that the
  // writing filled.
  ctx.outside = writeCtx.outside;
  PrefabBuilder builder("copy of " + original.name(), ctx, false);
  GameObject* root = nullptr;
  {
    World::HookBlock block(world);
    root = builder.Build(tree, parent, "");
    // References within the original were written as paths from its root. Resolving them from the
    // new root makes them point at the copy's own objects.
    ctx.root = root;
    builder.ResolveReferences({});
  }
  builder.Report();
  if (Ref<GameObject> alive(root); alive && root->activeInHierarchy()) world.RunActivationHooks(*root);
  return root;
}

std::vector<GameObject*> BuildScene(const Prefab& scene, Scene&) {
  FieldContext ctx;
  // Makes reference paths start at root objects by name, as a scene has many roots and no single
  // one to search below.
  ctx.sceneRoots = true;
  PrefabBuilder builder(scene.file, ctx);
  std::vector<GameObject*> roots;
  auto objects = scene.tree.find("objects");
  for (const auto& [key, value] : scene.tree.items())
    if (key != "objects") ctx.errors.push_back(scene.file + ": unknown member " + QuoteText(key) + " of a scene");
  if (objects == scene.tree.end() || !objects->is_array()) {
    ctx.errors.push_back(scene.file + ": a scene needs an \"objects\" list");
  } else {
    for (const auto& node : *objects) {
      if (node.is_object()) {
        // Unlike Instantiate, this takes no hook block and runs no activation hooks itself.
        roots.push_back(builder.Build(node, nullptr, ""));
      } else {
        ctx.errors.push_back(scene.file + ": an entry of \"objects\" is not an object");
      }
    }
  }
  // Done once, after the last root is built, so an object may refer to one in a root listed after
  // its own.
  builder.ResolveReferences(roots);
  builder.Report();
  return roots;
}

}  // namespace engine
