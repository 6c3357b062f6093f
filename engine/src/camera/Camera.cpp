/*
 * Registers Camera for reflection with its field of view, clip distances and clear colour.
 */
#include "engine/camera/Camera.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/camera/CameraSystem.h"

namespace engine {

ENGINE_REFLECT(Camera, "Camera") {
    ENGINE_FIELDS(type, fieldOfView, nearClip, farClip, clearColor);
}

}  // namespace engine
