// The base of every panel: a scene object whose controls are found and bound once, by the names
// of its child objects. Names ending in "Text", "Button", "Icon", "Image" or "Toggle" get their
// wrapper and are handed to the matching setting hook; in the base, buttons whose names start
// with "Exit" close the panel and those starting with "Leave" hide it.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

class BaseButton;
class BaseText;
class BaseToggle;

class BasePanel : public engine::Component {
 public:
  std::string_view TypeName() const override { return "BasePanel"; }

  // On screen: true from construction, then following the object's activation.
  virtual bool IsShow() const { return isShow_; }
  virtual void IsShow(bool value) { isShow_ = value; }
  bool IsInit() const { return isInit_; }

  // Binds the panel once; a repeated call only writes "<name>:重复初始化".
  virtual void Init();
  // Closes the panel (Panel::PushPanel of its object).
  virtual void PushPanel();
  // Refreshes what the panel shows.
  virtual void UpData() {}

 protected:
  void Start() override {}
  void OnEnable() override { IsShow(true); }
  void OnDisable() override { IsShow(false); }

  virtual void FindChild();
  virtual void ToggleSetting(const std::string& name, BaseToggle* toggle);
  virtual void IconSetting(const std::string& name, engine::Image* icon);
  virtual void ImageSetting(const std::string& name, engine::Image* image);
  virtual void TextSetString(const std::string& name, BaseText* btx);
  virtual void ButtonBindAction(const std::string& name, BaseButton* btn);

  // The panel's own object, then every descendant depth first in child order, inactive ones
  // included; taken by the first Init.
  std::vector<engine::Ref<engine::GameObject>> AllChild;

 private:
  bool isShow_ = true;
  bool isInit_ = false;
  void HidePanel();
};
