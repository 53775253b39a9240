/*
 * Keeps a tree of counted nodes and pushes each count change to the callbacks bound along a path.
 * RedPointTree splits a path into segments and walks down from the root; the node setters store a
 * value and then raise the node's callbacks. Each node made while an engine is current registers
 * with that engine's hub, which empties the callback lists when the active scene changes.
 * Inserting and deleting write the counts directly and so raise nothing, while ChangeRedpointCnt
 * goes through the setter.
 */
#include "meta/red_point_tree.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

#include "platform/engine.h"
#include "platform/scene.h"

// Every node of one engine, so that a change of its active scene drops their badge callbacks.
// The engine holds the hub; nodes only point back weakly, so a node may outlive its engine (or be
// made without one) and simply stops hearing of scene changes.
struct RedPointSceneHub {
  // Plain pointers: a node adds itself in its constructor and takes itself out in its destructor.
  std::unordered_set<RedpointNode*> nodes;

  void DropBadges() {
    // Clears the list itself rather than going through the updateCb setter, so counts stay and no
    // callback runs.
    for (RedpointNode* node : nodes) node->_updateCb.Clear();
  }

  // One hub per engine (Engine::Service), listening to that engine's scene changes.
  static std::shared_ptr<RedPointSceneHub> ForCurrentWorld() {
    engine::Engine* current = engine::Engine::TryCurrent();
    if (current == nullptr) return nullptr;
    auto& hub = current->Service<std::shared_ptr<RedPointSceneHub>>();
    if (!hub) {
      hub = std::make_shared<RedPointSceneHub>();
      // The listener holds the hub weakly, so the subscription does not keep it alive and does
      // nothing once it is gone.
      std::weak_ptr<RedPointSceneHub> weak = hub;
      engine::SceneManager::activeSceneChanged().Add(engine::Callback<engine::SceneInfo, engine::SceneInfo>::Keyed(
          hub.get(), [weak](engine::SceneInfo, engine::SceneInfo) {
            if (auto alive = weak.lock()) alive->DropBadges();
          }));
    }
    return hub;
  }
};

namespace {

// Counts saturate rather than wrap.
int32_t Sum(int64_t a, int64_t b) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// ---- RedpointNode ----------------------------------------------------------------------------

RedpointNode::RedpointNode(std::string nodeName) : name(std::move(nodeName)) {
  if (auto hub = RedPointSceneHub::ForCurrentWorld()) {
    hub->nodes.insert(this);
    hub_ = hub;
  }
}

RedpointNode::~RedpointNode() {
  // The lock fails when the engine's hub went first, and then there is no set to leave.
  if (auto hub = hub_.lock()) hub->nodes.erase(this);
}

void RedpointNode::redpointCnt(int32_t value) {
  passCnt = value;
  if (!_updateCb.Empty()) _updateCb.Raise(value);
}

void RedpointNode::updateCb(engine::Action<int> value) {
  _updateCb = std::move(value);
  if (!_updateCb.Empty()) _updateCb.Raise(passCnt);
}

// ---- RedPointTree ----------------------------------------------------------------------------

void RedPointTree::Init() { root = std::make_shared<RedpointNode>("Root"); }

// "Root|Task|DayTask" gives Task and DayTask; "Root" gives an empty list, which the walkers take
// as the root itself. The views point into the caller's text, so that text must outlive them.
std::vector<std::string_view> RedPointTree::Segments(std::string_view name) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = name.find('|', start);
    const std::string_view segment =
        name.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    if (segment != "Root") segments.push_back(segment);
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return segments;
}

RedpointNode* RedPointTree::SearchNode(std::string_view name) const {
  if (name.empty()) {
    engine::Log::Info("name为空或null");
    return nullptr;
  }
  RedpointNode* at = root.get();
  for (std::string_view segment : Segments(name)) {
    if (at == nullptr) return nullptr;
    auto it = at->children.find(segment);
    at = it == at->children.end() ? nullptr : it->second.get();
  }
  return at;
}

