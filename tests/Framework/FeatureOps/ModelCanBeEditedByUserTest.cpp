/*
 * Drives the shared editing check through its list of added checks: it holds when no check
 * remains, fails while a failing one is added, and does not hold while the writeable check is
 * undetermined.
 */
#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>

#include <gtest/gtest.h>

using kvon::CheckState;

namespace {

using EditableSingleton = kvon::IFeatureOpCheckSingleton<kvon::ModelCanBeEditedByUser, kvon::FeatureOpCheckSequence>;

struct EditableFixedCheck : kvon::IFeatureOpCheck {
    explicit EditableFixedCheck(CheckState state) { setState(state, true); }
};

TEST(ModelCanBeEditedByUser, FollowsTheWriteableDocumentAndEveryAddedCheck)
{
    kvon::ModelCanBeEditedByUser& editing = EditableSingleton::Get();
    // No document has opened: the writeable check has no answer, nor has this one.
    EXPECT_EQ(kvon::WriteableDocCheck::Get().state(), CheckState::Undetermined);
    EXPECT_FALSE(EditableSingleton::IsTrue());

    editing.removeCheck(&kvon::WriteableDocCheck::Get());
    EXPECT_TRUE(EditableSingleton::IsTrue()) << "nothing left that forbids editing";
    EditableFixedCheck locked(CheckState::Failing);
    // The list takes the address of a local, so it must be removed before the test ends.
    editing.addCheck(&locked);
    EXPECT_TRUE(EditableSingleton::IsFalse());
    editing.removeCheck(&locked);
    EXPECT_TRUE(EditableSingleton::IsTrue());

    // Puts the shared singleton back as the test found it.
    editing.addCheck(&kvon::WriteableDocCheck::Get());
    EXPECT_FALSE(EditableSingleton::IsTrue());
}

} // namespace
