/*
 * Collects baked models and game programs in one process-wide object. ShaderLibrary reads the
 * programs once, in its constructor, so they must be added before that.
 */
#include "engine/render/RenderContent.h"

#include <algorithm>

namespace engine {

RenderContent& RenderContent::Global() {
    static RenderContent content;
    return content;
}

void RenderContent::AddBakedModel(std::filesystem::path file) {
    // Paths compare as written, so two spellings of one file both stay.
    if (std::find(bakedModels_.begin(), bakedModels_.end(), file) == bakedModels_.end())
        bakedModels_.push_back(std::move(file));
}

void RenderContent::AddProgram(GameProgram program) {
    const auto same = [&](const GameProgram& p) { return p.shader == program.shader; };
    if (std::none_of(programs_.begin(), programs_.end(), same)) programs_.push_back(std::move(program));
}

}  // namespace engine
