#include "tools/scenario/runner.h"

#include <cmath>
#include <cstdlib>

#include "platform/input.h"
#include "platform/parts.h"
#include "tools/scenario/dump.h"

namespace gloop {

namespace {
// "Coconut/lock": a child by name below an object found by name.
GameObject* findPath(Engine& e, const std::string& path) {
  size_t slash = path.find('/');
  GameObject* o = e.find(path.substr(0, slash));
  while (o && slash != std::string::npos) {
    size_t next = path.find('/', slash + 1);
    o = o->findChild(
        path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1));
    slash = next;
  }
  return o;
}
}  // namespace

ScenarioRunner::ScenarioRunner(const Scenario& scenario, SessionOptions options, const GameScripts& game,
                               std::ostream& out, RunnerHooks hooks)
    : scenario_(scenario),
      options_(std::move(options)),
      game_(game),
      out_(out),
      hooks_(std::move(hooks)),
      printer_(out, [this] { return time(); }) {}

ScenarioRunner::~ScenarioRunner() = default;

void ScenarioRunner::fault(const std::string& text) {
  printer_.onError(text);
  status_ = 1;
  stopped_ = true;
}

int ScenarioRunner::run() {
  options_.seed = scenario_.seed;
  options_.adsReady = scenario_.adsReady;
  host_.network = scenario_.network;
  try {
    session_ = std::make_unique<GameSession>(options_, game_, host_);
  } catch (const std::exception& e) {
    fault(e.what());
    return status_;
  }
  for (const auto& [k, v] : scenario_.store) session_->store().set(k, v);
  session_->out().add(&printer_);
  if (hooks_.session) hooks_.session(*session_);
  session_->start(scenario_.startScene);
  if (session_->engine().halted()) return 1;
  for (const Command& c : scenario_.commands) {
    if (stopped_ || !command(c)) break;
  }
  return status_;
}

bool ScenarioRunner::frame() {
  Engine& e = session_->engine();
  FrameEnd end = runFrame(e, *this);
  // A fault the run survived still fails the scenario; only a halted run stops it.
  if (e.failed()) status_ = 1;
  if (end != FrameEnd::running) stopped_ = true;
  return !stopped_;
}

double ScenarioRunner::clock() {
  ++frames_;  // what happens during the step happens at the new frame's time
  return 1.0 / scenario_.fps;
}

void ScenarioRunner::present(double) {
  if (hooks_.frame) hooks_.frame(*session_);
}

GameObject* ScenarioRunner::find(const std::string& t) {
  Engine& e = session_->engine();
  GameObject* obj = nullptr;
  if (t.size() > 1 && t[0] == '@') {
    std::string handler = t.substr(1);
    for (GameObject* o : e.objects())
      for (TapButton* b : o->getAll<TapButton>())
        if (b->handler == handler && (!obj || (b->live() && !obj->get<TapButton>()->live()))) obj = o;
  } else if (t.size() > 1 && t[0] == '%') {
    std::string type = t.substr(1);
    for (GameObject* o : e.objects())
      if (!obj && o->getByType(type)) obj = o;
  } else {
    obj = findPath(e, t);
  }
  return obj;
}

bool ScenarioRunner::resolve(const std::string& t, Vec2& out, int line) {
  if (auto comma = t.find(','); comma != std::string::npos) {
    char* end1 = nullptr;
    char* end2 = nullptr;
    std::string xs = t.substr(0, comma), ys = t.substr(comma + 1);
    double x = std::strtod(xs.c_str(), &end1), y = std::strtod(ys.c_str(), &end2);
    if (!xs.empty() && !ys.empty() && *end1 == 0 && *end2 == 0) {
      out = {x, y};
      return true;
    }
  }
  GameObject* obj = find(t);
  if (!obj) {
    fault("line " + std::to_string(line) + ": no target \"" + t + "\" in scene \"" +
          session_->engine().sceneName() + "\"");
    return false;
  }
  if (auto* box = obj->get<BoxCollider>())
    out = box->worldCentre();
  else
    out = {obj->position().x, obj->position().y};
  return true;
}

bool ScenarioRunner::pointerPath(Vec2 to, double seconds) {
  long long n = std::max(1LL, std::llround(seconds * scenario_.fps));
  Vec2 from = pointer_;
  for (long long i = 1; i <= n; ++i) {
    double f = static_cast<double>(i) / static_cast<double>(n);
    pointer_ = from + (to - from) * f;
    gate_.pointer(CardGate::Kind::Move, 0, pointer_, session_->engine().input(),
                  &session_->engine().adsSdk());
    if (!frame()) return false;
  }
  return true;
}

bool ScenarioRunner::command(const Command& c) {
  const auto& a = c.args;
  Input* in = &session_->engine().input();
  auto seconds = [&](size_t i, double fallback) {
    return a.size() > i ? std::strtod(a[i].c_str(), nullptr) : fallback;
  };
  auto press = [&](const std::string& target) {
    if (!resolve(target, pointer_, c.line)) return false;
    gate_.pointer(CardGate::Kind::Down, 0, pointer_, *in, &session_->engine().adsSdk());
    return frame();
  };
  auto release = [&] {
    gate_.pointer(CardGate::Kind::Up, 0, pointer_, *in, &session_->engine().adsSdk());
    return frame();
  };
  if (c.verb == "wait") {
    long long n = std::llround(seconds(0, 0) * scenario_.fps);
    for (long long i = 0; i < n; ++i)
      if (!frame()) return false;
    return true;
  }
  if (c.verb == "press") return press(a[0]);
  if (c.verb == "release") return release();
  if (c.verb == "tap") return press(a[0]) && release();
  if (c.verb == "move") {
    Vec2 to;
    return resolve(a[0], to, c.line) && pointerPath(to, seconds(1, 0.25));
  }
  if (c.verb == "drag") {
    if (!press(a[0])) return false;
    Vec2 to;
    return resolve(a[1], to, c.line) && pointerPath(to, seconds(2, 0.5)) && release();
  }
  if (c.verb == "key") {
    if (a[1] == "down")
      in->keyDown(Key::Escape);
    else if (a[1] == "up")
      in->keyUp(Key::Escape);
    else if (a[1] == "back") {
      in->back(Key::Escape);
      return frame();
    } else {
      in->keyDown(Key::Escape);
      if (!frame()) return false;
      session_->engine().input().keyUp(Key::Escape);
    }
    return true;
  }
  if (c.verb == "network") {
    host_.network = a[0] == "on";
    return true;
  }
  if (c.verb == "dump") {
    for (const std::string& name : a) {
      GameObject* o = find(name);
      // A target that is not a name says which object it found.
      std::string found = o && (name[0] == '@' || name[0] == '%') ? ",\"name\":" + jsonString(o->name()) : "";
      if (o)
        printer_.raw("\"dump\":" + jsonString(name) + found + "," + dumpFields(session_->engine(), *o));
      else
        printer_.raw("\"dump\":" + jsonString(name) + ",\"missing\":true");
    }
    return true;
  }
  if (c.verb == "restart") {
    session_->relaunch();
    pointer_ = {};
    return !session_->engine().halted() || (status_ = 1, false);
  }
  if (c.verb == "shot") {
    if (hooks_.shot) hooks_.shot(*session_, a[0]);
    return true;
  }
  return true;
}

}  // namespace gloop
