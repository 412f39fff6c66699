#include "components/register.h"

#include "components/drag.h"
#include "components/effects.h"
#include "components/idle_hint.h"

namespace gloop {

void registerComponents(ScriptRegistry& r) {
  r.add<clear_drag>();
  r.add<floor_drag>();
  r.add<final_drag>();
  r.add<moulding_drag>();
  r.add<DragMixIngredients>();
  r.add<Drag>();

  r.add<LeftArrowEffect>();
  r.add<RightArrowEffect>();
  r.add<UpArrowEffect>();
  r.add<DownArrowEffect>();
  r.add<ScaleBtnEffect>();
  r.add<ArrowEffect>();
  r.add<ButtonEffect>();
  r.add<LoopRotate>();
  r.add<Rotation>();
  r.add<ReadyEffect>();
  r.add<BlinkEffect>();
  r.add<EyeBlink>();
  r.add<RotateAxix>();
  r.add<bgScrollling>();
  r.add<ScrollScript>();
  r.add<IdleHint>();
}

}  // namespace gloop
