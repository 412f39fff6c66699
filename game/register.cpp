#include "game/register.h"

#include "components/register.h"
#include "finishing/register.h"
#include "game/demo/demo_scripts.h"
#include "recipes/register.h"
#include "shell/register.h"

namespace gloop {

void registerGame(ScriptRegistry& r) {
  registerComponents(r);
  registerShell(r);
  registerRecipes(r);
  registerFinishing(r);
  demo::registerDemo(r);
}

}  // namespace gloop