void RedPointTree::InsertNode(std::string_view name) {
  if (name.empty() || !root) return;
  // Nodes made on the way to a longer path count as inserted too: after "Root|Task|DayTask",
  // inserting "Root|Task" stops here.
  if (SearchNode(name) != nullptr) {
    engine::Log::Warning("你已经插入过该节点了, name: " + std::string(name));
    return;
  }
  engine::Log::Info("插入节点, name: " + std::string(name));
  // passCnt counts the insertions that pass through a node, endCnt those that end at it. Inserting
  // Task|DayTask and then Task|MainTask leaves the root and Task at 2 and each leaf at 1.
  root->passCnt = Sum(root->passCnt, 1);
  RedpointNode* at = root.get();
  for (std::string_view segment : Segments(name)) {
    auto& child = at->children[std::string(segment)];
    if (!child) child = std::make_shared<RedpointNode>(std::string(segment));
    child->passCnt = Sum(child->passCnt, 1);
    at = child.get();
  }
  at->endCnt = Sum(at->endCnt, 1);
}

void RedPointTree::DeleteNode(std::string_view, std::string_view name) {
  if (SearchNode(name) == nullptr) {
    engine::Log::Info("节点不存在, name: " + std::string(name));
    return;
  }
  root->passCnt = Sum(root->passCnt, -1);
  RedpointNode* at = root.get();
  for (std::string_view segment : Segments(name)) {
    // SearchNode has just found the whole path, so this lookup succeeds at each step.
    auto it = at->children.find(segment);
    RedpointNode* child = it->second.get();
    child->passCnt = Sum(child->passCnt, -1);
    // With Task at 2 and DayTask at 1, deleting Task|DayTask leaves Task at 1 and drops DayTask at
    // 0.
    if (child->passCnt == 0) {
      at->children.erase(it);  // and the whole subtree with it
      return;
    }
    at = child;
  }
  at->endCnt = Sum(at->endCnt, -1);
}

void RedPointTree::ChangeRedpointCnt(std::string_view name, int32_t delta) {
  RedpointNode* node = SearchNode(name);
  if (node == nullptr) {
    engine::Log::Info("节点不存在, name: " + std::string(name));
    return;
  }
  int64_t change = delta;
  if (node->passCnt + change < 0) {
    engine::Log::Info("红点数不够减了, name: " + std::string(name));
    // The clamp is taken from the target node and applied to the whole path: at a count of 3, a
    // delta of -5 becomes -3 for the ancestors as well.
    change = -static_cast<int64_t>(node->passCnt);
  }
  // Badge callbacks run along the way and may reshape the tree: hold each node while it is in use
  // and stop where the path no longer leads.
  std::shared_ptr<RedpointNode> at = root;
  at->redpointCnt(Sum(at->passCnt, change));
  for (std::string_view segment : Segments(name)) {
    auto it = at->children.find(segment);
    if (it == at->children.end()) return;
    std::shared_ptr<RedpointNode> child = it->second;
    child->redpointCnt(Sum(child->passCnt, change));
    at = std::move(child);
  }
  at->endCnt = Sum(at->endCnt, change);
}

void RedPointTree::SetCallBack(std::string_view name, std::string_view, engine::Callback<int> cb) {
  RedpointNode* node = SearchNode(name);
  if (node == nullptr) {
    engine::Log::Info("节点不存在, name: " + std::string(name));
    return;
  }
  // Works on a copy, because the setter replaces the list and raises it whole: callbacks bound
  // earlier run again with the current count.
  engine::Action<int> list = node->updateCb();
  list.Add(std::move(cb));
  node->updateCb(std::move(list));
}

void RedPointTree::RemoveCallBack(std::string_view name, std::string_view, const engine::Callback<int>& action) {
  RedpointNode* node = SearchNode(name);
  if (node == nullptr) {
    engine::Log::Info("节点不存在, name: " + std::string(name));
    return;
  }
  engine::Action<int> list = node->updateCb();
  list.Remove(action);
  // The callbacks that remain are raised once more here with the current count.
  node->updateCb(std::move(list));
}

int32_t RedPointTree::GetRedpointCnt(std::string_view name) const {
  const RedpointNode* node = SearchNode(name);
  return node == nullptr ? 0 : node->passCnt;
}
