/*
 * Forwards three event entry points, each to its own call list, through Relay, which does nothing
 * on models not marked isFirstRow.
 */
#include "fight/EventExecuter.h"

#include "engine/TypeRegistry.h"

void EventExecuter::Execute() { Relay(onExecute); }

void EventExecuter::Execute2() { Relay(onExecute2); }

void EventExecuter::Execute3() { Relay(onExecute3); }

void EventExecuter::Relay(const std::vector<engine::OperationCall>& calls) const {
    if (!isFirstRow) return;
    // Calls run in list order; an empty list does nothing.
    for (const engine::OperationCall& call : calls) call.Invoke();
}

ENGINE_REFLECT(EventExecuter, "EventExecuter") {
    ENGINE_FIELDS(type, onExecute, onExecute2, onExecute3, isFirstRow)
        .Operation("Execute", &EventExecuter::Execute)
        .Operation("Execute2", &EventExecuter::Execute2)
        .Operation("Execute3", &EventExecuter::Execute3);
}
