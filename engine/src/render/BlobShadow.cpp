#include "engine/render/BlobShadow.h"

#include "engine/TypeRegistry.h"

namespace engine {

ENGINE_REFLECT(BlobShadow, "BlobShadow") {
    type.Field("radius", &BlobShadow::radius)
        .Field("opacity", &BlobShadow::opacity)
        .Field("groundHeight", &BlobShadow::groundHeight);
}

}  // namespace engine
