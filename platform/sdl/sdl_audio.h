// SdlAudio: the desktop audio backend. The event rules (AudioEvents) over
// voices mixed (MixedVoices) into an SDL audio device (44.1 kHz stereo
// float) on SDL's audio thread. The game side is one thread; every change to
// the voices happens under the device lock, so the callback never sees a
// half-made change.
//
// With no sound device (CI, a virtual X server) it logs one line and runs
// silently: voices still start, end when their clips would have ended, and
// answer IsPlaying as they would with sound.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_events.h"
#include "platform/audio/mixed_voices.h"
#include "platform/log.h"

namespace engine {

// The mixed voices played through an SDL audio device.
class SdlVoices final : public MixedVoices {
public:
    // Frames per device callback: about 12 ms, short enough for a crash sound to land on time.
    static constexpr int kDeviceBufferFrames = 512;

    // Opens the default output device unless `openDevice` is false.
    SdlVoices(Log& log, bool openDevice);
    ~SdlVoices() override;

    bool HasDevice() const { return device_ != 0; }

protected:
    bool HasOutput() const override { return device_ != 0; }
    void LockOutput() const override;
    void UnlockOutput() const override;
    void PauseOutput(bool paused) override;

private:
    static void DeviceCallback(void* self, unsigned char* stream, int bytes);

    std::uint32_t device_ = 0;      // SDL audio device id, 0 when none is open
    bool subsystemStarted_ = false;  // whether this backend started SDL's audio subsystem
};

class SdlAudio final : public AudioEvents {
public:
    // Opens the default output device unless `openDevice` is false (tests
    // that mix by hand). `log` must outlive the backend.
    explicit SdlAudio(Log& log, bool openDevice = true);

    bool HasDevice() const { return Device().HasDevice(); }
    // The mixer's voices playing now, and a mix by hand (without a device).
    std::vector<AudioMixer::VoiceInfo> Voices() const { return Device().Voices(); }
    void MixForTest(float* out, int frames) { Device().MixForTest(out, frames); }

private:
    SdlVoices& Device() { return static_cast<SdlVoices&>(Output()); }
    const SdlVoices& Device() const { return static_cast<const SdlVoices&>(Output()); }
};

}  // namespace engine
