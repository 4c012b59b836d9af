/*
 * Runs one sequence of checks over the two current elements of DesignGeometryState, the one for
 * creation and the one for horizontal editing. A table of member pointers names the signal,
 * setter, clearer and getter of each, and the loop gives each row a new state with a counter on
 * its signal. The counter is not reset within a row, so each expected number includes the changes
 * before it.
 */
#include <Framework/InteractionContext/DesignGeometryState.h>

#include <gtest/gtest.h>

namespace ictest {

using kvon::DesignGeom::DesignGeomElementID;

// Both elements follow the same rules; each case runs on one of them.
struct DgsElementOps {
    const char* name;
    signals::signal<void()> kvon::AppLayer::DesignGeometryState::*changed;
    void (kvon::AppLayer::DesignGeometryState::*set)(const DesignGeomElementID&);
    void (kvon::AppLayer::DesignGeometryState::*clear)();
    bool (kvon::AppLayer::DesignGeometryState::*get)(DesignGeomElementID&) const;
};

TEST(DesignGeometryState, ChangesAreAnnouncedOnlyWhenTheyHappen)
{
    using S = kvon::AppLayer::DesignGeometryState;
    const DgsElementOps elements[] = {
        {"create", &S::CurrentElementForCreateChanged, &S::setCurrentElementForCreate,
         &S::clearCurrentElementForCreate, &S::getCurrentElementForCreate},
        {"horizontal edit", &S::CurrentHorizElementForEditChanged, &S::setCurrentHorizElementForEdit,
         &S::clearCurrentHorizElementForEdit, &S::getCurrentHorizElementForEdit},
    };
    for (const DgsElementOps& e : elements) {
        SCOPED_TRACE(e.name);
        S state;
        int changes = 0;
        signals::connection c = (state.*e.changed).connect([&changes] { ++changes; });

        // Nothing held: the getter still answers true, with an invalid element.
        DesignGeomElementID out(7, 7);
        // out starts as (7, 7), so an invalid element afterwards must have been written by the
        // getter.
        EXPECT_TRUE((state.*e.get)(out));
        EXPECT_FALSE(out.isValid());
        (state.*e.clear)();
        EXPECT_EQ(changes, 0);

        const DesignGeomElementID element(0, 3);
        (state.*e.set)(element);
        (state.*e.set)(element);
        // Setting the element already held is silent, hence 1 and not 2.
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE((state.*e.get)(out));
        EXPECT_EQ(out, element);

        // An invalid element is stored (and announced) every time.
        (state.*e.set)(DesignGeomElementID(-1, 3));
        (state.*e.set)(DesignGeomElementID(-1, 3));
        EXPECT_EQ(changes, 3);
        (state.*e.clear)();
        EXPECT_EQ(changes, 3);

        (state.*e.set)(element);
        (state.*e.clear)();
        // One more for the set and one for clearing a valid element: 3 + 2.
        EXPECT_EQ(changes, 5);
        c.disconnect();
    }
}

} // namespace ictest
