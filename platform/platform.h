// platform.h — everything the game needs from the operating system, one backend per executable.
//
// Three backends implement this header: platform/sdl (desktop window), platform/headless
// (virtual clock, scripted input, in-memory display and audio) and platform/web (browser).
// Nothing under game/, gfx/ or sound/ includes a backend header; they see only this file.
//
// Threading: every function here is called on the game thread, except the wave-out
// completion callback, which the backend calls on its audio thread (desktop), on the
// main thread (browser) or synchronously inside the headless clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// ---------------------------------------------------------------- single instance

// Looks for a running instance of the game that owns `title`. When one is found it is asked
// to bring its window to the front and the function returns true; the caller then ends.
// When none is found this process becomes the instance (a later start finds it) and the
// function returns false.
[[nodiscard]] bool findRunningInstance(const char* title);

// ---------------------------------------------------------------- window and events

enum class EventType : uint8_t {
    Create,       // the window exists (delivered from inside createWindow)
    FocusGained,  // the window got the input focus
    FocusLost,    // the window lost the input focus (also: minimised)
    Timer,        // a timer set without a callback fired; `id` names it
    StylusDown,   // x, y in screen pixels 0..239, 0..319 (unsigned 16-bit each)
    StylusUp,
    StylusMove,
    KeyDown,   // a hardware key went down; `id` is its key code (below)
    KeyUp,     // ... and up again, with the same code
    Activate,  // `id` 0: the window becomes inactive
    Close,     // the user or the game asks to close the window
    Destroy,   // the window is being destroyed (delivered from inside destroyWindow)
    PadDown,   // a gamepad button went down; `id` is its PadButton (below)
    PadUp,     // ... and up again
    // The session ends or the page goes away: the program may be stopped before any further
    // event (or go on, as a page the browser keeps in its history and shows again).
    SessionEnd,
};

struct Event {
    EventType type = EventType::Timer;
    int id = 0;  // timer id, the activation state for Activate, the key code for KeyDown/KeyUp
    int x = 0;   // stylus position in screen pixels
    int y = 0;
    int repeat = 0;  // KeyDown: 1 when the key is held and this press is the keyboard's auto-repeat
};

// Key codes of KeyDown and KeyUp: every backend maps its own keys to these (the values of the
// common virtual-key numbering). A letter key is kKeyCodeA..kKeyCodeZ ('A'..'Z', 65..90)
// whatever the case or Shift state; a digit (the keypad's too) is kKeyCode0..kKeyCode9
// ('0'..'9'); Backspace is 8; Enter and the keypad's Enter are 13; every key not listed is 0
// (the desktop and browser backends deliver no such key; the game ignores it).
inline constexpr int kKeyCodeOther = 0;
inline constexpr int kKeyCodeBackspace = 8;
inline constexpr int kKeyCodeEnter = 13;
inline constexpr int kKeyCodeEscape = 27;
inline constexpr int kKeyCodeSpace = 32;
inline constexpr int kKeyCodePageUp = 33;
inline constexpr int kKeyCodePageDown = 34;
inline constexpr int kKeyCodeLeft = 37;
inline constexpr int kKeyCodeUp = 38;
inline constexpr int kKeyCodeRight = 39;
inline constexpr int kKeyCodeDown = 40;
inline constexpr int kKeyCodeDelete = 46;
inline constexpr int kKeyCode0 = '0';
inline constexpr int kKeyCode9 = '9';
inline constexpr int kKeyCodeA = 'A';
inline constexpr int kKeyCodeZ = 'Z';
inline constexpr int kKeyCodeOpenBracket = 219;   // '[' (and '{')
inline constexpr int kKeyCodeCloseBracket = 221;  // ']' (and '}')

