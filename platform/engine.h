#pragma once
// The engine the scripts run on: the current scene and the objects that survive
// scene loads, time, input, tweens, delayed calls, triggers, scene flow and the
// platform services. One Engine is one run of the game process.
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/events.h"
#include "platform/host.h"
#include "platform/math.h"
#include "platform/object.h"

namespace gloop {

class AdsSdk;
class AssetCatalog;
class Input;
class TweenSystem;
class ProgressStore;
class SceneLibrary;
class SessionState;
class ScriptRegistry;
class Settings;
class BoxCollider;

// What a script step meets when its scene lacks an object or a part it needs: an
// authoring fault (scene_lookup.h throws it; Engine::runStep reports it).
class MissingPart : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What an Engine runs on: the services it uses, all owned by the caller and outliving it.
struct EngineSetup {
  Host& host;
  const Settings& settings;
  ProgressStore& store;
  AdsSdk& ads;
  const ScriptRegistry& scripts;
  const SceneLibrary& scenes;
  const AssetCatalog* assets = nullptr;  // when given, scenes' art and sounds are checked
  uint32_t seed = 1;
  SessionState* state = nullptr;  // the run's game state, owned by the caller
};

// One run of the game: steps the scene's components, tweens and timers and moves between scenes.
class Engine {
 public:
  // Ready to boot; nothing is built until boot().
  explicit Engine(EngineSetup setup);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Builds the process-wide objects and the scene at build index 0, or `scene`.
  void boot(std::optional<std::string> scene = std::nullopt);
  // One frame of `dt` seconds, in the order platform/frame.h gives; does nothing once halted().
  void step(double dt);

  // Scene flow. Requests take effect at the end of the frame.
  void loadScene(std::string_view name);
  // The scene at that place in the build list, at the end of this frame; a log line if none.
  void loadScene(int buildIndex);
  // The current scene's name ("" before boot).
  const std::string& sceneName() const { return sceneName_; }
  // The scene was built and its components start at the next step: a frame
  // drawn now would show it as authored, before its start (a curtain not yet up).
  bool awaitingStarts() const { return awaitingStarts_; }
  // Something went wrong in this run: a scene that did not load, a script that
  // broke, or an authoring fault met at run time (the run went on without that step).
  bool failed() const { return failed_; }
  // The run cannot go on (a scene did not load, a script broke): step() does nothing more.
  bool halted() const { return halted_; }
  // The last failure that halted the run, or else the first fault.
  const std::string& failure() const { return failure_; }
  // The colour the current scene clears the screen with.
  Color background() const { return background_; }
  // The art of a scene about to be loaded: prepareScene starts loading it,
  // sceneArtReady says whether all of it is in memory (a loading bar waits for it).
  void prepareScene(std::string_view name) {
    if (host_.sceneArt) host_.sceneArt->prepare(name);
  }
  bool sceneArtReady(std::string_view name) const { return !host_.sceneArt || host_.sceneArt->ready(name); }

  // Objects: the current scene's first, then the persistent ones, by exact name.
  GameObject* find(std::string_view name) const;
  // The same, for a name made at run time; its caller says in a comment why no
  // ref can hold it.
  GameObject* findDynamic(std::string_view name) const;
  // The same, heard by no listener: what a scene's refs resolve through (ref.h).
  GameObject* findQuietly(std::string_view name) const;
  // The first live object with that tag, in scene order, or null.
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> objects() const;  // all live objects, in scene order
  // The same into `out`, reusing its memory (what a frame uses, so it allocates nothing).
  void collectObjects(std::vector<GameObject*>& out) const;
  // A new object in the current scene (under `parent` if given); it lives until destroyed or the scene ends.
  GameObject& create(std::string name, GameObject* parent = nullptr);
  // The object a press at `world` would reach (the one that takes it), or null.
  GameObject* pick(Vec2 world) const;
  // Keeps an object across scene loads; returns false, and destroys the object,
  // when a keeper of that kind is already live (the second copy removes itself).
  bool keepOnce(GameObject& obj, std::string_view kind);
  // The live keeper of a kind ("AdService", "BgSoundController"), if any.
  GameObject* keeper(std::string_view kind) const;

  // Time.
  // This frame's seconds (what step() was given).
  double deltaTime() const { return dt_; }
  // Seconds stepped since boot; never goes back, not even across scene loads.
  double time() const { return elapsed_; }
  // Frames stepped since boot.
  uint64_t frameCount() const { return frame_; }
  // Inside step(): the game's own code runs, not a tool looking in between frames.
  bool stepping() const { return stepping_; }
  double random01();  // uniform in [0, 1]
  // Uniform in [lo, hiExclusive), from the run's seeded stream (the same seed, the same draws).
  int randomRange(int lo, int hiExclusive);
  // Uniform in [0, 1] from a stream of its own, for what only decorates (blinking
  // eyes): adding a decoration to a scene leaves the scripts' random draws as they were.
  double decorRandom01();

  // What the backend feeds and the scripts read: the pointer and keys.
  Input& input() { return *input_; }
  // The run's tweens (tween.h's calls go here).
  TweenSystem& tweens() { return *tweens_; }
  // The player's progress, kept across runs.
  ProgressStore& store() { return store_; }
  // The advertising SDK (the stand-in away from a phone).
  AdsSdk& adsSdk() { return ads_; }
  // What the engine tells the world (sounds, scenes, logs, faults): add listeners here.
  Broadcast& events() { return events_; }
  // The backend's services.
  const Host& host() const { return host_; }
  // The script classes the scenes may name.
  const ScriptRegistry& scripts() const { return scripts_; }
  // The game's settings (settings.json).
  const Settings& settings() const { return settings_; }

