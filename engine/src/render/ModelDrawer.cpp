#include "engine/render/ModelDrawer.h"

#include "engine/TypeRegistry.h"

namespace engine {

ENGINE_REFLECT(ModelDrawer, "ModelDrawer") {
    type.Field("model", &ModelDrawer::model).Field("color", &ModelDrawer::color);
}

}  // namespace engine
