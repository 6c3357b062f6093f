#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace engine {

// A drawer's hold on the renderer's id for a resource it names (a mesh, a model, a picture),
// kept with the name and the registry it was found in, so the name is looked up once and again
// only when it or the registry changes.
struct ResolvedResource {
    // Room for the name made with the drawer, so that the first draw of a drawer switched on
    // or copied in the middle of play copies the name without allocating.
    ResolvedResource() { name.reserve(64); }

    // Whether `current` under registry `serial` is what was found last.
    bool Holds(std::uint64_t serial, const std::string& current) const {
        return registry == serial && name == current;
    }
    void Keep(std::uint64_t serial, const std::string& current, int found) {
        registry = serial;
        name = current;
        id = found;
    }

    std::uint64_t registry = 0;  // the registry's serial
    std::string name;
    int id = -1;
};

// The world box culling tests, kept while the object's world stamp and the resolved id stay: a
// still body is culled with one test and no matrix work.
struct KeptWorldBox {
    bool Holds(std::uint64_t worldStamp, int resolved) const { return stamp == worldStamp && of == resolved; }

    std::uint64_t stamp = ~std::uint64_t{0};
    int of = -1;
    glm::vec3 center{0.0f}, extents{0.0f};
};

}  // namespace engine
