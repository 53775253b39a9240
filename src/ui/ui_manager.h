// Which camera draws the interface. Every canvas of ours is drawn straight over the screen (canvas
// units are the interface's screen points), so there is no interface camera.
#pragma once

#include "platform/camera.h"
#include "platform/object.h"

class UIManager : public engine::Component {
 public:
  std::string_view TypeName() const override { return "UIManager"; }

  static UIManager* Instance() { return instance_.Get(); }
  static UIManager* GetInstance() { return Instance(); }
  // The camera that draws the interface, or absent for canvases drawn over the screen.
  engine::Camera* UICamera() const { return uiCamera_.Get(); }

 protected:
  void Start() override;

 private:
  static inline engine::Ref<UIManager> instance_;
  engine::Ref<engine::Camera> uiCamera_;
};
