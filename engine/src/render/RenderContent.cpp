#include "engine/render/RenderContent.h"

#include <algorithm>

namespace engine {

RenderContent& RenderContent::Global() {
    static RenderContent content;
    return content;
}

void RenderContent::AddBakedModel(std::filesystem::path file) {
    if (std::find(bakedModels_.begin(), bakedModels_.end(), file) == bakedModels_.end())
        bakedModels_.push_back(std::move(file));
}

int RenderContent::AddUiEffect(UiEffect effect) {
    if (const int found = FindUiEffect(effect.shader); found >= 0) return found;
    uiEffects_.push_back(std::move(effect));
    return static_cast<int>(uiEffects_.size()) - 1;
}

int RenderContent::FindUiEffect(std::string_view shader) const {
    for (std::size_t i = 0; i < uiEffects_.size(); ++i)
        if (uiEffects_[i].shader == shader) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