// Gamepad buttons of PadDown and PadUp, named as on a common game controller (A the lower face
// button, B the right one, X the left one, Y the upper one). Backends turn the left stick into
// the d-pad's buttons: pushed past about half way is a press, back under about a third a release.
enum PadButton : int {
    kPadA = 0,
    kPadB,
    kPadX,
    kPadY,
    kPadBack,
    kPadStart,
    kPadLeftShoulder,
    kPadRightShoulder,
    kPadDpadUp,
    kPadDpadDown,
    kPadDpadLeft,
    kPadDpadRight,
};
inline constexpr int kPadButtonCount = 12;
// The stick's press and release points as fractions of its full travel, as the page reads them
// (the SDL backend keeps its own in SDL's axis units: half and about a third of full travel).
inline constexpr double kStickPressAt = 0.5;
inline constexpr double kStickReleaseAt = 0.33;

// The game's window procedure. It returns true when it handled the event and false to ask
// for the default handling (defaultWindowProc).
using WindowProc = bool (*)(const Event& event);

// Default handling of an event: Close destroys the window; everything else is ignored.
void defaultWindowProc(const Event& event);

// Creates the one game window titled `title`, visible, covering the screen. Delivers Create to
// `proc` before returning. Returns false when the window cannot be created.
[[nodiscard]] bool createWindow(const char* title, WindowProc proc);

// Destroys the window: delivers Destroy to the window procedure, then removes the window.
void destroyWindow();

// Delivers `event` to the window procedure at once, on the calling (game) thread.
void sendEvent(const Event& event);

// Timer callbacks run on the game thread with the timer's id.
using TimerCallback = void (*)(int id);

// Starts timer `id` with `periodMs`. Setting an id that runs already restarts it with the new
// period. A null callback delivers Timer events with that id to the window procedure.
void setTimer(int id, int periodMs, TimerCallback callback);
void killTimer(int id);

// Runs the message loop: waits for events, delivers them to the window procedure and runs
// timer callbacks, until postQuit is called. Returns postQuit's exit code. The browser
// backend never returns from here; it drives the same dispatch from timeouts set to the next
// due timer.
int runMessageLoop();

// Ends the message loop after the current event.
void postQuit(int exitCode);

// All stylus input goes to the game window while captured.
void captureStylus();
void releaseStylus();

// Hands a short text to the player's screen reader (the browser's live region), to be read out
// politely after what it is reading now. Backends without one ignore it; the headless backend
// keeps the last text for the dump.
void announce(const char* text);

// Shows the one error message the game has. `style` carries the icon bits (0x30 = warning).
void messageBox(const char* text, const char* caption, unsigned style);

// ---------------------------------------------------------------- display

// What the display reports, in this order.
struct DisplayProperties {
    int32_t width = 0;         // pixels
    int32_t height = 0;        // pixels
    int32_t pixelStep = 0;     // bytes between neighbouring pixels of a row
    int32_t rowStep = 0;       // bytes between rows
    int32_t bitsPerPixel = 0;  // 16 for the game
    int32_t formatFlags = 0;   // kFormatRgb565 must be set
};
inline constexpr int32_t kFormatRgb565 = 0x80;

// The game's screen: the one size of its picture on every display, in pixels (a window shows it
// scaled). The browser page takes it from the game when the display opens.
inline constexpr int kScreenWidth = 240;
inline constexpr int kScreenHeight = 320;
// What a display of exactly that screen reports: 16-bit RGB565 pixels, rows packed.
inline constexpr DisplayProperties kScreenDisplay{kScreenWidth, kScreenHeight, 2, kScreenWidth * 2,
                                                  16,           kFormatRgb565};

// Opens the display for direct frame access. Returns false when the display cannot be opened.
[[nodiscard]] bool openDisplay();
void openInput();
void closeDisplay();
void closeInput();
DisplayProperties displayProperties();

// Frame memory for one frame: returns null when no frame memory is available (display
// suspended or closed); otherwise the caller writes the frame and calls endDraw.
uint8_t* beginDraw();
void endDraw();

void suspendDisplay();
void resumeDisplay();

// ---------------------------------------------------------------- clock

// Milliseconds since an arbitrary start; wraps at 2^32.
uint32_t tickCount();

