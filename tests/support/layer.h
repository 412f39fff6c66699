#pragma once
// What the layer a test program tests brings to an engine: its script classes
// and, from the game's layers up, the run's game state. Each test program links
// the one file of tests/support/layers/ that matches the layer it tests.
#include <memory>

#include "platform/script.h"
#include "platform/session_state.h"

namespace gloop::testing {

void registerLayer(ScriptRegistry& registry);
// Made afresh for every run of the engine; nullptr below the game's layers.
std::unique_ptr<SessionState> makeLayerState();

}  // namespace gloop::testing
