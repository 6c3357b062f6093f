/*
 * Turns a number into digits and shows them by switching ready-made digit models on and off, so
 * nothing is created or destroyed as the number changes. A carrier splits the number with
 * UnitsFirst or WrittenOrder, checks that the returned count is 1 to 4, and passes both to Lay,
 * which sets row flags, models and positions. The stored row indices link this to the animation
 * calls, which use them to find the models now on show.
 */
#include "gameplay/DigitRows.h"

#include "engine/Log.h"
#include "engine/animation/AnimationController.h"

namespace {

// Local x of the four rows for one to four digits.
constexpr std::array<std::array<float, DigitRows::kRows>, DigitRows::kRows> kRowX{{
    {0.0f, 0.0f, 0.0f, 0.0f},
    {0.6f, -0.6f, 0.0f, 0.0f},
    {1.2f, 0.001f, -1.2f, 0.0f},
    {1.6f, 0.55f, -0.55f, -1.6f},
}};

// Compares the squared length, so a vector shorter than about 0.00001 counts as zero. The 0.001 in
// the three-digit layout squares to 0.000001 and passes.
bool IsNonZero(const glm::vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z >= 1e-10f; }

// Zero counts as one digit because the count starts at 1 before any division; 1000 leaves 100, 10
// and 1, giving 4.
int DigitCount(std::int32_t number) {
    if (number < 0) return 0;
    int count = 1;
    for (std::int32_t rest = number / 10; rest > 0; rest /= 10) ++count;
    return count;
}

}  // namespace

// For 250 the digits become 0, 5, 2, 0 and the result is 3. The range check comes before the fill,
// since a longer number would write past the array.
int DigitRows::UnitsFirst(std::int32_t number, std::array<int, kRows>& digits) {
    const int count = DigitCount(number);
    if (count < 1 || count > kRows) return count;
    digits.fill(0);
    for (int row = 0; row < count; ++row, number /= 10) digits[static_cast<std::size_t>(row)] = number % 10;
    return count;
}

// Filled from the last used row backwards, because the remainder yields the units first: 250
// becomes 2, 5, 0, 0.
int DigitRows::WrittenOrder(std::int32_t number, std::array<int, kRows>& digits) {
    const int count = DigitCount(number);
    if (count < 1 || count > kRows) return count;
    digits.fill(0);
    for (int row = count - 1; row >= 0; --row, number /= 10) digits[static_cast<std::size_t>(row)] = number % 10;
    return count;
}

// Neither argument is checked: count must be 1 to 4 and row 0 to 3, as both index the table
// directly.
glm::vec3 DigitRows::RowPosition(int count, int row) {
    return {kRowX[static_cast<std::size_t>(count - 1)][static_cast<std::size_t>(row)], 0.0f, 0.0f};
}

void DigitRows::ToggleRow(bool firstRowBool, bool secondRowBool, bool thirdRowBool, bool fourthRowBool) {
    const std::array<bool, kRows> on{firstRowBool, secondRowBool, thirdRowBool, fourthRowBool};
    for (int row = 0; row < kRows; ++row)
        if (const ObjectHandle& object = RowObject(row)) object->SetActive(on[static_cast<std::size_t>(row)]);
}

void DigitRows::SetFalseNumbers() {
    for (int row = 0; row < kRows; ++row)
        for (const ObjectHandle& model : RowList(row))
            if (model) model->SetActive(false);
}

void DigitRows::ShowModels(const std::array<int, kRows>& indices, engine::Log* log,
                           const std::function<std::string()>& owner) {
    // Stored before the loop below, which reads them back through RowIndex.
    _firstRowIndex = indices[0];
    _secondRowIndex = indices[1];
    _thirdRowIndex = indices[2];
    _fourthRowIndex = indices[3];
    SetFalseNumbers();
    for (int row = 0; row < kRows; ++row) {
        const int index = RowIndex(row);
        // A negative index leaves the row with no model on.
        if (index < 0) continue;
        const std::vector<ObjectHandle>& list = RowList(row);
        if (static_cast<std::size_t>(index) >= list.size() || !list[static_cast<std::size_t>(index)]) {
            static constexpr std::array<const char*, kRows> kNames{"firstRowList", "secondRowList", "thirdRowList",
                                                                   "fourthRowList"};
            if (log)
                log->Error((owner ? owner() : std::string()) + " " + kNames[static_cast<std::size_t>(row)] + " has no digit model at index " +
                           std::to_string(index));
            continue;
        }
        list[static_cast<std::size_t>(index)]->SetActive(true);
    }
}

