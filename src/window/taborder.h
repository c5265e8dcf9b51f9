// One tab order per window: the controls on it by their tab keys, renumbered
// from 0 whenever a program gives one of them a place.
#pragma once

namespace kiv {

class KivControlObject;

// The control's place among the loaded controls of its window (0 first).
int TabPositionOf(const KivControlObject* obj);
// Moves the control to the place (clamped to the order), renumbers every
// control of the window and hands the order to Qt's focus chain.
void PlaceInTabOrder(KivControlObject* obj, int position);

}  // namespace kiv
