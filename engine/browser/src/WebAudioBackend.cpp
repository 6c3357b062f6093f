/*
 * Plays audio sources by splitting the work between C++ methods and the JavaScript functions they
 * call. The C++ side turns a clip path into a number and a source into its address; the context,
 * decoded buffers and voices live on the page in one record, Module.drAudio. Open creates that
 * record and must succeed before a clip is loaded or a source started, and the destructor drops
 * it, so one backend is open at a time. Decoding ends later than the call that asks for it, so a
 * voice started early waits in its clip's entry.
 */
#include "engine/browser/WebAudioBackend.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PackedClip.h"

namespace engine::browser {

namespace {

// The page side: one context, decoded buffers by clip number, and the voice of each playing
// source by the source's number. A source started while its clip is still being decoded plays
// once the decoding is done, unless it was stopped in the meantime.
// A hidden page (another app, another tab, the phone locked) is silent: the context is
// suspended while it is hidden, and resumed when it shows again if it was playing.
EM_JS(int, dr_audio_open, (), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    const audio = {context : new Context(), clips : [], voices : new Map(), hiddenWhilePlaying : false};
    audio.onVisibility = function() {
        if (document.hidden) {
            // Noted before suspending, so a context still waiting for the player's first gesture
            // is not resumed here when the page shows again.
            audio.hiddenWhilePlaying = audio.context.state == "running";
            if (audio.hiddenWhilePlaying) audio.context.suspend();
        } else if (audio.hiddenWhilePlaying) {
            audio.hiddenWhilePlaying = false;
            audio.context.resume();
        }
    };
    document.addEventListener("visibilitychange", audio.onVisibility);
    Module.drAudio = audio;
    return 1;
});

EM_JS(void, dr_audio_close, (), {
    if (Module.drAudio) {
        // The document outlives the backend, and a listener left on it could resume a closed
        // context.
        document.removeEventListener("visibilitychange", Module.drAudio.onVisibility);
        Module.drAudio.context.close();
    }
    Module.drAudio = null;
});

EM_JS(void, dr_audio_unlock, (), {
    const audio = Module.drAudio;
    if (audio && audio.context.state != "running") audio.context.resume();
});

// The entry is stored before decoding begins, so a start can find it and wait there. The slice
// copies the bytes: decodeAudioData detaches the buffer it is given, and the caller's vector is
// gone before decoding ends.
EM_JS(void, dr_audio_decode, (int clip, const uint8_t* bytes, int length), {
    const audio = Module.drAudio;
    const entry = {buffer : null, waiting : new Set()};
    audio.clips[clip] = entry;
    audio.context.decodeAudioData(HEAPU8.slice(bytes, bytes + length).buffer)
        .then(function(buffer) {
            entry.buffer = buffer;
            // Only dr_audio_start adds to the waiting set, and it defines drAudioPlay first, so
            // the function exists here.
            for (const voice of entry.waiting) Module.drAudioPlay(voice);
            entry.waiting.clear();
        })
        .catch(function(error) { console.warn("[Audio] cannot decode a sound clip: " + error); });
});

EM_JS(void, dr_audio_start, (uintptr_t source, int clip, float volume, float pitch, int loop), {
    const audio = Module.drAudio;
    const old = audio.voices.get(source);
    if (old && old.node) old.node.stop();
    const voice = {id : source, clip : clip, volume : volume, pitch : pitch, loop : loop != 0, node : null, gain : null};
    audio.voices.set(source, voice);
    Module.drAudioPlay = Module.drAudioPlay || function(v) {
        const a = Module.drAudio;
        // Compares the voice, not just its id: a source started twice during decoding leaves two
        // waiting voices, and only the later one is in the map and plays.
        if (!a || a.voices.get(v.id) !== v) return;  // stopped while its clip was decoding
        v.gain = a.context.createGain();
        v.gain.gain.value = v.volume;
        v.gain.connect(a.context.destination);
        v.node = a.context.createBufferSource();
        v.node.buffer = a.clips[v.clip].buffer;
        // A pitch of -0.5 gives a rate of 0, which holds the sound in place.
        v.node.playbackRate.value = Math.max(v.pitch, 0);
        v.node.loop = v.loop;
        v.node.connect(v.gain);
        v.node.onended = function() {
            // The ended event comes after stop() has returned, when a restarted source may already
            // have a new voice under this id that must stay.
            if (a.voices.get(v.id) === v) a.voices.delete(v.id);
        };
        v.node.start();
    };
    const entry = audio.clips[clip];
    if (entry.buffer)
        Module.drAudioPlay(voice);
    else
        entry.waiting.add(voice);
});

EM_JS(void, dr_audio_stop, (uintptr_t source), {
    const audio = Module.drAudio;
    const voice = audio.voices.get(source);
    if (!voice) return;
    audio.voices.delete(source);
    if (voice.node) voice.node.stop();
});

// The values are stored even without a node, since drAudioPlay reads them when decoding is done.
EM_JS(void, dr_audio_update, (uintptr_t source, float volume, float pitch, int loop), {
    const voice = Module.drAudio.voices.get(source);
    if (!voice) return;
    voice.volume = volume;
    voice.pitch = pitch;
    voice.loop = loop != 0;
    if (!voice.node) return;
    voice.gain.gain.value = volume;
    voice.node.playbackRate.value = Math.max(pitch, 0);
    voice.node.loop = voice.loop;
});

// The address is the voice's key, so a source must stay at one place in memory from Start to Stop.
uintptr_t VoiceOf(const AudioSource& source) {
    return reinterpret_cast<uintptr_t>(&source);
}

}  // namespace

