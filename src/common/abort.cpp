// The Escape poll, read from the platform's keyboard state.
#include "common/abort.h"

#include "platform/platform.h"

namespace kevra {

bool CheckDrawAbort() { return platform::EscapeKeyDown(); }

}  // namespace kevra
