// soundExtensions.cpp — the sound state in the dump, and the runner's audio capture.
#include "app/headless/dump.h"

namespace runner {

void registerSoundExtensions(Extensions&) {}

}  // namespace runner
