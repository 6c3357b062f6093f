#include "engine/camera/Camera.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/camera/CameraSystem.h"

namespace engine {

ENGINE_REFLECT(Camera, "Camera") {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("clearColor", &Camera::clearColor);
}

}  // namespace engine
