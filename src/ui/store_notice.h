// Tells the player what happened to the stored progress: a damaged save found at start (kept
// aside, the game starts afresh), and a disk that refuses the changes. That notice stands while
// anything is unsaved, once per spell of refusals; when everything is stored it goes and a tip
// says so.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/object.h"

class TipPanel;

class StoreNotice final : public engine::Component {
 public:
  static constexpr std::string_view kUnsaved = "存储空间不足，进度暂未保存。请释放空间，游戏会自动重试。";
  static constexpr std::string_view kSaved = "空间已恢复，进度已全部保存。";
  // How long the damaged-save notice stands, in seconds.
  static constexpr float kDamagedSeconds = 8.0f;
  // "存档文件已损坏，已另存为 <file>，游戏将从头开始。"
  static std::string DamagedText(std::string_view keptAs);

  std::string_view TypeName() const override { return "StoreNotice"; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
  bool told_ = false;  // this spell of refusals has been shown
  engine::Ref<TipPanel> notice_;

  void Follow(std::size_t unsaved);
};
