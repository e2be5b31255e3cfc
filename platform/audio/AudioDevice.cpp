/*
 * Opens one stereo float output through SDL and has the engine mixer fill it. Open closes what was
 * there, tries to open without naming a driver unless silence is wanted, and then falls back to
 * SDL's dummy driver. The device state is shared by the functions here, and an id of 0 in it means
 * closed.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/engine/AudioMixer.h"
#include "platform/engine/Debug.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace audio {
namespace {

struct DeviceState {
    SDL_AudioDeviceID id = 0;
    int rate = 0;
    std::string driver;
};

DeviceState& D() {
    static DeviceState state;
    return state;
}

void SDLCALL MixCallback(void*, Uint8* stream, int bytes) {
    // SDL counts in bytes while the mixer takes stereo frames of 8 bytes: 4096 bytes are 512
    // frames.
    engine::AudioMixer::Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

bool WantsSilent(const AudioDevice::Options& options) {
    // CI counts as set whatever its value, even an empty one.
    if (options.silent || std::getenv("CI")) return true;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && std::strcmp(driver, "dummy") == 0;
}

bool TryOpen(const char* driver, const AudioDevice::Options& options, std::string& error) {
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = options.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(options.bufferFrames);
    want.callback = &MixCallback;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts format and channel count, so
    // MixCallback can rely on stereo floats.
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    DeviceState& d = D();
    d.id = id;
    d.rate = have.freq;
    const char* name = SDL_GetCurrentAudioDriver();
    d.driver = name ? name : "";
    engine::AudioMixer::SetOutputRate(have.freq);
    // The device opens paused, so the mixer learns the real rate before the first callback.
    SDL_PauseAudioDevice(id, 0);
    return true;
}

} // namespace

bool AudioDevice::Open(const Options& options) {
    Close();
    std::string error;
    if (!WantsSilent(options)) {
        if (TryOpen(nullptr, options, error)) return true;
        engine::Debug::LogWarning("audio: no sound device (" + error + "), playing silently");
    }
    if (TryOpen("dummy", options, error)) return true;
    engine::Debug::LogError("audio: cannot open even the silent device: " + error);
    return false;
}

void AudioDevice::Close() {
    DeviceState& d = D();
    if (d.id == 0) return;
    SDL_CloseAudioDevice(d.id);
    // Balances the SDL_InitSubSystem of the successful TryOpen; a failed open undoes its own.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.id = 0;
    d.rate = 0;
    d.driver.clear();
}

bool AudioDevice::IsOpen() { return D().id != 0; }
std::string AudioDevice::DriverName() { return D().driver; }
int AudioDevice::SampleRate() { return D().rate; }

} // namespace audio
