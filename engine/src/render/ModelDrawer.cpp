/*
 * Registers ModelDrawer under its own name with its model and color fields.
 */
#include "engine/render/ModelDrawer.h"

#include "engine/TypeRegistry.h"

namespace engine {

ENGINE_REFLECT(ModelDrawer, "ModelDrawer") {
    ENGINE_FIELDS(type, model, color);
}

}  // namespace engine
