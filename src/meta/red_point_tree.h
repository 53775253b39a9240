// Notification badges (red points) counted in a tree of named nodes addressed by paths such as
// "Root|Task|DayTask". A count change at a node is added to every node on its path, so a badge on
// a parent shows the sum of its children. Badge callbacks bound to a node are dropped whenever the
// active scene changes (the badges of the old scene are gone); counts and nodes stay.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"

struct RedPointSceneHub;

class RedpointNode {
 public:
  explicit RedpointNode(std::string nodeName);
  ~RedpointNode();
  RedpointNode(const RedpointNode&) = delete;
  RedpointNode& operator=(const RedpointNode&) = delete;

  std::string name;
  int32_t passCnt = 0;
  int32_t endCnt = 0;
  std::map<std::string, std::shared_ptr<RedpointNode>, std::less<>> children;

  int32_t redpointCnt() const { return passCnt; }
  // Stores the count, then tells the badge callbacks (if any) the new value.
  void redpointCnt(int32_t value);

  const engine::Action<int>& updateCb() const { return _updateCb; }
  // Stores the list, then runs it at once with the current count when it is not empty, so a freshly
  // bound badge shows the count straight away.
  void updateCb(engine::Action<int> value);

 private:
  friend struct RedPointSceneHub;
  engine::Action<int> _updateCb;
  std::weak_ptr<RedPointSceneHub> hub_;
};

class RedPointTree {
 public:
  // The paths the game's features are meant to use.
  struct NodeNames {
    static constexpr std::string_view Root = "Root";
    static constexpr std::string_view ModelA = "Root|ModelA";
    static constexpr std::string_view ModelA_Sub_1 = "Root|ModelA|ModelA_Sub_1";
    static constexpr std::string_view ModelA_Sub_2 = "Root|ModelA|ModelA_Sub_2";
    static constexpr std::string_view ModelB = "Root|ModelB";
    static constexpr std::string_view ModelB_Sub_1 = "Root|ModelB|ModelB_Sub_1";
    static constexpr std::string_view ModelB_Sub_2 = "Root|ModelB|ModelB_Sub_2";
    static constexpr std::string_view Task = "Root|Task";
    static constexpr std::string_view MainTask = "Root|Task|MainTask";
    static constexpr std::string_view DayTask = "Root|Task|DayTask";
    static constexpr std::string_view CheckIn = "Root|CheckIn";
    static constexpr std::string_view Rotary = "Root|Rotary";
    static constexpr std::string_view Chest = "Root|Chest";
    static constexpr std::string_view OffGold = "Root|OffGold";
  };

  // A tree holds its root from the start; Init starts it afresh.
  RedPointTree() { Init(); }

  std::shared_ptr<RedpointNode> root;

  void Init();
  // The node at a path ("Root" segments are skipped wherever they stand), or absent.
  RedpointNode* SearchNode(std::string_view name) const;
  void InsertNode(std::string_view name);
  void DeleteNode(std::string_view Parent, std::string_view name);
  // Adds `delta` to every node on the path (root first); a decrease below 0 is clamped to 0.
  void ChangeRedpointCnt(std::string_view name, int32_t delta);
  void SetCallBack(std::string_view name, std::string_view key, engine::Callback<int> cb);
  void RemoveCallBack(std::string_view name, std::string_view key, const engine::Callback<int>& action);
  int32_t GetRedpointCnt(std::string_view name) const;

  // The segments of a path, "Root" left out.
  static std::vector<std::string_view> Segments(std::string_view name);
};

// What a badge label needs: a component whose text can be set.
template <typename T>
concept BadgeLabel = std::is_base_of_v<engine::Component, T> && requires(T& label, std::string text) {
  label.text(text);
};

// Binds badge labels to paths of a tree. The label's parent object is the badge: it shows while the
// count is above 0.
class RedPointUI {
 public:
  explicit RedPointUI(RedPointTree* tree) : RT(tree) {}

  RedPointTree* RT;

  // A numbered badge: the label shows the count. Returns the current count.
  template <BadgeLabel Label>
  int32_t SetUI(std::string_view names, Label* go) {
    engine::Ref<Label> label(go);
    RT->SetCallBack(names, {},
                    engine::Callback<int>::Keyed(
                        go, [label](int count) { UpdateRedPoint(count, label.Get()); }, go));
    const int32_t count = RT->GetRedpointCnt(names);
    UpdateRedPoint(count, go);
    return count;
  }

  template <BadgeLabel Label>
  static void UpdateRedPoint(int32_t num, Label* go) {
    if (go == nullptr) return;
    go->text(std::to_string(num));
    if (engine::GameObject* badge = go->gameObject().parent()) badge->SetActive(num > 0);
  }

  // A plain dot without a number: the label itself is hidden. Returns the current count.
  template <BadgeLabel Label>
  int32_t SetNormalUI(std::string_view names, Label* go) {
    if (go != nullptr) go->gameObject().SetActive(false);
    engine::Ref<Label> label(go);
    RT->SetCallBack(names, {},
                    engine::Callback<int>::Keyed(
                        go, [label](int count) { UpdateRedPointNormal(count, label.Get()); }, go));
    const int32_t count = RT->GetRedpointCnt(names);
    UpdateRedPointNormal(count, go);
    engine::Log::InfoF("{0}.redNum = {1}", names, count);
    return count;
  }

  template <BadgeLabel Label>
  static void UpdateRedPointNormal(int32_t redNum, Label* go) {
    if (go == nullptr) return;
    if (engine::GameObject* badge = go->gameObject().parent()) badge->SetActive(redNum > 0);
  }
};
