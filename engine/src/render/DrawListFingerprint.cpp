#include "engine/render/DrawListFingerprint.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace engine {

namespace {

// Sizes of the digested types as this file knows them: a new field changes one, and the
// build stops here until the field is digested too.
// The list itself holds vectors, whose size is the platform's: checked where pointers are 8 bytes
// (the desktop builds, which every change goes through).
static_assert(sizeof(void*) != 8 || sizeof(DrawList) == 512, "digest DrawList's new field");
static_assert(sizeof(MeshInstance) == 24 * sizeof(float), "digest MeshInstance's new field");
static_assert(sizeof(ParticleInstance) == 8 * sizeof(float), "digest ParticleInstance's new field");
static_assert(sizeof(TextVertex) == 13 * sizeof(float), "digest TextVertex's new field");
static_assert(sizeof(UiQuad) == 84, "digest UiQuad's new field");
static_assert(sizeof(DrawBatch) == 32, "digest DrawBatch's new field");
static_assert(sizeof(SlotWrite) == 6 * sizeof(float), "digest SlotWrite's new field");
static_assert(sizeof(SkyGradient) == 13 * sizeof(float), "digest SkyGradient's new field");

// Eight bytes at a time with a multiply and a rotation: tens of kilobytes a frame are
// digested in microseconds, next to the milliseconds a software rasteriser takes to fill them.
class Digest {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (; size >= 8; bytes += 8, size -= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes, 8);
            Word(word);
        }
        if (size > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes, size);
            Word(word ^ (static_cast<std::uint64_t>(size) << 59));
        }
    }
    template <typename T>
    void Value(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof value);
    }
    // Padding-free elements go through as one block, led by their count so that a shift of
    // items between two lists cannot cancel out.
    template <typename T>
    void Block(const std::vector<T>& items) {
        Word(items.size());
        Bytes(items.data(), items.size() * sizeof(T));
    }
    std::uint64_t value() const { return state_ ^ (state_ >> 29); }

private:
    void Word(std::uint64_t word) {
        state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ull;
        state_ = (state_ << 27) | (state_ >> 37);
    }

    std::uint64_t state_ = 0x6A09E667F3BCC909ull;
};

std::uint64_t DigestOf(const DrawList& list, bool withBodies) {
    Digest d;
    d.Value(list.hasCamera);
    d.Value(list.view);
    d.Value(list.projection);
    d.Value(list.cameraPosition);
    d.Value(list.cameraRight);
    d.Value(list.cameraUp);
    d.Value(list.clearColor);
    d.Value(list.hasSky);
    d.Value(list.sky);
    d.Value(list.lightDirection);
    d.Value(list.ambient);
    d.Value(list.skyAmbient);
    d.Value(list.groundAmbient);
    d.Value(list.fogColor);
    d.Value(list.fogStart);
    d.Value(list.fogEnd);
    d.Value(list.viewportSize);
    d.Value(list.canvasSize);
    d.Value(list.fontTexture);
    if (withBodies) d.Block(list.instances);
    else d.Value(list.instances.size());
    d.Block(list.particles);
    d.Block(list.shadows);
    d.Block(list.textVertices);
    d.Block(list.slotWrites);
    // Quads and batches have padding between their fields, so each field is taken alone.
    bool readsTime = false;
    bool readsWorldTime = false;
    d.Value(list.uiQuads.size());
    for (const UiQuad& q : list.uiQuads) {
        d.Value(q.min);
        d.Value(q.max);
        d.Value(q.uvMin);
        d.Value(q.uvMax);
        d.Value(q.color);
        d.Value(q.background);
        d.Value(q.extra);
        d.Value(q.fill);
        d.Value(q.amount);
        readsTime = readsTime || q.fill == UiFill::Effect;
    }
    d.Value(list.batches.size());
    for (const DrawBatch& b : list.batches) {
        d.Value(b.pass);
        d.Value(b.mesh);
        d.Value(b.texture);
        d.Value(b.first);
        d.Value(b.count);
        d.Value(b.program);
        d.Value(b.firstSlot);
        d.Value(b.slotCount);
        // A body program's effect may move with the world's clock, which stops when the game
        // is paused; a UI program's quads say for themselves that they read the UI's clock.
        readsWorldTime = readsWorldTime || (b.program >= 0 && b.pass != DrawPass::Ui);
    }
    if (readsTime) d.Value(list.time);
    if (readsWorldTime && withBodies) d.Value(list.worldTime);
    return d.value();
}

}  // namespace

std::uint64_t DrawListFingerprint::Of(const DrawList& list) {
    return DigestOf(list, true);
}

std::uint64_t DrawListFingerprint::OfAllButBodies(const DrawList& list) {
    return DigestOf(list, false);
}

}  // namespace engine
