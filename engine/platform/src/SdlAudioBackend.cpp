#include "engine/platform/SdlAudioBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace engine::platform {

namespace {
constexpr std::size_t kMaxVoices = 64;
// Brings 16-bit samples to floats from -1 up to just under 1: -32768 becomes -1.0 and 16384
// becomes 0.5.
constexpr float kSampleScale = 1.0f / 32768.0f;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(Engine& engine, std::string& reason) {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(engine));
    // On failure the destructor undoes as much as OpenDevice achieved, going by device_ and
    // audioStarted_.
    if (!backend->OpenDevice(reason)) return nullptr;
    return backend;
}

SdlAudioBackend::SdlAudioBackend(Engine& engine)
    : engine_(&engine), blocks_(new Sint16[kMaxVoices * 2 * kBlockFrames]), streams_(kMaxVoices) {
    voices_.reserve(kMaxVoices);
    for (std::size_t s = 0; s < kMaxVoices; ++s) streams_[s].block = blocks_.get() + s * 2 * kBlockFrames;
}

bool SdlAudioBackend::OpenDevice(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    // Set before the device is tried, so the subsystem is also shut down when opening fails.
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
    // SDL opens devices paused; the callback first runs after this, when deviceFormat_ is already
    // filled in.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    for (const auto& [path, clip] : clips_)
        if (clip && clip->streamed()) ::close(clip->file);
}

void SdlAudioBackend::Fill(void* self, Uint8* stream, int bytes) {
    // A frame is two floats, 8 bytes: a stream of 8192 bytes is 1024 frames.
    static_cast<SdlAudioBackend*>(self)->Mix(reinterpret_cast<float*>(stream),
                                             bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioBackend::PrepareClip(const std::string& resourcePath) {
    LoadClip(resourcePath);
}

void SdlAudioBackend::Start(const AudioSource& source) {
    const Clip* clip = LoadClip(source.clip.resourcePath);
    if (!clip) return;
    Voice voice{&source, clip, 0.0, source.volume, source.pitch, source.loop, -1};
    SDL_LockAudioDevice(device_);
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; });
    if (clip->streamed()) {
        // A source started again keeps its block; there is one for every voice.
        voice.stream = it != voices_.end() && it->stream >= 0 ? it->stream : FreeStream();
        if (voice.stream < 0) {
            SDL_UnlockAudioDevice(device_);
            return;
        }
    }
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

int SdlAudioBackend::FreeStream() const {
    for (std::size_t s = 0; s < streams_.size(); ++s)
        if (std::none_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.stream == static_cast<int>(s); }))
            return static_cast<int>(s);
    return -1;
}

const Sint16* SdlAudioBackend::FrameAt(const Voice& voice, std::size_t index) {
    const Clip& clip = *voice.clip;
    const auto channels = static_cast<std::size_t>(clip.channels);
    if (!clip.streamed()) return clip.samples.data() + index * channels;
    Stream& stream = streams_[static_cast<std::size_t>(voice.stream)];
    if (stream.clip != &clip || index < stream.first || index >= stream.first + stream.count) {
        // Blocks start at whole multiples of their size, so a clip played backwards reads
        // each block once too, and the loop point reads the last (short) block and the first.
        stream.clip = &clip;
        stream.first = index / kBlockFrames * kBlockFrames;
        stream.count = std::min(kBlockFrames, clip.frames() - stream.first);
        const std::size_t bytes = stream.count * channels * sizeof(Sint16);
        auto* to = reinterpret_cast<char*>(stream.block);
        std::size_t got = 0;
        while (got < bytes) {
            const ssize_t read = ::pread(clip.file, to + got, bytes - got,
                                         static_cast<off_t>(clip.dataOffset + stream.first * channels * sizeof(Sint16) + got));
            if (read < 0 && errno == EINTR) continue;
            if (read <= 0) break;
            got += static_cast<std::size_t>(read);
        }
        // A file cut short since it was checked plays silence where its sound is missing.
        std::memset(to + got, 0, bytes - got);
    }
    return stream.block + (index - stream.first) * channels;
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
            // Read out before the next frame is looked up: it may be in another block.
            const Sint16* from = FrameAt(v, a);
            const float fromLeft = static_cast<float>(from[0]);
            const float fromRight = static_cast<float>(from[right]);
            const Sint16* to = FrameAt(v, b);
            const float left = fromLeft + (static_cast<float>(to[0]) - fromLeft) * t;
            const float rightSample = fromRight + (static_cast<float>(to[right]) - fromRight) * t;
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

// A clip of 16-bit PCM in one or two channels, as the mixer reads it, is read from its file as
// it plays; null for any other (it is loaded whole, converted if need be).
std::unique_ptr<SdlAudioBackend::Clip> SdlAudioBackend::OpenStreamed(const std::string& file) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return nullptr;
    WavLayout layout;
    try {
        layout = ReadWavLayout(file);
    } catch (const std::runtime_error&) {
        return nullptr;  // SDL's reader says why
    }
    if (layout.format != 1 || layout.bits != 16 || layout.channels < 1 || layout.channels > 2) return nullptr;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    auto clip = std::make_unique<Clip>();
    clip->channels = static_cast<int>(layout.channels);
    clip->rate = static_cast<double>(layout.sampleRate);
    clip->frameCount = static_cast<std::size_t>(layout.dataBytes / (2 * layout.channels));
    clip->file = fd;
    clip->dataOffset = layout.dataOffset;
    return clip;
}

const SdlAudioBackend::Clip* SdlAudioBackend::LoadClip(const std::string& resourcePath) {
    if (auto it = clips_.find(resourcePath); it != clips_.end()) return it->second.get();
    std::unique_ptr<Clip>& slot = clips_[resourcePath];
    const auto file = engine_->resources().roots().Find(resourcePath, AudioClip::Extension);
    if (file) {
        if (auto streamed = OpenStreamed(file->string())) {
            slot = std::move(streamed);
            return slot.get();
        }
    }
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
    clip->frameCount = clip->samples.size() / static_cast<std::size_t>(channels);
    clip->samples.resize(clip->frameCount * static_cast<std::size_t>(channels));  // whole frames only
    slot = std::move(clip);
    return slot.get();
}

}  // namespace engine::platform
