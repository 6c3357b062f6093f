/*
 * Reads and writes one keyframe, whose single "value" member holds either a flag or a vector;
 * isFlag remembers which.
 */
#include "engine/animation/AnimationKey.h"

#include "DataEntry.h"

namespace engine {

void FieldTraits<AnimationKey>::Read(AnimationKey& out, const DataValue& v, ReadContext& c) {
    DataEntry entry(v, c, "keyframe", {"time", "value"});
    AnimationKey key;
    entry.Require("time", key.time);
    const DataValue* value = entry.Find("value");
    // Fail does not return, so value is not null below.
    if (!value) entry.Fail("value", "a keyframe needs \"value\"");
    // A boolean makes a flag key; anything else must read as a vector.
    if (value->IsBool()) {
        key.isFlag = true;
        entry.Read("value", key.flag);
    } else {
        entry.Read("value", key.vector);
    }
    out = key;
}

DataValue FieldTraits<AnimationKey>::Write(const AnimationKey& in, const WriteContext& c) {
    DataValue out = DataValue::Object();
    out.Set("time", in.time);
    out.Set("value", in.isFlag ? DataValue(in.flag) : FieldTraits<glm::vec3>::Write(in.vector, c));
    return out;
}

}  // namespace engine
