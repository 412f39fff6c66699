#pragma once
// Holds a window's presents to the display's rate. Vsync does that where the
// driver gives it; where it does not (Xvfb, some drivers and remote desktops)
// a swap returns at once and an idle scene would present as fast as the CPU
// draws. Plain arithmetic on times it is given, so it is tested on a made-up
// clock.
#include <algorithm>
#include <chrono>

namespace gloop {

class PresentPacer {
 public:
  using Clock = std::chrono::steady_clock;

  // The display's rate in hertz as SDL reports it; 0 or less when unknown.
  explicit PresentPacer(int refreshHz) {
    double hz = refreshHz > 0 ? refreshHz : kUnknownHz;
    // Rates are reported in whole hertz (59.94 as 60): pacing a little faster
    // than the display keeps a vsynced present from slipping past a vblank.
    period_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / (hz * kHeadroom)));
  }

  // The earliest time the next present may happen; `now` when it may happen now.
  Clock::time_point due(Clock::time_point now) const { return std::max(now, next_); }

  // A present has returned at `at`. The next is due a period after the one
  // before, so the rate holds however long each frame took; but never less than
  // half a period after this one, so a stall is not made up by a burst, and
  // where vsync holds the presents the next one waits only half a frame.
  void presented(Clock::time_point at) { next_ = std::max(next_ + period_, at + period_ / 2); }

  Clock::duration period() const { return period_; }

  static constexpr double kUnknownHz = 60.0;
  static constexpr double kHeadroom = 1.02;

 private:
  Clock::duration period_{};
  Clock::time_point next_{};
};

}  // namespace gloop
