#pragma once
// Small self-running effects that draw a child's eye: bobbing hint arrows,
// pulses, wobbles and spins (tweens started once), blinkers (endless timed
// routines), turning by hand and scrolling. Each acts on its own object.
// Removing a tween effect leaves its tween running; stop the object's tweens
// to end the motion. Removing a blinker ends it at once.
#include <string_view>

#include "platform/math.h"
#include "platform/parts.h"
#include "platform/script.h"

namespace gloop {

// Bobbing arrows: an endless 0.5 s ping-pong between the place the arrow had
// at start and a point 0.2 away (z of the target is 0).
class LeftArrowEffect : public ScriptOf<LeftArrowEffect> {  // towards +x
 public:
  static constexpr std::string_view kType = "LeftArrowEffect";
  void start() override;
};
class RightArrowEffect : public ScriptOf<RightArrowEffect> {  // towards -x
 public:
  static constexpr std::string_view kType = "RightArrowEffect";
  void start() override;
};
class UpArrowEffect : public ScriptOf<UpArrowEffect> {
 public:
  static constexpr std::string_view kType = "UpArrowEffect";
  void start() override;
};
class DownArrowEffect : public ScriptOf<DownArrowEffect> {
 public:
  static constexpr std::string_view kType = "DownArrowEffect";
  void start() override;
};

// Swells to 1.1 and back, 0.5 s each way.
class ScaleBtnEffect : public ScriptOf<ScaleBtnEffect> {
 public:
  static constexpr std::string_view kType = "ScaleBtnEffect";
  void start() override;
};
// Narrows its width to 0.98 and back.
class ArrowEffect : public ScriptOf<ArrowEffect> {
 public:
  static constexpr std::string_view kType = "ArrowEffect";
  void start() override;
};
// Rocks between +5 and -5 degrees.
class ButtonEffect : public ScriptOf<ButtonEffect> {
 public:
  static constexpr std::string_view kType = "ButtonEffect";
  void start() override;
};
// Turns clockwise without end.
class LoopRotate : public ScriptOf<LoopRotate> {
 public:
  static constexpr std::string_view kType = "LoopRotate";
  void start() override;
};
// Turns clockwise slowly for a long while, then stops.
class Rotation : public ScriptOf<Rotation> {
 public:
  static constexpr std::string_view kType = "Rotation";
  void start() override;
};

// Blinks its own sprite: unchanged for 0.2 s, then shown / hidden every 0.2 s.
class ReadyEffect : public ScriptOf<ReadyEffect> {
 public:
  static constexpr std::string_view kType = "ReadyEffect";
  void start() override;

 private:
  void showStep();
  void hideStep();
};
// Blinks its own sprite at random: hidden, shown, each for a random 0..1 s.
class BlinkEffect : public ScriptOf<BlinkEffect> {
 public:
  static constexpr std::string_view kType = "BlinkEffect";
  void start() override;

 private:
  void hideStep();
};
// Switches its own sprite's renderer off and on, each for a random 0..1 s.
class EyeBlink : public ScriptOf<EyeBlink> {
 public:
  static constexpr std::string_view kType = "EyeBlink";
  void start() override;

 private:
  void offStep();
};

// Turns about z with the finger, keeping the point that was gripped.
class RotateAxix : public ScriptOf<RotateAxix> {
 public:
  static constexpr std::string_view kType = "RotateAxix";
  static void describe(Describe<RotateAxix>& d);
  void onPress() override;
  void onDrag() override;

  float baseAngle = 0;  // degrees
};

// Scrolls its sprite's texture sideways by `speed` texture widths per second.
class bgScrollling : public ScriptOf<bgScrollling> {
 public:
  static constexpr std::string_view kType = "bgScrollling";
  static void describe(Describe<bgScrollling>& d);
  void start() override;
  void update() override;
  void onDisable() override;

  float speed = 0;
  Vec2 savedOffset{};

 private:
  // Sparkles a background may bring along; no scene today has them.
  OptionalRef<ParticleSystem> collision{"collision"}, partical1{"partical1"};
};

// Drifts along its own axes by speed × direction per second.
class ScrollScript : public ScriptOf<ScrollScript> {
 public:
  static constexpr std::string_view kType = "ScrollScript";
  static void describe(Describe<ScrollScript>& d);
  void update() override;

  Vec2 speed{};
  Vec2 direction{};
};

}  // namespace gloop
