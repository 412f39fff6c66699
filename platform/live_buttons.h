#pragma once
// Whether the player can tap something now: a switched-on button that is drawn
// inside the visible world and that a tap at its centre would reach (nothing
// above it takes the press). The page tells the first such frame of the game,
// its art all on the GPU, as "interactive".

namespace gloop {

class Engine;

// halfWidth and halfHeight: the part of the world on screen (the camera's).
bool showsLiveButton(const Engine& engine, double halfWidth, double halfHeight);

}  // namespace gloop
