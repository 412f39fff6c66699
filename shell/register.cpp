#include "shell/register.h"

namespace gloop {

void registerShell(ScriptRegistry& /*registry*/) {}

}  // namespace gloop
