#include "components/register.h"

namespace gloop {

void registerComponents(ScriptRegistry& /*registry*/) {}

}  // namespace gloop
