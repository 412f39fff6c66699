#pragma once
// The engine's own parts that scene files put on objects: sprite (with an
// optional clip rectangle), sprite animator, box collider, tap button, audio
// source and particle system. Backends read them to draw and play.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace gloop {

struct Rect {
  double x = 0, y = 0, w = 1, h = 1;
  friend bool operator==(Rect, Rect) = default;
};

class Sprite : public Component {
 public:
  std::string_view typeName() const override { return "Sprite"; }

  // The atlas image now shown. `frames` maps the sprite's own frame names
  // ("green", "Layer-0") to atlas images; a name not in it is an atlas image itself.
  std::string image;
  std::map<std::string, std::string, std::less<>> frames;
  std::string frame;  // the frame name last set (or the image at load)
  Color color{};
  int order = 0;
  Vec2 size{1, 1};           // world units at scale 1
  std::optional<Rect> clip;  // clipped sprite: the visible part, 0..1 across the sprite
  Vec2 textureOffset{};      // the material's texture offset (scrolling backgrounds)
  // A face on a sprite: when set, drawn only while the parent's sprite is drawn
  // and shows one of these frames (any frame when empty), so that the eyes of a
  // slime come and go with it.
  std::optional<std::vector<std::string>> withParent;
  // Drawn out to the screen's edges, past the 16:9 frame that clips everything
  // else: a scene's background, a dim, a curtain. Its art must reach that far.
  bool bleed = false;

  void setFrame(std::string_view name);
  void hide() { color = Color::hidden(); }
  void show() { color = Color::shown(); }
};

// Plays the default clip: a list of frames of the object's sprite at a frame rate.
class Animator : public Component {
 public:
  std::string_view typeName() const override { return "Animator"; }
  std::vector<std::string> clip;
  double fps = 12;
  bool loop = true;

  void play();
  void stop();
  bool animating() const { return live() && playing_; }
  void update() override;
  void onEnable() override { play(); }

 private:
  bool playing_ = false;
  double time_ = 0;
};

class BoxCollider : public Component {
 public:
  std::string_view typeName() const override { return "BoxCollider"; }
  Vec2 size{1, 1};
  Vec2 offset{};
  bool trigger = false;
  // The four corners in world space (follow the object's rotation and scale).
  std::array<Vec2, 4> corners() const;
  Vec2 worldCentre() const;
  bool contains(Vec2 world) const;
  // The box as a finger's target: at least kMinTouchSize across each way,
  // about the same centre. Trigger contacts keep the box's own size.
  bool touches(Vec2 world) const;
  bool overlaps(const BoxCollider& other) const;
};

// The least a tappable or draggable thing measures for a finger, in world
// units: 48 CSS px (about 9 mm) on a 390 px tall phone is 0.74 units.
inline constexpr double kMinTouchSize = 0.8;

// Whether a box of `size` about `offset` in the local space of `m`, grown to a
// finger's size, holds the world point.
bool touchBoxHolds(const Affine& m, Vec2 offset, Vec2 size, Vec2 world);

// Calls a named handler on the target's scripts when tapped (press and release on it).
class TapButton : public Component {
 public:
  std::string_view typeName() const override { return "TapButton"; }
  std::string handler;
  GameObject* target = nullptr;  // null: the button's own object
  std::optional<int> arg;
  std::optional<Vec2> size;  // hit area; without it the object's collider is the hit area
  bool takesPress() const override { return true; }
  void onPress() override { pressed_ = true; }
  void onRelease() override;
  // The world-space hit test, by the button's own size or the object's
  // collider, grown to a finger's size.
  bool hit(Vec2 world) const;
  // The same without the growing: a press right on it.
  bool hitExactly(Vec2 world) const;
  void fire();

 private:
  bool pressed_ = false;
};

class AudioSource : public Component {
 public:
  std::string_view typeName() const override { return "AudioSource"; }
  std::string clip;
  bool loop = false;
  bool playOnStart = false;
  double volume = 1;
  void start() override {
    if (playOnStart) play();
  }
  void play();
  void stop();
  bool playing() const { return playing_; }

 private:
  bool playing_ = false;
};

class ParticleSystem : public Component {
 public:
  std::string_view typeName() const override { return "ParticleSystem"; }
  std::string preset = "sparkle";
  int order = 0;
  bool playOnStart = false;
  void start() override {
    if (playOnStart) play();
  }
  void play(bool withChildren = true);
  void stop();
  bool playing() const { return playing_; }
  // Seconds since the last play, for the renderer's particles.
  double age = 0;
  void update() override { age += dtForAge(); }

 private:
  double dtForAge() const;
  bool playing_ = false;
};

}  // namespace gloop
