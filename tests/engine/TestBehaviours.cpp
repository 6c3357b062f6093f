#include "TestBehaviours.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(Recorder, "Recorder") {
    type.Field("label", &Recorder::label).Operation("Ping", &Recorder::Ping).Operation("Fail", &Recorder::Fail);
}

ENGINE_REFLECT(Linker, "Linker") {
    type.Field("target", &Linker::target)
        .Field("recorder", &Linker::recorder)
        .Field("number", &Linker::number)
        .Field("numbers", &Linker::numbers);
}
