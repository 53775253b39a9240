// The daily features' screens: the sign-in pop-up (seven login days, today's highlighted), the
// daily task pop-up (every shown task with its bar, target and award, and the daily chest) and the
// main screen's two entries with their red badges.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "meta/red_point_tree.h"
#include "platform/object.h"
#include "ui/base_panel.h"

class PlayerManager;

class SignInPanel : public BasePanel {
 public:
  static constexpr const char* Path = "Prefab/UI/SignInPanel";
  std::string_view TypeName() const override { return "SignInPanel"; }
  void UpData() override;
  // The claim button: today's gold and stamina, once a day.
  void SignIn();

 protected:
  void Start() override;
  void OnEnable() override;
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;
};

class DayTaskPanel : public BasePanel {
 public:
  static constexpr const char* Path = "Prefab/UI/DayTaskPanel";
  std::string_view TypeName() const override { return "DayTaskPanel"; }
  // Rebuilds the rows from the book.
  void UpData() override;
  void OpenChest();

 protected:
  void Start() override;
  void OnEnable() override;
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;

 private:
  std::vector<engine::Ref<engine::GameObject>> rows_;
};

// On the main screen's entry column: opens the two pop-ups and keeps their badges, counted in the
// badge tree ("Root|CheckIn", "Root|Task|DayTask", "Root|Chest").
class DailyEntries : public engine::Component {
 public:
  std::string_view TypeName() const override { return "DailyEntries"; }
  RedPointTree tree;
  // Recounts what there is to claim and moves the tree's counts to it.
  void Recount();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void SetCount(std::string_view path, int32_t count);
  void Bind(const char* buttonName, const char* panelPath, std::string_view badgePath);
  bool started_ = false;
};
