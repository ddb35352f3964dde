// sdlAudio.cpp — the desktop wave-out device. Until the sound engine's device lands, there is
// no device: every call answers kWaveNoDevice, and the game runs silent as it does on a machine
// without audio.
#include "platform/platform.h"

namespace platform {

int waveOpen(WaveHandle* device, const WaveFormat&, WaveCallback, void*) {
    if (device != nullptr) *device = nullptr;
    return kWaveNoDevice;
}
int wavePrepare(WaveHandle, WaveHeader*) {
    return kWaveNoDevice;
}
int waveUnprepare(WaveHandle, WaveHeader*) {
    return kWaveNoDevice;
}
int waveWrite(WaveHandle, WaveHeader*) {
    return kWaveNoDevice;
}
int waveGetVolume(WaveHandle, uint32_t* volume) {
    if (volume != nullptr) *volume = 0;
    return kWaveNoDevice;
}
int waveSetVolume(WaveHandle, uint32_t) {
    return kWaveNoDevice;
}
int waveReset(WaveHandle) {
    return kWaveNoDevice;
}
int waveClose(WaveHandle) {
    return kWaveNoDevice;
}

}  // namespace platform
