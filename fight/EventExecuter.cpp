#include "fight/EventExecuter.h"

#include "engine/TypeRegistry.h"

void EventExecuter::Execute() { Relay(onExecute); }

void EventExecuter::Execute2() { Relay(onExecute2); }

void EventExecuter::Execute3() { Relay(onExecute3); }

void EventExecuter::Relay(const std::vector<engine::OperationCall>& calls) const {
    if (!isFirstRow) return;
    for (const engine::OperationCall& call : calls) call.Invoke();
}

ENGINE_REFLECT(EventExecuter, "EventExecuter") {
    type.Field("onExecute", &EventExecuter::onExecute)
        .Field("onExecute2", &EventExecuter::onExecute2)
        .Field("onExecute3", &EventExecuter::onExecute3)
        .Field("isFirstRow", &EventExecuter::isFirstRow)
        .Operation("Execute", &EventExecuter::Execute)
        .Operation("Execute2", &EventExecuter::Execute2)
        .Operation("Execute3", &EventExecuter::Execute3);
}
