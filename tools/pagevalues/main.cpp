// pagevalues — prints what the browser page's scripts must agree on with the game, taken from
// platform/platform.h and platform/inputNames.h, as one JavaScript constant: skyPlatform. scripts/web.sh puts
// it at the top of the page's page.js, which access.js (inside the game's script) reads as well, so the page
// never copies a number of the platform's: the event types skyInput takes, the key codes, the
// pad buttons, the stick's thresholds and the screen's size.
#include <cstddef>
#include <cstdio>
#include <iterator>

#include "platform/inputNames.h"
#include "platform/platform.h"

namespace {

struct Named {
    const char* name;
    int value;
};

// Each group's names are the C++ names without their prefix.
// clang-format off
#define SKY_EVENT(name) {#name, static_cast<int>(platform::EventType::name)}
#define SKY_KEY(name) {#name, platform::kKeyCode##name}
#define SKY_PAD(name) {#name, platform::kPad##name}
constexpr Named kEvents[] = {
    SKY_EVENT(Create), SKY_EVENT(FocusGained), SKY_EVENT(FocusLost), SKY_EVENT(Timer),
    SKY_EVENT(StylusDown), SKY_EVENT(StylusUp), SKY_EVENT(StylusMove), SKY_EVENT(KeyDown),
    SKY_EVENT(KeyUp), SKY_EVENT(Activate), SKY_EVENT(Close), SKY_EVENT(Destroy),
    SKY_EVENT(PadDown), SKY_EVENT(PadUp), SKY_EVENT(SessionEnd),
};
constexpr Named kKeys[] = {
    SKY_KEY(Other), SKY_KEY(Backspace), SKY_KEY(Enter), SKY_KEY(Escape), SKY_KEY(Space),
    SKY_KEY(PageUp), SKY_KEY(PageDown), SKY_KEY(Left), SKY_KEY(Up), SKY_KEY(Right), SKY_KEY(Down),
    SKY_KEY(Delete), SKY_KEY(0), SKY_KEY(9), SKY_KEY(A), SKY_KEY(Z), SKY_KEY(OpenBracket),
    SKY_KEY(CloseBracket),
};
constexpr Named kPads[] = {
    SKY_PAD(A), SKY_PAD(B), SKY_PAD(X), SKY_PAD(Y), SKY_PAD(Back), SKY_PAD(Start),
    SKY_PAD(LeftShoulder), SKY_PAD(RightShoulder), SKY_PAD(DpadUp), SKY_PAD(DpadDown),
    SKY_PAD(DpadLeft), SKY_PAD(DpadRight),
};
#undef SKY_EVENT
#undef SKY_KEY
#undef SKY_PAD
// clang-format on
static_assert(std::size(kEvents) == static_cast<size_t>(platform::EventType::SessionEnd) + 1,
              "every event type is listed");
static_assert(std::size(kPads) == platform::kPadButtonCount, "every pad button is listed");

void printGroup(const char* group, const Named* values, size_t count) {
    std::printf("  %s: Object.freeze({\n", group);
    for (size_t i = 0; i < count; ++i) std::printf("    '%s': %d,\n", values[i].name, values[i].value);
    std::printf("  }),\n");
}

}  // namespace

int main() {
    std::printf("// The platform's values (platform/platform.h), written by the build (tools/pagevalues).\n");
    std::printf("const skyPlatform = Object.freeze({\n");
    std::printf("  screen: Object.freeze({ width: %d, height: %d }),\n", platform::kScreenWidth,
                platform::kScreenHeight);
    printGroup("event", kEvents, std::size(kEvents));
    printGroup("key", kKeys, std::size(kKeys));
    printGroup("pad", kPads, std::size(kPads));
    // The named keys by the browser's KeyboardEvent.key (letters and digits go by their range).
    std::printf("  webKey: Object.freeze({\n");
    for (const platform::NamedKey& k : platform::kNamedKeys) std::printf("    '%s': %d,\n", k.webKey, k.code);
    std::printf("  }),\n");
    std::printf("  padCount: %d,\n", platform::kPadButtonCount);
    std::printf("  stick: Object.freeze({ pressAt: %g, releaseAt: %g }),\n", platform::kStickPressAt,
                platform::kStickReleaseAt);
    std::printf("});\n");
    return 0;
}
