#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/ui/OperationCall.h"

// Relays the animation events of a digit model's clips to the wiring set in the level data.
// Every digit model plays the same clips, so only the ones marked as first-row models relay:
// the first row is shown for every number, and an event is relayed once.
class EventExecuter : public engine::Behaviour {
public:
    std::vector<engine::OperationCall> onExecute;
    std::vector<engine::OperationCall> onExecute2;
    std::vector<engine::OperationCall> onExecute3;
    bool isFirstRow = false;

    void Execute();
    void Execute2();
    void Execute3();

private:
    void Relay(const std::vector<engine::OperationCall>& calls) const;
};
