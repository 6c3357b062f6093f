#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace engine {
class AnimationController;
class Log;
}  // namespace engine

// The digit-row display that the player and the boss both carry: four row objects, each the
// parent of ten digit models (the entry at index d shows the digit d), and the index each row
// last showed. The fields are the carrier's editor fields, under these names, so a carrier
// derives from it and registers them with its own. What differs between the two carriers (the
// order of the digits, the player's delay, spin and collision box, the boss's greeting) stays
// in the carrier; this holds what they share: which models to show, where the rows stand, and
// the animation parameters of the shown models.
class DigitRows {
public:
    using ObjectHandle = engine::Handle<engine::SceneObject>;
    static constexpr int kRows = 4;

    ObjectHandle firstRow;
    ObjectHandle secondRow;
    ObjectHandle thirdRow;
    ObjectHandle fourthRow;
    std::vector<ObjectHandle> firstRowList;
    std::vector<ObjectHandle> secondRowList;
    std::vector<ObjectHandle> thirdRowList;
    std::vector<ObjectHandle> fourthRowList;

    // The digit value each row last showed.
    std::int32_t _firstRowIndex = 0;
    std::int32_t _secondRowIndex = 0;
    std::int32_t _thirdRowIndex = 0;
    std::int32_t _fourthRowIndex = 0;

    // The digits of a number of one to four digits, units first; their count (0 for a
    // negative number, more than 4 for a longer one, and then the digits are not filled).
    static int UnitsFirst(std::int32_t number, std::array<int, kRows>& digits);
    // The same digits in written order: the most significant first.
    static int WrittenOrder(std::int32_t number, std::array<int, kRows>& digits);

    // Where row `row` stands, local to its parent, for a number of `count` (1 to 4) digits. A
    // zero position means "leave the row where it is" (SetNumberPosition), which is why the
    // middle row of three stands at 0.001.
    static glm::vec3 RowPosition(int count, int row);

    // The row objects' own active flags.
    void ToggleRow(bool firstRowBool, bool secondRowBool, bool thirdRowBool, bool fourthRowBool);
    // Every digit model of the four lists off, first list to fourth.
    void SetFalseNumbers();
    // Stores the indices, switches every model off and then each row's model at its index on.
    // A missing model is written to `log` when one is given, naming `owner`'s field; `owner`
    // names the carrier only then, so that showing digits in play allocates nothing.
    void ShowModels(const std::array<int, kRows>& indices, engine::Log* log = nullptr,
                    const std::function<std::string()>& owner = {});
    // The first row always moves; the others only to a position that is not the zero vector.
    void SetNumberPosition(const glm::vec3& firstRowPos, const glm::vec3& secondRowPos,
                           const glm::vec3& thirdRowPos, const glm::vec3& fourthRowPos);
    // ToggleRow, ShowModels and SetNumberPosition for `count` digits, as both carriers lay
    // them out.
    void Lay(int count, const std::array<int, kRows>& digits, engine::Log* log = nullptr,
             const std::function<std::string()>& owner = {});

    // A row's model is shown when its own flag and its row object's own flag are set (rows are
    // what designers switch, not the rows' parents).
    bool IsShown(int row) const;
    engine::AnimationController* ShownAnimator(int row) const;
    void TriggerAnim(const std::string& animName);
    void ChangeAnim(const std::string& animName, bool active);

    const ObjectHandle& RowObject(int row) const;
    const std::vector<ObjectHandle>& RowList(int row) const;
    std::int32_t RowIndex(int row) const;
};
