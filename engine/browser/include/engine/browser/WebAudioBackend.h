#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {
class Engine;
}

namespace engine::browser {

// Plays audio sources through the page's Web Audio context: each clip's WAV file is read from
// the packed assets (its samples packed as differences, added up again first) and decoded by the
// browser once, each playing source is a buffer source through its own gain, with the source's
// volume, pitch (as the playback rate) and looping.
//
// Browsers keep a page silent until the player touches it: the context starts suspended and
// Unlock, called from inside a gesture, lets it play. Sources started before that are counted
// by the AudioSystem as playing (the game's timing never depends on sound) and are unheard.
// While the page is hidden the context is suspended, so no sound plays behind another app.
class WebAudioBackend : public AudioBackend {
public:
    // Null, with the reason, when the browser has no Web Audio.
    static std::unique_ptr<WebAudioBackend> Open(Engine& engine, std::string& reason);
    ~WebAudioBackend() override;

    // Loads the clip, so that a source starting it in play reads no file.
    void PrepareClip(const std::string& resourcePath) override;
    void Start(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void Update(const AudioSource& source) override;

    void Unlock();

private:
    explicit WebAudioBackend(Engine& engine);
    // The browser's number for the clip, decoding it on first use; -1 when it cannot be read.
    int ClipId(const std::string& resourcePath);

    Engine* engine_;
    std::map<std::string, int, std::less<>> clips_;
};

}  // namespace engine::browser
