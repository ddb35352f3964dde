// gameAudio.cpp — the game's calls into the sound engine.
//
// Resources are used in place and never freed; the engine copies what it keeps. The module is
// handed over with the resource's own length, so a different song needs no code change.
#include "game/gameAudio.h"

#include "game/gameState.h"
#include "resources/catalogue.h"
#include "resources/resources.h"
#include "sound/soundEngine.h"

namespace {

constexpr uint8_t kChannels = 2;
constexpr uint32_t kSampleRate = 11025;
constexpr uint8_t kBitsPerSample = 16;
constexpr uint8_t kEchoOff = 0;
constexpr uint8_t kFullVolume = 255;
constexpr uint8_t kLoop = 1;

// Loads the WAVE resource `id` under `name`; a missing resource gives a negative slot.
int loadWaveResource(int id, const char* name) {
    const resources::ResourceEntry* e = resources::findResource(id, resourceType(ResourceKind::Wave));
    if (e == nullptr) return SoundEngine::kBadWave;
    return soundEngine.loadWave(name, e->data, static_cast<uint32_t>(e->size));
}

}  // namespace

void loadGameEffects() {
    // Without a device the game runs silent; the result is not needed further.
    (void)soundEngine.openDevice(kChannels, kSampleRate, kBitsPerSample, kEchoOff);
    (void)soundEngine.setDeviceVolume(kFullVolume);
    // The two "remove" effects are loaded but never played.
    (void)loadWaveResource(RemoveLongSound, "remove");
    (void)loadWaveResource(RemoveShortSound, "remove");
    gameState.clapsSlot = loadWaveResource(ClapsSound, "claps");
    gameState.buttonsSlot = loadWaveResource(ButtonsSound, "buttons");
}

void loadGameMusic() {
    if (const resources::ResourceEntry* e =
            resources::findResource(MusicModule, resourceType(ResourceKind::Module))) {
        (void)soundEngine.loadMusic(e->data, static_cast<int32_t>(e->size));
    }
}

void loadGameSounds() {
    loadGameEffects();
    loadGameMusic();
}

void playEffectIfOn(int slot) {
    if (gameState.soundOn != 1 || slot < 0) return;
    (void)soundEngine.playEffect(slot, 0, kFullVolume, 0);
}

void startMusic() {
    (void)soundEngine.startMusic(kLoop);
}

void stopMusic() {
    (void)soundEngine.stopMusic();
}

void pauseMusic(int paused) {
    (void)soundEngine.pauseMusic(paused != 0 ? 1 : 0);
}
