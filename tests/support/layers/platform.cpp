// The engine alone: tests register the probe scripts they use.
#include "tests/support/layer.h"

namespace gloop::testing {

void registerLayer(ScriptRegistry&) {}
std::unique_ptr<SessionState> makeLayerState() { return nullptr; }

}  // namespace gloop::testing
