// webBuild.cpp — the build id compiled into the browser game, for its page and bug reports.
//
// The page's scripts carry the same id (stamped in when the site is assembled), so a page whose
// game script and wasm come from different builds can tell before the game starts.
#include <emscripten/emscripten.h>

#ifndef SKY_BUILD_ID
#define SKY_BUILD_ID "dev"
#endif

extern "C" {

// The build's id: a short hash of the sources it was built from, or "dev" when none was given.
EMSCRIPTEN_KEEPALIVE const char* skyBuildId() {
    return SKY_BUILD_ID;
}

}  // extern "C"
