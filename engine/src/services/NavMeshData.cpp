/*
 * Registers NavMeshData under its own name with vertices and triangles.
 */
#include "engine/services/NavMeshData.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(engine::NavMeshData, "NavMeshData") {
    ENGINE_FIELDS(type, vertices, triangles);
}
