// WebAudio: a Web Audio context and a script processor that pulls the mix.
#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>

namespace {
engine::WebVoices* gAudio = nullptr;
}  // namespace

extern "C" {
// Called by the page's audio code (below).
EMSCRIPTEN_KEEPALIVE float* nl_audio_pull(int frames) { return gAudio ? gAudio->Pull(frames) : nullptr; }
EMSCRIPTEN_KEEPALIVE void nl_audio_running(int running) {
    if (gAudio) gAudio->OutputRunning(running != 0);
}
}

// The context is made at once (suspended until the player's first gesture,
// which page code and the listeners here resume it on); the processor copies
// the interleaved mix into the two output channels.
EM_JS(void, nl_audio_open, (int sampleRate, int frames), {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    var ctx;
    try { ctx = new AC({sampleRate: sampleRate}); } catch (e) { ctx = new AC(); }
    var node = ctx.createScriptProcessor(frames, 0, 2);
    var step = sampleRate / ctx.sampleRate;
    node.onaudioprocess = function(ev) {
        var out = ev.outputBuffer;
        var left = out.getChannelData(0), right = out.getChannelData(1);
        var n = out.length;
        var want = Math.max(1, Math.round(n * step));
        var ptr = Module._nl_audio_pull(want);
        if (!ptr) { left.fill(0); right.fill(0); return; }
        var mix = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + want * 2);
        for (var i = 0; i < n; i++) {
            var j = Math.min(want - 1, Math.floor(i * step)) * 2;
            left[i] = mix[j];
            right[i] = mix[j + 1];
        }
    };
    node.connect(ctx.destination);
    Module.nlAudio = {ctx: ctx, node: node, paused: false};
    var report = function() { Module._nl_audio_running(ctx.state === 'running' ? 1 : 0); };
    ctx.onstatechange = report;
    var unlock = function() {
        if (!Module.nlAudio.paused && ctx.state !== 'running') ctx.resume().then(report, report);
    };
    ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function(type) {
        window.addEventListener(type, unlock, {capture: true, passive: true});
    });
    report();
});

EM_JS(void, nl_audio_pause, (int paused), {
    var a = Module.nlAudio;
    if (!a) return;
    a.paused = !!paused;
    if (paused) a.ctx.suspend(); else a.ctx.resume();
});

EM_JS(void, nl_audio_close, (), {
    var a = Module.nlAudio;
    if (!a) return;
    a.node.disconnect();
    a.ctx.close();
    Module.nlAudio = null;
});

namespace engine {

WebVoices::WebVoices(Log& log) : MixedVoices(log) {
    gAudio = this;
    nl_audio_open(kSampleRate, kPullFrames);
    log_.Info("audio: Web Audio at 44100 Hz stereo (starts with the first touch or key)");
}

WebVoices::~WebVoices() {
    nl_audio_close();
    gAudio = nullptr;
}

void WebVoices::OutputRunning(bool running) {
    if (running == running_) return;
    // The clock of the silent time starts (or ends) here, not at the last change.
    if (!running) ResetOutputClock();
    running_ = running;
}

float* WebVoices::Pull(int frames) {
    frames = std::clamp(frames, 1, 16384);
    buffer_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    if (running_ && !Paused()) MixOutput(buffer_.data(), frames);
    return buffer_.data();
}

void WebVoices::SetPaused(bool paused) {
    MixedVoices::SetPaused(paused);
    nl_audio_pause(paused ? 1 : 0);
}

WebAudio::WebAudio(Log& log) : AudioEvents(std::make_unique<WebVoices>(log), &log) {}

}  // namespace engine
