#include "ui/ui_manager.h"

void UIManager::Start() {
  instance_ = this;
  // The engine lays every canvas over the screen: whichever "Canvas" the scene has, no camera.
  uiCamera_.Reset();
}