// ---------------------------------------------------------------- files

// The folder that holds the game's files (game.dat), ending in a path separator. Desktop: the
// per-user data folder, created when missing; headless: the script's save folder; browser:
// the persisted file system.
std::string dataFolder();

// Called after the game has written a file, so backends that keep files elsewhere (the
// browser's persistent store) can flush them.
void filesChanged();

// Tells the player that progress cannot be read or saved: `text` is one sentence or a few,
// UTF-8, without the program's name and without a trailing newline. The game calls it once per
// kind of trouble, never once per save, and plays on. Desktop: stderr after "skytally: "; on
// Windows where its other messages go (a message box titled with the game's name when there is
// no console). Browser: the page's note. Headless: stderr after "skytally: ".
void saveProblem(const std::string& text);

// ---------------------------------------------------------------- wave output

struct WaveFormat {
    uint16_t formatTag = 1;      // 1 = PCM
    uint16_t channels = 0;       // 1 or 2
    uint32_t samplesPerSec = 0;  // frames per second
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;     // bytes per frame
    uint16_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed)
    uint16_t cbSize = 0;
};

// A block handed to the device. Exactly 32 bytes, so a block's data can sit directly behind it.
struct WaveHeader {
    uint8_t* data = nullptr;    // the block's samples
    uint32_t bufferLength = 0;  // bytes in data
    uint32_t bytesPlayed = 0;   // set by the device
    uintptr_t user = 0;         // the owner's value
    uint32_t flags = 0;         // kWaveHeaderPrepared, kWaveHeaderDone, kWaveHeaderQueued
    uint32_t loops = 0;
};
static_assert(sizeof(void*) != 8 || sizeof(WaveHeader) == 32, "WaveHeader must be 32 bytes");

inline constexpr uint32_t kWaveHeaderDone = 0x01;
inline constexpr uint32_t kWaveHeaderPrepared = 0x02;
inline constexpr uint32_t kWaveHeaderQueued = 0x10;

// Messages of the completion callback.
inline constexpr unsigned kWaveOpened = 0x3BB;
inline constexpr unsigned kWaveClosed = 0x3BC;
inline constexpr unsigned kWaveDone = 0x3BD;  // param1 is the played block's WaveHeader*

struct WaveDevice;  // opaque
using WaveHandle = WaveDevice*;

// Completion callback. Runs on the device's thread; it may write the block back from there.
using WaveCallback = void (*)(WaveHandle device, unsigned message, void* instance, uintptr_t param1,
                              uintptr_t param2);

// Result codes of the wave-out calls.
inline constexpr int kWaveOk = 0;
inline constexpr int kWaveError = 1;       // unspecified failure
inline constexpr int kWaveNoDevice = 2;    // no audio device
inline constexpr int kWaveBadFormat = 32;  // format not supported
inline constexpr int kWaveNotPrepared = 34;

// Opens the default output device for `format`. On success sets *device and returns kWaveOk.
// Played blocks come back in the order they were written, through `callback` with kWaveDone.
// Blocks are played as whole frames only: a trailing partial frame is dropped.
[[nodiscard]] int waveOpen(WaveHandle* device, const WaveFormat& format, WaveCallback callback,
                           void* instance);
int wavePrepare(WaveHandle device, WaveHeader* header);
int waveUnprepare(WaveHandle device, WaveHeader* header);
// Queues a prepared block for playing.
int waveWrite(WaveHandle device, WaveHeader* header);
// Device volume: a word read back as set. The output has one volume control: the low 16 bits
// (0..0xFFFF) set the level of both channels; the high 16 bits are kept but not applied.
// A null device reaches the output's volume, which outlives the devices.
int waveGetVolume(WaveHandle device, uint32_t* volume);
int waveSetVolume(WaveHandle device, uint32_t volume);
// Stops playing and hands every queued block back (kWaveDone) before returning.
int waveReset(WaveHandle device);
int waveClose(WaveHandle device);

}  // namespace platform
