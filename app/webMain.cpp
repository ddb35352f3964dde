// webMain.cpp — the browser game: the shell on the browser backend, and the page's dump.
//
// main() runs once the page has read the save folder back (webRuntime.js). It starts the
// instance (window, display, back buffer), then runs the game's start-up steps one browser task
// each (the pictures, the save file and the board, the sounds and the music), so the page stays
// responsive while it loads; then the frame timer starts and the loop is the browser's. The first
// frame draws the home menu with everything loaded, as in every other shell.
// skyDump gives the page (and its end-to-end test) the same JSON state as the headless runner's
// `dump` (the shell's fields from the same table), plus the page's own; skyBackBuffer lets the
// test hold the canvas against the game's own picture. Before the game starts, main() chooses
// its language from the page's list of preferences (page.js: ?lang= and the browser's languages)
// by lang::firstLanguage, the rule every platform uses. A language other than English comes in
// its pack (resources.h), which the page fetched before main() (Module.skyPack); without it the
// game plays in English. main() tells the page the language in use.
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/runner/dump.h"
#include "app/shell.h"
#include "game/gameLanguage.h"
#include "game/screenFlow.h"
#include "game/stillFrames.h"
#include "gfx/frameBuffer.h"
#include "lang/languages.h"
#include "platform/web/web.h"
#include "resources/resources.h"

// The page's language preferences (Module.skyLanguages), one a line, in memory the caller frees.
EM_JS(char*, jsLanguagePreferences, (), {
    const text = (Module['skyLanguages'] || []).join('\n');
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});
// The language pack the page fetched (Module.skyPack), in memory the caller frees, its size in
// *size; null when there is none. The page's copy is let go.
EM_JS(unsigned char*, jsTakePack, (std::size_t * size), {
    const pack = Module['skyPack'];
    delete Module['skyPack'];
    if (!pack || !pack.length) return 0;
    const at = _malloc(pack.length);
    if (!at) return 0;
    HEAPU8.set(pack, at);
    HEAPU32[size >> 2] = pack.length;
    return at;
});
EM_JS(void, jsLanguageChosen, (const char* code), {
    if (Module['skyLanguageChosen']) Module['skyLanguageChosen'](UTF8ToString(code));
});

namespace {

int chosenLanguage = lang::kEnglish;

// The page's own fields, under "web"; the shell's fields are the runner's (shellExtensions.cpp).
void registerPageFields(runner::Extensions& ext) {
    ext.dumpers.push_back([](runner::Value& root) {
        using runner::Value;
        const web::Status s = web::status();
        const web::AudioStatus a = web::audioStatus();
        Value page;
        page.set("shownCount", Value::num(s.shownCount));
        page.set("skippedCount", Value::num(s.skippedCount));
        page.set("pictureWaiting", Value::num(s.pictureWaiting ? 1 : 0));
        page.set("wakeCount", Value::num(s.wakeCount));
        page.set("filesFlushed", Value::num(s.filesFlushed));
        page.set("quitPosted", Value::num(s.quitPosted ? 1 : 0));
        page.set("audioOpen", Value::num(a.open ? 1 : 0));
        page.set("blocksWritten", Value::num(a.blocksWritten));
        page.set("blocksReturned", Value::num(a.blocksReturned));
        page.set("blocksQueued", Value::num(a.blocksQueued));
        page.set("audioVolume", Value::num(a.volume));
        page.set("language", Value::str(lang::kLanguages[chosenLanguage].code));
        root.set("web", page);
    });
}

// Runs the next start-up step, then yields to the browser; after the last, the game's loop.
void startUpTask(void*) {
    if (runStartUpStep()) {
        emscripten_set_timeout(startUpTask, 0, nullptr);
        return;
    }
    // The loop belongs to the browser from here on; it comes back only when the game ended
    // before it began.
    const int result = runInstance();
    emscripten_force_exit(processExitStatus(result));
}

}  // namespace

extern "C" {

// The whole game state as compact JSON text; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* skyDump() {
    static std::string text;
    text = runner::dumpAll().json(-1);
    return text.c_str();
}

// The language the page's preferences choose (an index into lang::kLanguages); the page's
// script holds its own choice against it.
EMSCRIPTEN_KEEPALIVE int skyPreferredLanguage() {
    char* list = jsLanguagePreferences();
    std::vector<std::string_view> preferences;
    for (std::string_view rest = list; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        preferences.push_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    const int language = lang::firstLanguage(preferences);
    std::free(list);
    return language;
}

// The back buffer, 240 x 320 RGB565 pixels row by row, for the page test's pixel checks; null
// outside a running game.
EMSCRIPTEN_KEEPALIVE const uint16_t* skyBackBuffer() {
    return backBuffer;
}

}  // extern "C"

int main() {
    runner::Extensions& ext = runner::extensions();
    runner::registerShellExtensions(ext);
    registerPageFields(ext);
    runner::registerGameExtensions(ext);
    runner::registerSoundExtensions(ext);
    setStillFrameSkipping(1);  // a picture that stands still is not drawn again
    std::size_t packSize = 0;
    if (unsigned char* pack = jsTakePack(&packSize)) {
        if (!resources::addPack(pack, packSize))
            std::fprintf(stderr, "skytally: the language pack is damaged\n");
        std::free(pack);
    }
    // A language whose pack did not come is English, and so is the page.
    setGameLanguage(skyPreferredLanguage());
    chosenLanguage = gameLanguage();
    jsLanguageChosen(lang::kLanguages[chosenLanguage].code);
    if (startInstance() == 1) {
        emscripten_set_timeout(startUpTask, 0, nullptr);
        emscripten_exit_with_live_runtime();
    }
    // Only a start that failed gets here.
    const std::string why = startOutcomeText(startOutcome);
    if (!why.empty()) std::fprintf(stderr, "%s\n", why.c_str());
    return processExitStatus(0);
}
