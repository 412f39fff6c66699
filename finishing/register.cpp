#include "finishing/register.h"

namespace gloop {

void registerFinishing(ScriptRegistry& /*registry*/) {}

}  // namespace gloop
