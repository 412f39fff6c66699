#include "recipes/register.h"

namespace gloop {

void registerRecipes(ScriptRegistry& /*registry*/) {}

}  // namespace gloop
