#pragma once
// The moment a new piece of equipment is shown over a workshop list (a collected craft, a finished
// merge): the result panel appears transparent with the merge sound, fades in, stays a moment,
// and then the owner's `then` runs. Both the craft list and the merge popup play it the same way.
#include <functional>

#include "engine/tween/tween.h"
#include "shell/ui/ui_panel.h"

namespace equip_result_reveal {

// Kills whatever `seq` was playing and starts the reveal on it: `result` (may be null, then only
// the wait runs) fades from 0 to 1 over `fadeSeconds` with an in-expo ease, then `holdSeconds`
// pass and `then` is called. The sequence is linked to `alive`, so it stops with its owner.
void Play(engine::Sequence& seq, UIAlphaPanel* result, float fadeSeconds, float holdSeconds,
          std::function<bool()> alive, std::function<void()> then);

}  // namespace equip_result_reveal
