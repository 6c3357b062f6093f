/*
 * Registers Recorder and Linker for reflection; failOnFrame is not registered, so tests set it in
 * code.
 */
#include "TestBehaviours.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(Recorder, "Recorder") {
    ENGINE_FIELDS(type, label).Operation("Ping", &Recorder::Ping).Operation("Fail", &Recorder::Fail);
}

ENGINE_REFLECT(Linker, "Linker") {
    ENGINE_FIELDS(type, target, recorder, number, numbers);
}
