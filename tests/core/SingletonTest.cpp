/*
 * Checks the lookup behind Instance and Require: a component once found is kept until it is
 * destroyed, a search finds active objects of the asked type, and where Instance gives null,
 * Require throws.
 */
#include "CoreFixture.h"
#include "core/EventBrain.h"
#include "core/PrefsBrain.h"

using Ostrale::Core::EventBrain;
using Ostrale::Core::PrefsBrain;

TEST_F(CoreTest, SingletonCachesItsInstanceAndSearchesAgainOnlyOnceItIsDestroyed) {
    EXPECT_EQ(EventBrain::Instance(), nullptr);
    EventBrain& first = scene().CreateObject("first").CreateComponent<EventBrain>();
    EXPECT_EQ(EventBrain::Instance(), &first) << "a miss is not cached";

    // Still the cached one: the second call only tests the cache, it does not search.
    first.object().SetActive(false);
    EXPECT_EQ(EventBrain::Instance(), &first);

    // Destroying the cached component forces a new search, and the only candidate is then made
    // inactive, so the search must miss.
    scene().Destroy(first.object());
    EventBrain& inactive = scene().CreateObject("inactive").CreateComponent<EventBrain>();
    inactive.object().SetActive(false);
    EXPECT_EQ(EventBrain::Instance(), nullptr) << "an inactive object is not found";

    EventBrain& placed = scene().CreateObject("placed").CreateComponent<EventBrain>();
    EXPECT_EQ(EventBrain::Instance(), &placed);
}

TEST_F(CoreTest, SingletonNeverAnswersWithAnotherType) {
    // With a PrefsBrain as the sole component, a lookup that ignored the type would return it for
    // EventBrain too.
    PrefsBrain& prefs = scene().CreateObject("prefs").CreateComponent<PrefsBrain>();
    EXPECT_EQ(EventBrain::Instance(), nullptr);
    EXPECT_EQ(PrefsBrain::Instance(), &prefs);
    try {
        EventBrain::Require();
        FAIL() << "Require found nothing and should have said so";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "No active EventBrain in the loaded scene");
    }
}