  // Platform services.
  bool networkReachable() const { return host_.networkReachable(); }
  // A debug line, to the listeners only where the host shows them.
  void log(std::string_view line) {
    if (host_.logLines) events_.onLog(line);
  }
  // Whether a line given to log() is shown anywhere: a line made every frame waits for this.
  bool logging() const { return host_.logLines; }
  // Whether the link could be handed to something that opens it (Host::openLink).
  bool openLink(std::string_view url) {
    events_.onOpen(url);
    return host_.openLink(url);
  }
  // Asks the program to end after this frame: quitting() turns true and listeners hear onQuit.
  void quit();
  // Whether quit() was asked for; the frame loop then stops.
  bool quitting() const { return quit_; }
  // Tells the backend which way the screen should be held (once per change).
  void requestOrientation(std::string_view o);
  // Shows or hides the desktop's mouse cursor over the game.
  void setCursorVisible(bool v);
  // Off: a second finger is ignored while one is down (see input.h).
  void setMultiTouch(bool on);
  // The grown-ups' sound switch. While it is off no sound reaches the listeners
  // (the sources keep their state for the scripts); switched on again, the
  // loops that are meant to be playing start again.
  void setSoundOn(bool on);
  // The grown-ups' sound switch, as last set.
  bool soundOn() const { return soundOn_; }

  // Delayed calls and routine steps, owned by a component.
  void schedule(Component& owner, double seconds, std::function<void()> fn, bool routine);

  // The run's game state, if whoever runs the engine gave one.
  SessionState* sessionState() const { return state_; }

  // Internal: runs one step of a script (a start, an update, a press, a delayed
  // call, a tween completion, a trigger entry). An object or part the step needs
  // and the scene lacks ends that step only: reported once, the run goes on.
  template <class F>
  void runStep(F&& step) {
    try {
      step();
    } catch (const MissingPart& e) {
      fault(e.what());
    }
  }

  // Internal: used by GameObject when components come and go.
  // Starts a component added at run time, before its first frame.
  void componentAdded(Component& c);
  // Forgets a component its object dropped (freed at the end of the frame).
  void componentRemoved(Component& c);
  // The object now held by the pointer, if any.
  GameObject* held() const { return held_; }
  // True while the press being let go ended with no lift (Input::cancel): a
  // button does not count it as a tap.
  bool releaseCancelled() const { return releaseCancelled_; }

 private:
  struct Timer {
    double due;
    uint64_t order;
    Component* owner;
    std::function<void()> fn;
    bool routine;
  };
  void runStarts();
  void pointerStep();
  void pressAt(Vec2 at);
  void releaseHeld(bool cancelled);
  void runUpdates();
  void runTimers();
  void triggerStep();
  void sweep();
  void applyPendingLoad();
  bool enterScene(const std::string& name);
  void endScene();
  void adopt(GameObject& o);
  void fail(const std::string& text);
  void fault(const std::string& what);

  // What the tween system reaches of the engine (platform/tween_hooks.h).
  struct TweenHooks;

  Host& host_;
  const Settings& settings_;
  ProgressStore& store_;
  AdsSdk& ads_;
  const ScriptRegistry& scripts_;
  const SceneLibrary& scenes_;
  mutable Broadcast events_;  // the const finders report lookups too
  // Held apart so that what includes this header need not include theirs.
  std::unique_ptr<Input> input_;
  std::unique_ptr<TweenHooks> tweenHooks_;
  std::unique_ptr<TweenSystem> tweens_;
  std::mt19937 rng_, decorRng_;

  std::vector<std::unique_ptr<GameObject>> sceneObjects_;
  std::vector<std::unique_ptr<GameObject>> persistentObjects_;
  std::unordered_map<std::string, GameObject*> keepers_;
  std::string sceneName_;
  std::optional<std::string> pendingLoad_;
  std::vector<Timer> timers_;
  uint64_t timerOrder_ = 0;
  std::vector<std::pair<const Component*, const Component*>> contacts_;
  GameObject* held_ = nullptr;
  bool releaseCancelled_ = false;
  std::vector<Component*> heldTakers_;
  std::vector<Component*> lateTakers_;  // added to the held object while it was held
  // Scratch lists of the frame's steps, kept so a steady frame allocates nothing.
  std::vector<GameObject*> stepObjects_;
  std::vector<Component*> takers_;
  std::vector<Timer> dueTimers_;
  std::vector<BoxCollider*> boxes_;
  std::vector<std::pair<const Component*, const Component*>> nextContacts_;
  std::vector<std::pair<BoxCollider*, BoxCollider*>> entering_;
  double dt_ = 0, elapsed_ = 0;
  uint64_t frame_ = 0;
  bool stepping_ = false;
  int serial_ = 0;
  bool failed_ = false, halted_ = false;
  bool awaitingStarts_ = false;
  std::string failure_;
  std::vector<std::string> faults_;  // reported once each
  Color background_{};
  const AssetCatalog* assets_;
  SessionState* state_;
  bool quit_ = false;
  bool soundOn_ = true;
  std::string orientation_;
};

}  // namespace gloop
