#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/ui/OperationCall.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Ostrale::Core::UI {

// The success panel's reward, counted up from +0 when the panel shows, with its wiring called
// as the count starts (the coin particles that fly to the coin counter). The reward is the one
// the win paid: the kick power times the number the player has left.
class RewardCountUp : public engine::Behaviour {
public:
    engine::Handle<engine::Text> rewardText;
    float duration = 1.0f;
    std::vector<engine::OperationCall> onCountStart;

    static void Reflect(engine::TypeBuilder<RewardCountUp>& type);

    void OnCreate() override;
    void OnDestroyed() override;

private:
    void OnSuccess();
    void Show(float value);

    float shown_ = 0.0f;
    int reward_ = 0;
    bool subscribed_ = false;
};

}  // namespace Ostrale::Core::UI
