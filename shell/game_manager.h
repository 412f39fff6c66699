#pragma once
// The counters and flags that scenes share. One per run of the game: created
// on first use, gone when the process ends (a relaunch starts from zero).
#include <cstdint>

namespace gloop {

class GameManager {
 public:
  static GameManager& Instance();
  // True until the main menu first initialises advertising in this process.
  static bool& Ads_Intialize();

  int32_t bowlcount = 0;
  int32_t slimcount = 0;
  int32_t placingcount = 0;
  bool freezerbtn = false;
  int32_t currentaddnumber = 0;
};

}  // namespace gloop