void DigitRows::SetNumberPosition(const glm::vec3& firstRowPos, const glm::vec3& secondRowPos,
                                  const glm::vec3& thirdRowPos, const glm::vec3& fourthRowPos) {
    if (firstRow) firstRow->SetLocalPosition(firstRowPos);
    if (secondRow && IsNonZero(secondRowPos)) secondRow->SetLocalPosition(secondRowPos);
    if (thirdRow && IsNonZero(thirdRowPos)) thirdRow->SetLocalPosition(thirdRowPos);
    if (fourthRow && IsNonZero(fourthRowPos)) fourthRow->SetLocalPosition(fourthRowPos);
}

// Needs a count of 1 to 4, because RowPosition indexes its table with count - 1. Units-first 305
// arrives as 5, 0, 3 and stands at x 1.2, 0.001 and -1.2.
void DigitRows::Lay(int count, const std::array<int, kRows>& digits, engine::Log* log,
                    const std::function<std::string()>& owner) {
    ToggleRow(count >= 1, count >= 2, count >= 3, count >= 4);
    // Rows past the count keep index 0, so their zero model is switched on too; only the row
    // object's cleared flag hides it.
    std::array<int, kRows> indices{};
    for (int row = 0; row < count; ++row) indices[static_cast<std::size_t>(row)] = digits[static_cast<std::size_t>(row)];
    ShowModels(indices, log, owner);
    SetNumberPosition(RowPosition(count, 0), RowPosition(count, 1), RowPosition(count, 2), RowPosition(count, 3));
}

// Any row other than 0 to 2 falls through to the fourth, here and in the two lookups below.
const DigitRows::ObjectHandle& DigitRows::RowObject(int row) const {
    switch (row) {
        case 0: return firstRow;
        case 1: return secondRow;
        case 2: return thirdRow;
        default: return fourthRow;
    }
}

const std::vector<DigitRows::ObjectHandle>& DigitRows::RowList(int row) const {
    switch (row) {
        case 0: return firstRowList;
        case 1: return secondRowList;
        case 2: return thirdRowList;
        default: return fourthRowList;
    }
}

std::int32_t DigitRows::RowIndex(int row) const {
    switch (row) {
        case 0: return _firstRowIndex;
        case 1: return _secondRowIndex;
        case 2: return _thirdRowIndex;
        default: return _fourthRowIndex;
    }
}

bool DigitRows::IsShown(int row) const {
    const ObjectHandle& rowObject = RowObject(row);
    const std::vector<ObjectHandle>& list = RowList(row);
    const int index = RowIndex(row);
    // The index is checked again because ShowModels stores it even when the list has no such
    // entry.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return false;
    const ObjectHandle& model = list[static_cast<std::size_t>(index)];
    return model && rowObject && model->activeSelf() && rowObject->activeSelf();
}

engine::AnimationController* DigitRows::ShownAnimator(int row) const {
    if (!IsShown(row)) return nullptr;
    return RowList(row)[static_cast<std::size_t>(RowIndex(row))]->FindComponent<engine::AnimationController>();
}

// Rows that are not shown are skipped: with a two-digit number only the first two rows can receive
// the trigger.
void DigitRows::TriggerAnim(const std::string& animName) {
    for (int row = 0; row < kRows; ++row)
        if (engine::AnimationController* animator = ShownAnimator(row)) animator->RaiseTrigger(animName);
}

void DigitRows::ChangeAnim(const std::string& animName, bool active) {
    for (int row = 0; row < kRows; ++row)
        if (engine::AnimationController* animator = ShownAnimator(row)) animator->SetBool(animName, active);
}
