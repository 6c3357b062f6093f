#include "engine/services/NavMeshData.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(engine::NavMeshData, "NavMeshData") {
    type.Field("vertices", &engine::NavMeshData::vertices).Field("triangles", &engine::NavMeshData::triangles);
}
