/*
 * Adds this folder's script types to the caller's registry; a new script here needs its own add
 * line before scene files can use it.
 */
#include "finishing/register.h"

#include "components/drag.h"
#include "finishing/finalscene/finalscene.h"
#include "finishing/finalscene/placing.h"
#include "finishing/mixing/mixing.h"
#include "finishing/mixing/mixing_bowl.h"
#include "finishing/moulding/moulding.h"
#include "finishing/moulding/slim_pouring.h"

namespace gloop {

void registerFinishing(ScriptRegistry& r) {
  r.add<mixing>();
  r.add<mixingBowl>();
  r.add<moulding>();
  r.add<SlimPouring>();
  r.add<finalscene>();
  r.add<Placing>();
}

}  // namespace gloop
