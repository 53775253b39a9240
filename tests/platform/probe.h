// Test components that write their hook calls into one shared log, so a test can assert on the
// order in which the engine called them.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "support/test_engine.h"

namespace platform_test {

// "Object.Hook" lines in call order; cleared by every fixture that uses it.
inline std::vector<std::string>& HookLog() {
  static std::vector<std::string> log;
  return log;
}

// A line a test itself writes into the log, between the hooks'.
inline void Note(std::string line) { HookLog().push_back(std::move(line)); }

// Position of the first line equal to `line` (the log's size when missing).
inline std::size_t IndexOf(const std::string& line) {
  const auto& log = HookLog();
  return static_cast<std::size_t>(std::find(log.begin(), log.end(), line) - log.begin());
}

inline std::vector<std::string> LinesWith(const std::string& hook) {
  std::vector<std::string> out;
  for (const auto& line : HookLog())
    if (line.size() > hook.size() && line.ends_with(hook)) out.push_back(line);
  return out;
}

class Probe : public engine::Component {
 public:
  static void Describe(engine::FieldList<Probe>& f) {
    f.Field("Other", &Probe::Other).Field("KeepAlive", &Probe::KeepAlive);
  }
  std::string_view TypeName() const override { return "Probe"; }

  engine::Ref<engine::GameObject> Other;  // which object Awake saw is logged
  bool KeepAlive = false;                 // DontDestroyOnLoad in Awake
  int updates = 0;

 protected:
  void Awake() override {
    Note("Awake");
    if (Other) Note("Awake sees " + Other->name());
    if (KeepAlive) engine::DontDestroyOnLoad(&gameObject());
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const std::string& what) { HookLog().push_back(name() + "." + what); }
};

// Names parameterised cases after their `name` member.
struct CaseName {
  template <typename P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return param.param.name;
  }
};

// An engine plus an empty hook log, with the probe registered for scenes and prefabs.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    HookLog().clear();
    t->registry().Register<Probe>("Probe");
  }
  testing_support::TestEngine t{testing_support::EngineSetup{}};
};

}  // namespace platform_test
