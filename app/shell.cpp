// shell.cpp — start-up, the window procedure and the end of the game.
#include "app/shell.h"

#include <cstdlib>

#include "game/screenFlow.h"
#include "gfx/frameBuffer.h"
#include "lang/text.h"

int appActive = 0;
StartOutcome startOutcome = StartOutcome::Started;

namespace {

// TRANSLATORS: a message box when the screen cannot show the game's colours.
constexpr char kDisplayRequiredText[] = TR("Full 16-bit color display is required!");
// TRANSLATORS: the title of that message box.
constexpr char kDisplayRequiredCaption[] = TR("Problem:");
// The program's name before a message on stderr; not translated.
constexpr char kProgramPrefix[] = "skytally: ";
constexpr unsigned kWarningIcon = 0x30;

using platform::Event;
using platform::EventType;

// Each handler returns true when the event is handled, false for the default handling.
bool onCreate(const Event&) {
    appActive = 1;
    return true;
}
bool onFocusGained(const Event&) {
    platform::resumeDisplay();
    onFocusChanged(1);
    appActive = 1;
    return true;
}
bool onFocusLost(const Event&) {
    appActive = 0;
    onFocusChanged(0);
    platform::suspendDisplay();
    return true;
}
bool onTimer(const Event&) {
    // Every timer that reaches the window is a frame tick; its id is not looked at.
    if (appActive == 1) {
        runFrame();
    } else {
        present();
    }
    return false;
}
bool onStylusDownEvent(const Event& e) {
    onStylusDown(e.x & 0xFFFF, e.y & 0xFFFF);
    return true;
}
bool onStylusUpEvent(const Event& e) {
    onStylusUp(e.x & 0xFFFF, e.y & 0xFFFF);
    return true;
}
bool swallow(const Event&) {
    return true;
}
bool onKey(const Event& e) {
    onKeyDown(e.id, e.repeat);
    return true;
}
bool onKeyRelease(const Event& e) {
    onKeyUp(e.id);
    return true;
}
bool onPadPress(const Event& e) {
    onPadDown(e.id);
    return true;
}
bool onPadRelease(const Event& e) {
    onPadUp(e.id);
    return true;
}
bool onClose(const Event&) {
    onQuit();
    return false;  // the default handling destroys the window
}
bool onSessionEnd(const Event&) {
    onQuit();
    return true;
}
bool onDestroy(const Event&) {
    platform::closeDisplay();
    platform::closeInput();
    platform::releaseStylus();
    platform::killTimer(kFrameTimer);
    std::free(backBuffer);
    backBuffer = nullptr;
    platform::postQuit(0);
    return true;
}

struct Route {
    EventType type;
    bool (*handler)(const Event&);
};
// Events not listed (Activate) get the default handling.
constexpr Route kRoutes[] = {
    {EventType::Create, onCreate},
    {EventType::FocusGained, onFocusGained},
    {EventType::FocusLost, onFocusLost},
    {EventType::Timer, onTimer},
    {EventType::StylusDown, onStylusDownEvent},
    {EventType::StylusUp, onStylusUpEvent},
    {EventType::StylusMove, swallow},
    {EventType::KeyDown, onKey},
    {EventType::KeyUp, onKeyRelease},
    {EventType::Close, onClose},
    {EventType::SessionEnd, onSessionEnd},
    {EventType::Destroy, onDestroy},
    {EventType::PadDown, onPadPress},
    {EventType::PadUp, onPadRelease},
};

}  // namespace

bool mainWindowProc(const Event& event) {
    for (const Route& r : kRoutes) {
        if (r.type != event.type) continue;
        const bool handled = r.handler(event);
        // The game asks to end from inside its handlers (a tap on the credits); the window
        // closes once that handler is done, so the game never calls back into the shell.
        if (takeQuitRequest() == 1) requestQuit();
        return handled;
    }
    return false;
}

int initInstance() {
    if (platform::findRunningInstance(kWindowTitle)) {
        startOutcome = StartOutcome::HandedOver;
        return 0;
    }
    if (!platform::createWindow(kWindowTitle, mainWindowProc)) {
        startOutcome = StartOutcome::NoWindow;
        return 0;
    }
    if (!platform::openDisplay()) {
        startOutcome = StartOutcome::NoDisplay;
        return 0;
    }
    platform::openInput();
    displayProps = platform::displayProperties();
    if (displayProps.bitsPerPixel != 16 || (displayProps.formatFlags & platform::kFormatRgb565) == 0) {
        platform::messageBox(lang::tr(kDisplayRequiredText), lang::tr(kDisplayRequiredCaption), kWarningIcon);
        platform::closeDisplay();
        platform::closeInput();
        startOutcome = StartOutcome::DisplayRefused;
        return 0;
    }
    backBuffer = static_cast<uint16_t*>(std::malloc(kBackBufferBytes));
    if (backBuffer == nullptr) {
        startOutcome = StartOutcome::NoMemory;
        return 0;
    }
    startOutcome = StartOutcome::Started;
    return 1;
}

int startInstance() {
    if (initInstance() == 0) return 0;
    platform::captureStylus();
    return 1;
}

int runInstance() {
    platform::setTimer(kFrameTimer, kFramePeriodMs, nullptr);
    platform::runMessageLoop();
    return 1;
}

int appMain() {
    if (startInstance() == 0) return 0;
    return runInstance();
}

void requestQuit() {
    Event inactive;
    inactive.type = EventType::Activate;
    inactive.id = 0;
    platform::sendEvent(inactive);
    Event close;
    close.type = EventType::Close;
    platform::sendEvent(close);
}

int processExitStatus(int appMainResult) {
    if (appMainResult == 1) return 0;
    return startOutcome == StartOutcome::HandedOver ? 0 : 1;
}

std::string startOutcomeText(StartOutcome outcome) {
    const char* why = nullptr;
    switch (outcome) {
        case StartOutcome::Started:
        case StartOutcome::HandedOver:
            return {};
        case StartOutcome::NoWindow:
            why = TR("the game window could not be created");
            break;
        case StartOutcome::NoDisplay:
            why = TR("the display could not be opened");
            break;
        case StartOutcome::DisplayRefused:
            why = kDisplayRequiredText;
            break;
        case StartOutcome::NoMemory:
            why = TR("not enough memory for the back buffer");
            break;
    }
    return why == nullptr ? std::string() : kProgramPrefix + std::string(lang::tr(why));
}

void resetShell() {
    appActive = 0;
    (void)takeQuitRequest();
    startOutcome = StartOutcome::Started;
    std::free(backBuffer);
    backBuffer = nullptr;
    penColor = 0;
    displayProps = {};
}
