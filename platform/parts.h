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

// A rectangle: its corner and size, in the units of where it is used.
struct Rect {
  double x = 0, y = 0, w = 1, h = 1;
  friend bool operator==(Rect, Rect) = default;
};

// Draws one atlas image at its object, tinted, in drawing order.
class Sprite : public Component {
 public:
  std::string_view typeName() const override { return "Sprite"; }

  // The atlas image now shown. `frames` maps the sprite's own frame names
  // ("green", "Layer-0") to atlas images; a name not in it is an atlas image itself.
  std::string image;
  // The sprite's frame names and the atlas images they show.
  std::map<std::string, std::string, std::less<>> frames;
  std::string frame;  // the frame name last set (or the image at load)
  // The tint; alpha 0 draws nothing.
  Color color{};
  // Drawing order: higher is drawn over lower (ties by scene order).
  // Drawing order, as a sprite's.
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

  // Shows the frame (through `frames`, else the atlas image of that name).
  void setFrame(std::string_view name);
  // Draws nothing (the tint's alpha goes to 0, its colour to white).
  void hide() { color = Color::hidden(); }
  // Draws the art as it is (white, opaque).
  void show() { color = Color::shown(); }
};

// Plays the default clip: a list of frames of the object's sprite at a frame rate.
class Animator : public Component {
 public:
  std::string_view typeName() const override { return "Animator"; }
  // The frames, in order.
  std::vector<std::string> clip;
  // Frames a second.
  double fps = 12;
  // Whether the clip starts over at its end (else it holds its last frame).
  bool loop = true;

  // Plays the clip from its first frame.
  // Starts the clip (told only while the sound switch is on).
  void play();
  // Holds the frame now shown.
  // Stops the clip.
  // Stops the effect.
  void stop();
  // Whether the clip plays now.
  bool animating() const { return live() && playing_; }
  void update() override;
  void onEnable() override { play(); }

 private:
  bool playing_ = false;
  double time_ = 0;
};

// A box about the object: what presses hit, and what enters triggers.
class BoxCollider : public Component {
 public:
  std::string_view typeName() const override { return "BoxCollider"; }
  // Its size in the object's local units.
  Vec2 size{1, 1};
  // Its centre relative to the object, in local units.
  Vec2 offset{};
  // A trigger: a box that begins to overlap it enters it (onTriggerEnter).
  bool trigger = false;
  // The four corners in world space (follow the object's rotation and scale).
  std::array<Vec2, 4> corners() const;
  // Its centre in the world.
  Vec2 worldCentre() const;
  // Whether the world point lies inside the box itself (not grown for a finger).
  bool contains(Vec2 world) const;
  // The box as a finger's target: at least kMinTouchSize across each way,
  // about the same centre. Trigger contacts keep the box's own size.
  bool touches(Vec2 world) const;
  // Whether the two boxes, as placed in the world, overlap.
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
  // The script method called on a tap.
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
  // Calls the handler (with `arg`) on every script of the target that has it.
  void fire();

 private:
  bool pressed_ = false;
};

// A sound clip at its object; playing it is told to the listeners (the backend plays it).
class AudioSource : public Component {
 public:
  std::string_view typeName() const override { return "AudioSource"; }
  // The sound's name in the built assets.
  std::string clip;
  // Whether it plays over and over until stopped.
  bool loop = false;
  // Whether it starts with its component.
  // Whether it starts with its component.
  bool playOnStart = false;
  // From 0 to 1.
  double volume = 1;
  void start() override {
    if (playOnStart) play();
  }
  void play();
  void stop();
  // Whether it was started and not stopped since.
  // Whether it was started and not stopped since.
  bool playing() const { return playing_; }

 private:
  bool playing_ = false;
};

// A particle effect at its object, drawn by the renderer from a preset.
class ParticleSystem : public Component {
 public:
  std::string_view typeName() const override { return "ParticleSystem"; }
  // Which effect, by name.
  std::string preset = "sparkle";
  int order = 0;
  bool playOnStart = false;
  void start() override {
    if (playOnStart) play();
  }
  // Starts the effect afresh, and those of the object's children too unless told not to.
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
