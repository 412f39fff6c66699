/*
 * Adds the recipe scripts to the registry: the managers, the bowl triggers, the two freezer
 * scripts and spoonwork. A new script class needs both its header above and its own add call,
 * since add takes the class as a template argument.
 */
#include "recipes/register.h"

#include "recipes/clearglue/clearglue.h"
#include "recipes/clearglue/clearpouring.h"
#include "recipes/coconutfreezing/coconutfreezing.h"
#include "recipes/coconutfreezing/freezer.h"
#include "recipes/coconutslim/coconut.h"
#include "recipes/coconutslim/coconut_pouring.h"
#include "recipes/detergentslim/detergent_pouring.h"
#include "recipes/detergentslim/detergentslim.h"
#include "recipes/floorslim/floorslim.h"
#include "recipes/floorslim/floorslim_pouring.h"
#include "recipes/floorslim/spoonwork.h"

namespace gloop {

void registerRecipes(ScriptRegistry& r) {
  r.add<clearglue>();
  r.add<clearpouring>();
  r.add<coconut>();
  r.add<CoconutPouring>();
  r.add<coconutfreezing>();
  r.add<freezer>();
  r.add<detergentslim>();
  r.add<detergentpouring>();
  r.add<floorslim>();
  r.add<FloorslimPouring>();
  r.add<spoonwork>();
}

}  // namespace gloop
