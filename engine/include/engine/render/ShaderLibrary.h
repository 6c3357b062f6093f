#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/EngineService.h"
#include "engine/render/Shader.h"

namespace engine {

// The shaders one engine's materials can name: the engine's own ("Standard", "Unlit", "UI",
// "Sky Gradient"), which are the same in every engine, and one of each program the game
// registered (RenderContent), made when the engine is. A shader found once stays valid for the
// engine's life.
class ShaderLibrary : public EngineService {
public:
    explicit ShaderLibrary(Engine& engine);

    // A second shader of the same name replaces nothing and asserts: names are identities.
    const Shader& Add(Shader shader);
    const Shader* Find(std::string_view name) const;
    // The shader of materials that name none.
    static const Shader& Standard();

private:
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> owned_;
    std::map<std::string, const Shader*, std::less<>> shaders_;
};

}  // namespace engine
