// SdlAudio: the SDL audio device under the shared mixer and event rules.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <memory>

namespace engine {

SdlVoices::SdlVoices(Log& log, bool openDevice) : MixedVoices(log) {
    if (!openDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Warning(std::string("audio: no sound device (") + SDL_GetError() + "), running silently");
        return;
    }
    subsystemStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = kDeviceBufferFrames;
    want.callback = &SdlVoices::DeviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the
    // mixer always works at 44.1 kHz stereo float.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log_.Warning(std::string("audio: no sound device (") + SDL_GetError() + "), running silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return;
    }
    log_.Info(std::string("audio: ") + SDL_GetCurrentAudioDriver() + " device at 44100 Hz stereo");
    SDL_PauseAudioDevice(device_, 0);
}

SdlVoices::~SdlVoices() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlVoices::DeviceCallback(void* self, unsigned char* stream, int bytes) {
    // SDL holds the device lock while it calls us.
    auto* voices = static_cast<SdlVoices*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    voices->MixOutput(reinterpret_cast<float*>(stream), frames);
}

void SdlVoices::LockOutput() const { SDL_LockAudioDevice(device_); }
void SdlVoices::UnlockOutput() const { SDL_UnlockAudioDevice(device_); }
void SdlVoices::PauseOutput(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

SdlAudio::SdlAudio(Log& log, bool openDevice) : AudioEvents(std::make_unique<SdlVoices>(log, openDevice), &log) {}

}  // namespace engine
