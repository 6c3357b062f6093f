#include "engine/platform/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace engine::platform {

namespace {
constexpr std::size_t kMaxVoices = 64;
constexpr float kSampleScale = 1.0f / 32768.0f;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(Engine& engine, std::string& reason) {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(engine));
    if (!backend->OpenDevice(reason)) return nullptr;
    return backend;
}

SdlAudioBackend::SdlAudioBackend(Engine& engine) : engine_(&engine) {
    voices_.reserve(kMaxVoices);
}

bool SdlAudioBackend::OpenDevice(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    audioStarted_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioBackend::Fill;
    wanted.userdata = this;
    // Any rate the device prefers, but always stereo floats, which Mix writes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &deviceFormat_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        reason = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Fill(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudioBackend*>(self)->Mix(reinterpret_cast<float*>(stream),
                                             bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioBackend::PrepareClip(const std::string& resourcePath) {
    LoadClip(resourcePath);
}

void SdlAudioBackend::Start(const AudioSource& source) {
    const Clip* clip = LoadClip(source.clip.resourcePath);
    if (!clip) return;
    const Voice voice{&source, clip, 0.0, source.volume, source.pitch, source.loop};
    SDL_LockAudioDevice(device_);
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; });
    if (it != voices_.end())
        *it = voice;
    else if (voices_.size() < kMaxVoices)
        voices_.push_back(voice);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::Stop(const AudioSource& source) {
    SDL_LockAudioDevice(device_);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == &source; });
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::Update(const AudioSource& source) {
    SDL_LockAudioDevice(device_);
    for (Voice& v : voices_)
        if (v.source == &source) {
            v.volume = source.volume;
            v.pitch = source.pitch;
            v.loop = source.loop;
        }
    SDL_UnlockAudioDevice(device_);
}

int SdlAudioBackend::playingVoices() const {
    SDL_LockAudioDevice(device_);
    const int count = static_cast<int>(voices_.size());
    SDL_UnlockAudioDevice(device_);
    return count;
}

void SdlAudioBackend::Mix(float* out, int frames) {
    std::memset(out, 0, static_cast<std::size_t>(frames) * 2 * sizeof(float));
    const bool muted = muted_.load();
    const double deviceRate = static_cast<double>(deviceFormat_.freq);
    for (Voice& v : voices_) {
        const Clip& clip = *v.clip;
        const std::size_t length = clip.frames();
        // A negative pitch plays the clip backwards at the same speed, as the AudioSystem counts
        // it; a pitch of 0 would hold one sample forever, a click and then a constant offset.
        const double step = std::abs(static_cast<double>(v.pitch)) * clip.rate / deviceRate;
        if (length == 0 || step <= 0.0) {
            v.position = static_cast<double>(length);
            continue;
        }
        const std::size_t channels = static_cast<std::size_t>(clip.channels);
        const std::size_t right = channels > 1 ? 1 : 0;  // a mono clip plays on both sides
        const Sint16* samples = clip.samples.data();
        for (int f = 0; f < frames; ++f) {
            if (v.position >= static_cast<double>(length)) {
                if (!v.loop) break;
                v.position -=
                    static_cast<double>(length) * std::floor(v.position / static_cast<double>(length));
            }
            // Linear between the frame under the position and the one after it (a loop's first
            // frame follows its last; a clip that ends holds its last).
            const auto i = static_cast<std::size_t>(v.position);
            const float t = static_cast<float>(v.position - static_cast<double>(i));
            std::size_t a = i;
            std::size_t b = i + 1 < length ? i + 1 : (v.loop ? 0 : i);
            if (v.pitch < 0.0f) {
                a = length - 1 - a;
                b = length - 1 - b;
            }
            v.position += step;
            if (muted) continue;
            const Sint16* from = samples + a * channels;
            const Sint16* to = samples + b * channels;
            const float left =
                static_cast<float>(from[0]) + (static_cast<float>(to[0]) - static_cast<float>(from[0])) * t;
            const float rightSample = static_cast<float>(from[right]) +
                                      (static_cast<float>(to[right]) - static_cast<float>(from[right])) * t;
            out[2 * f] += left * kSampleScale * v.volume;
            out[2 * f + 1] += rightSample * kSampleScale * v.volume;
        }
    }
    // A finished voice leaves on the device thread; the AudioSystem stops it on game time too.
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->frames());
    });
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

const SdlAudioBackend::Clip* SdlAudioBackend::LoadClip(const std::string& resourcePath) {
    if (auto it = clips_.find(resourcePath); it != clips_.end()) return it->second.get();
    std::unique_ptr<Clip>& slot = clips_[resourcePath];
    const auto file = engine_->resources().roots().Find(resourcePath, AudioClip::Extension);
    SDL_AudioSpec clipFormat{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!file || !SDL_LoadWAV(file->string().c_str(), &clipFormat, &data, &length)) {
        engine_->log().Warning("[Audio] cannot load the sound clip '" + resourcePath + AudioClip::Extension +
                               "': " + (file ? SDL_GetError() : "no such file"));
        return nullptr;
    }
    // 16-bit mono or stereo is kept as it is; anything else becomes 16-bit, at most two
    // channels, at its own rate (a conversion with no change of rate needs little room).
    const int channels = std::clamp(static_cast<int>(clipFormat.channels), 1, 2);
    auto clip = std::make_unique<Clip>();
    clip->channels = channels;
    clip->rate = static_cast<double>(clipFormat.freq);
    if (clipFormat.format == AUDIO_S16SYS && clipFormat.channels == channels) {
        clip->samples.resize(length / sizeof(Sint16));
        std::memcpy(clip->samples.data(), data, clip->samples.size() * sizeof(Sint16));
        SDL_FreeWAV(data);
    } else {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, clipFormat.format, clipFormat.channels, clipFormat.freq, AUDIO_S16SYS,
                              static_cast<Uint8>(channels), clipFormat.freq) < 0) {
            engine_->log().Warning("[Audio] cannot convert the sound clip '" + resourcePath +
                                   AudioClip::Extension + "'");
            SDL_FreeWAV(data);
            return nullptr;
        }
        std::vector<Uint8> buffer(static_cast<std::size_t>(length) *
                                  static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(buffer.data(), data, length);
        SDL_FreeWAV(data);
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(length);
        if (cvt.needed) SDL_ConvertAudio(&cvt);
        const auto converted = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len);
        clip->samples.resize(converted / sizeof(Sint16));
        std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(Sint16));
    }
    clip->samples.resize(clip->frames() * static_cast<std::size_t>(channels));  // whole frames only
    slot = std::move(clip);
    return slot.get();
}

}  // namespace engine::platform
