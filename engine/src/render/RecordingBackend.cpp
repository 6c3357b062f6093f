/*
 * Notes what it is given to draw instead of drawing it, keeping the last list and its slot writes
 * laid out batch by batch.
 */
#include "engine/render/RecordingBackend.h"

#include <cassert>

namespace engine {

void RecordingBackend::AddMesh(int id, const MeshData& mesh) {
    // Ids must arrive as 0, 1, 2 and so on, since each doubles as the index.
    assert(static_cast<std::size_t>(id) == triangles_.size());
    (void)id;
    triangles_.push_back(mesh.triangleCount());
}

void RecordingBackend::AddTexture(int id, const TextureData& texture) {
    assert(static_cast<std::size_t>(id) == textures_.size());
    (void)id;
    textures_.push_back(texture);
}

std::string RecordingBackend::AddProgram(int id, const ProgramSource& program) {
    assert(static_cast<std::size_t>(id) == programs_.size());
    (void)id;
    programs_.push_back(program);
    return refusal_;
}

void RecordingBackend::KeepFrames(bool keep) {
    keep_ = keep;
    // A part is refused until the next Draw, which sets this again from keep_.
    kept_ = false;
}

bool RecordingBackend::DrawPart(const DrawList& list, const ScreenBox& part) {
    if (!kept_ || list.viewportSize != last_.viewportSize) return false;
    Draw(list);
    // Draw has just counted a whole frame; taking it back leaves one Draw and one DrawPart as one
    // frame and one part.
    --frames_;
    ++parts_;
    lastPart_ = part;
    return true;
}

void RecordingBackend::Draw(const DrawList& list) {
    last_ = list;
    ++frames_;
    kept_ = keep_;
    slotsSet_.clear();
    for (std::size_t b = 0; b < list.batches.size(); ++b) {
        const DrawBatch& batch = list.batches[b];
        for (std::uint32_t i = 0; i < batch.slotCount; ++i) {
            const SlotWrite& write = list.slotWrites[batch.firstSlot + i];
            slotsSet_.push_back({b, batch.program, write.slot, write.texture, write.value});
        }
    }
}

}  // namespace engine
