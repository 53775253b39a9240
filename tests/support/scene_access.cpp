/*
 * Turns slash-separated paths into scene objects for the tests; LabelAt and TapAt both go through
 * ObjectAt, and each handles a missing object in its own way.
 */
#include "scene_access.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/ui.h"
#include "ui/base_text.h"

namespace testing_support {

engine::GameObject* ObjectAt(const std::string& path) {
  const auto slash = path.find('/');
  engine::GameObject* root = engine::GameObject::FindIncludingInactive(path.substr(0, slash));
  if (root == nullptr || slash == std::string::npos) return root;
  // The rest goes to FindChild in one piece: "PanelCanvas/MainLable/Gold" looks up "PanelCanvas",
  // then "MainLable/Gold" below it. A path without a slash has already returned the root.
  return root->FindChild(path.substr(slash + 1));
}

std::string LabelAt(const std::string& path) {
  engine::GameObject* go = ObjectAt(path);
  if (go == nullptr) return "<nothing at " + path + ">";
  if (auto* label = go->GetComponent<BaseText>()) return label->text();
  if (auto* text = go->GetComponent<engine::Text>()) return text->text();
  return "<no label at " + path + ">";
}

void TapAt(TestEngine& t, const std::string& path) {
  engine::GameObject* go = ObjectAt(path);
  if (go == nullptr) {
    ADD_FAILURE() << "nothing to tap at " << path;
    return;
  }
  engine::Input::TapCanvas(engine::RectTransformUtility::CanvasCentre(go->transform()));
  t->RunFrame();
  t->RunFor(0.3);
}

}  // namespace testing_support
