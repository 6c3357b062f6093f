#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "GlApi.h"
#include "ShaderProgram.h"
#include "TextureLibrary.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine::platform {

// The UI part of a frame: the draw list's UI quads in their paint order, one draw per run of
// quads over the same picture and program (glyphs and plain rectangles share the glyph
// atlas's run); a game program's quads are filled by its effect.
class UiDrawer {
public:
    UiDrawer(GlslDialect dialect, const TextureLibrary& textures, const ProgramCache& programs);
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;
    ~UiDrawer();

    // A game program for UI quads; empty when made, else the compiler's message.
    std::string AddProgram(int id, const ProgramSource& program);
    // In canvas pixels; the list's time goes to the effects.
    void Draw(const DrawList& list);
    // Makes the variants of the engine's program that no frame has needed yet and that the
    // program cache does not hold.
    void MakePrograms();
    // Makes the engine's program current for texts in the world (SceneDrawer's vertices:
    // position, uv, colour and the outline in the background's place), under that projection.
    void UseForWorldText(const glm::mat4& viewProjection);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 background;
        glm::vec4 params;  // fill, amount, local x, local y
        glm::vec4 extra;   // an effect's own inputs
    };

    // The engine's own program and each game program, with the uniforms every one has.
    struct Program {
        std::unique_ptr<ShaderProgram> program;
        GLint projection, time;
    };
    void Use(const Program& program, const DrawList& list) const;
    // The engine's program, with or without the shaped fills' tests, by what a run of quads
    // needs; each made on its first use. Over a picture or the glyph atlas is a uniform.
    struct Variant {
        Program program;
        GLint noAtlas = -1;
        GLint pictured = -1;
        int picturedSet = -1;  // the value uPictured has in the program; -1 before the first set
    };
    static bool Shaped(const DrawList& list, const DrawBatch& batch);
    static std::string VariantFragment(bool shaped);
    Variant& BaseVariant(bool shaped);

    GlslDialect dialect_;
    const TextureLibrary* textures_;
    const ProgramCache* cache_;
    Variant base_[2];  // plain, shaped
    std::vector<Program> programs_;  // by id; without a program where the id is no UI program's
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace engine::platform
