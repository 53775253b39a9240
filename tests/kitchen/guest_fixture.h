// The shipped kitchen with handles on the guests and the pots.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "click_fixture.h"
#include "kitchen/guset_parent.h"
#include "kitchen/pot_parent.h"
#include "ui/base_text.h"

namespace kitchen_test {

class GuestScene : public KitchenScene {
 protected:
  void SetUp() override {
    KitchenScene::SetUp();
    guests = kitchen->gusetParent.Get();
    ASSERT_NE(guests, nullptr);
    ASSERT_EQ(guests->gusets.size(), 2u);
    pots = queue->potParent.Get();
    ASSERT_NE(pots, nullptr);
  }

  Guset& Place(std::size_t i) { return *guests->gusets.at(i); }
  std::string Clip(std::size_t i) {
    engine::SkeletonAnimation* figure = Place(i).anim->GetNowSkeleton();
    return figure != nullptr ? figure->CurrentClipName() : std::string("<no figure>");
  }
  float FigureX(std::size_t i) { return Place(i).anim->GetNowFigure()->transform().localPosition().x; }
  std::string CardName(std::size_t i) { return Place(i).enumItem->enumText->text(); }
  // Dishes ordered so far: the current one and the waiting ones.
  std::size_t Ordered() const { return queue->foodEnumDatas.size() + (queue->thisEnumData != nullptr ? 1 : 0); }

  // Frames until `done` holds, at most `seconds`; false when it never did.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      if (done()) return true;
      (*t)->RunFrame();
    }
    return done();
  }
  bool Seated(std::size_t i) { return Place(i).ReadyToEat(); }

  engine::LogCapture log;
  GusetParent* guests = nullptr;
  PotParent* pots = nullptr;
};

}  // namespace kitchen_test
