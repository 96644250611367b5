// The Escape poll of the drawing pass and the hit marks.
#pragma once

namespace kevra {

// True while Escape is held down at the moment of the call; handles no window messages.
bool CheckDrawAbort();

}  // namespace kevra
