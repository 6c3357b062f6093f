/*
 * Makes BlobShadow's radius, opacity and groundHeight known to reflection.
 */
#include "engine/render/BlobShadow.h"

#include "engine/TypeRegistry.h"

namespace engine {

ENGINE_REFLECT(BlobShadow, "BlobShadow") {
    ENGINE_FIELDS(type, radius, opacity, groundHeight);
}

}  // namespace engine
