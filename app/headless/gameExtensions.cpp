// gameExtensions.cpp — the game state in the dump, and the runner's game test controls.
#include "app/headless/dump.h"

namespace runner {

void registerGameExtensions(Extensions&) {}

}  // namespace runner