std::unique_ptr<WebAudioBackend> WebAudioBackend::Open(Engine& engine, std::string& reason) {
    if (!dr_audio_open()) {
        reason = "this browser has no Web Audio";
        return nullptr;
    }
    return std::unique_ptr<WebAudioBackend>(new WebAudioBackend(engine));
}

WebAudioBackend::WebAudioBackend(Engine& engine) : engine_(&engine) {}

WebAudioBackend::~WebAudioBackend() {
    dr_audio_close();
}

void WebAudioBackend::PrepareClip(const std::string& resourcePath) {
    ClipId(resourcePath);
}

void WebAudioBackend::Start(const AudioSource& source) {
    const int clip = ClipId(source.clip.resourcePath);
    // The page has no entry for -1, and dr_audio_start would fail reading its buffer.
    if (clip < 0) return;
    dr_audio_start(VoiceOf(source), clip, source.volume, source.pitch, source.loop);
}

void WebAudioBackend::Stop(const AudioSource& source) {
    dr_audio_stop(VoiceOf(source));
}

void WebAudioBackend::Update(const AudioSource& source) {
    dr_audio_update(VoiceOf(source), source.volume, source.pitch, source.loop);
}

void WebAudioBackend::Unlock() {
    dr_audio_unlock();
}

int WebAudioBackend::ClipId(const std::string& resourcePath) {
    if (auto it = clips_.find(resourcePath); it != clips_.end()) return it->second;
    // A std::map never moves its elements, so this reference stays good until the number is
    // written through it below.
    int& id = clips_[resourcePath];
    id = -1;
    const auto file = engine_->resources().roots().Find(resourcePath, AudioClip::Extension);
    std::ifstream in;
    if (file) in.open(*file, std::ios::binary);
    if (!in) {
        engine_->log().Warning("[Audio] cannot load the sound clip '" + resourcePath + AudioClip::Extension +
                               "': no such file");
        return id;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RestorePackedSamples(bytes);
    // The path is already in the map, so the first clip gets 0 and the second 1; nothing is
    // erased, so no number is used twice.
    id = static_cast<int>(clips_.size()) - 1;
    dr_audio_decode(id, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
    return id;
}

}  // namespace engine::browser
