#pragma once
// Small scripts that record what the engine calls on them.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/script.h"

namespace gloop::testing {

inline std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

// Records every step it receives, tagged with its object's name.
class Probe : public ScriptOf<Probe> {
 public:
  static constexpr std::string_view kType = "Probe";
  static void describe(Describe<Probe>& d) {
    d.method("ping", &Probe::ping)
        .method("pick", &Probe::pick)
        .method("leave", &Probe::leave)
        .field("label", &Probe::label)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("other", &Probe::other)
        .field("where", &Probe::where);
  }
  void start() override { rec("start"); }
  void update() override { ++updates; }
  void onDisable() override { rec("disable"); }
  void onEnable() override { rec("enable"); }
  void onTriggerEnter(GameObject& o) override { rec("enter " + o.name()); }
  void ping() { rec("ping"); }
  void pick(int n) { rec("pick " + std::to_string(n)); }
  // Requests a load and goes on: the rest of the handler still runs.
  void leave() {
    engine().loadScene(label);
    rec("after load request");
  }
  void rec(const std::string& what) { calls().push_back(gameObject().name() + ": " + what); }

  std::string label;
  int count = 0;
  double speed = 0;
  bool flag = false;
  GameObject* other = nullptr;
  Vec3 where{};
  int updates = 0;
};

// Takes presses and records them.
class Grabber : public ScriptOf<Grabber> {
 public:
  static constexpr std::string_view kType = "Grabber";
  void onPress() override { rec("press"); }
  void onDrag() override { ++drags; }
  void onRelease() override { rec("release"); }
  void rec(const std::string& what) { calls().push_back(gameObject().name() + ": " + what); }
  int drags = 0;
};

inline void registerProbes(ScriptRegistry& r) {
  r.add<Probe>();
  r.add<Grabber>();
}

}  // namespace gloop::testing
