#include "engine/animation/AnimationKey.h"

#include "JsonEntry.h"

namespace engine {

void FieldTraits<AnimationKey>::Read(AnimationKey& out, const nlohmann::json& v, ReadContext& c) {
    JsonEntry entry(v, c, "keyframe", {"time", "value"});
    AnimationKey key;
    entry.Require("time", key.time);
    const nlohmann::json* value = entry.Find("value");
    if (!value) entry.Fail("value", "a keyframe needs \"value\"");
    if (value->is_boolean()) {
        key.isFlag = true;
        entry.Read("value", key.flag);
    } else {
        entry.Read("value", key.vector);
    }
    out = key;
}

nlohmann::json FieldTraits<AnimationKey>::Write(const AnimationKey& in, const WriteContext& c) {
    nlohmann::json out = {{"time", in.time}};
    out["value"] = in.isFlag ? nlohmann::json(in.flag) : FieldTraits<glm::vec3>::Write(in.vector, c);
    return out;
}

}  // namespace engine
