/*
 * Checks how the level index and number are read from and written to the preferences store, using
 * one component and a store emptied before each case.
 */
#include <functional>

#include "CoreFixture.h"
#include "core/PrefsBrain.h"

using Ostrale::Core::PrefsBrain;

TEST_F(CoreTest, PrefsBrainReadsDefaultsWithoutCreatingKeysAndStoredValuesAsStored) {
    struct Case {
        const char* name;
        std::function<void(engine::PreferencesStore&, PrefsBrain&)> before;
        int index;
        int number;
    };
    // Without keys the index reads 0 and the number 1. A number stored as 0 must come back as 0,
    // so it is the absence of the key that selects the default, not the value.
    const Case cases[] = {
        {"fresh store", [](engine::PreferencesStore&, PrefsBrain&) {}, 0, 1},
        {"a stored 0 is not the default", [](engine::PreferencesStore& s, PrefsBrain&) { s.SetInt("levelnum", 0); }, 0, 0},
        {"a write reads back before any save",
         [](engine::PreferencesStore&, PrefsBrain& p) {
             p.SetLevelIndex(4);
             p.SetLevelNumber(9);
         },
         4, 9},
    };
    PrefsBrain& prefs = scene().CreateObject("prefs").CreateComponent<PrefsBrain>();
    for (const Case& c : cases) {
        engine::PreferencesStore& store = engine().preferences();
        store.DeleteAll();
        c.before(store, prefs);
        // Taken after the case's own writes and before the reads, so that a key which appears
        // later can only come from a read. In the last case both keys already exist.
        const bool hadIndex = store.HasKey("levelindex");
        const bool hadNumber = store.HasKey("levelnum");
        EXPECT_EQ(prefs.LevelIndex(), c.index) << c.name;
        EXPECT_EQ(prefs.LevelNumber(), c.number) << c.name;
        EXPECT_EQ(store.HasKey("levelindex"), hadIndex) << c.name << ": a read created the key";
        EXPECT_EQ(store.HasKey("levelnum"), hadNumber) << c.name << ": a read created the key";
    }
    EXPECT_FALSE(std::filesystem::exists(engine().preferences().File())) << "PrefsBrain never saves by itself";
}
