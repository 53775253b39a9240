// The result panel's skeletal figure: plays the win or lose clip once, then its loop.
#pragma once

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/skeleton.h"

class VeltrikParent : public engine::Component {
 public:
  static void Describe(engine::FieldList<VeltrikParent>& f) { f.Field("Win", &VeltrikParent::Win); }
  std::string_view TypeName() const override { return "VeltrikParent"; }

  engine::Ref<engine::SkeletonAnimation> Veltrik;
  bool Win = false;  // this is the victory figure

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Complete(const engine::TrackEntry& entry);
};
