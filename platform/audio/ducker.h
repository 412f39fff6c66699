#pragma once
// The music dips under a voice: from the moment a voice is asked for (the
// spoken lines start with a little silence, so the dip is down before the
// first word), the music's gain glides down by `depth` dB; it stays down while
// lines follow each other closely, for `hold` seconds after the last one, and
// then swells back in an eased curve, so it neither pumps between lines nor
// jumps back. Gliding in dB sounds even.
namespace gloop {

class Ducker {
 public:
  struct Shape {
    double depthDb = -9;       // how far the music dips
    double downSeconds = 0.1;  // from full to the dip
    double holdSeconds = 1.5;  // kept down after a voice, for the next line
    double upSeconds = 1.2;    // from the dip back to full, eased in and out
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
  double quiet_ = 1e9;      // seconds since a voice last spoke
  double releaseFrom_ = 0;  // the level the swell back started from
};

}  // namespace gloop
