#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// Keeps what it is asked to draw and draws nothing, so tests can check a frame without a
// display: which meshes, in which pass and order, with what per-instance values, and what each
// program's slots are set to.
class RecordingBackend : public RenderBackend {
public:
    void AddMesh(int id, const MeshData& mesh) override;
    void AddTexture(int id, const TextureData& texture) override;
    std::string AddProgram(int id, const ProgramSource& program) override;
    void Draw(const DrawList& list) override;
    // Parts are drawn as a GL back end draws them: only over a whole frame drawn while kept.
    void KeepFrames(bool keep) override;
    bool DrawPart(const DrawList& list, const ScreenBox& part) override;

    const DrawList& lastFrame() const { return last_; }
    // Whole frames drawn, and parts drawn, the last of them at `lastPart`.
    int frames() const { return frames_; }
    int parts() const { return parts_; }
    const ScreenBox& lastPart() const { return lastPart_; }
    bool keepsFrames() const { return keep_; }
    // The triangles of a mesh as it was added.
    std::size_t triangles(int id) const { return triangles_.at(static_cast<std::size_t>(id)); }
    // A picture as it was added.
    const TextureData& texture(int id) const { return textures_.at(static_cast<std::size_t>(id)); }
    // Programs as they were added, made or not.
    const std::vector<ProgramSource>& programs() const { return programs_; }
    // From now on programs are refused with this message, as a driver refuses a shader that
    // does not compile; empty makes them again.
    void RefusePrograms(std::string message) { refusal_ = std::move(message); }

    // A slot set before a draw of the last frame, as a GL back end sets it: by number.
    struct SetSlot {
        std::size_t batch;
        int program;
        int slot;
        int texture;
        glm::vec4 value;
    };
    const std::vector<SetSlot>& slotsSet() const { return slotsSet_; }

private:
    DrawList last_;
    int frames_ = 0;
    int parts_ = 0;
    ScreenBox lastPart_;
    bool keep_ = false;
    bool kept_ = false;  // a whole frame was drawn while kept
    std::vector<std::size_t> triangles_;
    std::vector<TextureData> textures_;
    std::vector<ProgramSource> programs_;
    std::string refusal_;
    std::vector<SetSlot> slotsSet_;
};

}  // namespace engine
