#pragma once
// The music dips under a voice: while a voice speaks, the music's gain glides
// down by `depth` dB, and once it has finished it glides back up. Gliding in
// dB sounds even; the way back is slower so the music swells in gently.
namespace gloop {

class Ducker {
 public:
  struct Shape {
    double depthDb = -9;        // how far the music dips
    double downSeconds = 0.15;  // from full to the dip
    double upSeconds = 0.8;     // from the dip back to full
  };
  Ducker() = default;
  explicit Ducker(Shape shape) : shape_(shape) {}

  // One frame of `dt` seconds, with or without a voice speaking; returns the
  // music's gain factor (1 = full).
  double step(bool voiceSpeaking, double dt);
  double gain() const;
  double levelDb() const { return db_; }

 private:
  Shape shape_;
  double db_ = 0;
};

}  // namespace gloop
