#include <Framework/FeatureOps/ClipboardContainsData.h>
#include <Framework/FeatureOps/DocumentHasSelectableFeatures.h>
#include <Framework/FeatureOps/DocumentOpenCheck.h>
#include <Framework/FeatureOps/FeaturesSelectedCheck.h>
#include <Framework/FeatureOps/IFeatureOpCheckSingleton.h>
#include <Framework/FeatureOps/NavToolsUnlocked.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <UIPlatform/API/service/UILock.h>

#include <QByteArray>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using kvon::CheckState;
using kvon::IFeatureOpCheck;
using kvon::IFeatureOpCheckSingleton;
using kvon::uiplatform::service::UILock;

namespace {

// A singleton whose first initialisation fails.
class FlakyInitCheck : public IFeatureOpCheckSingleton<FlakyInitCheck, IFeatureOpCheck> {
public:
    inline static std::atomic<int> constructed{0};
    inline static std::atomic<int> initialised{0};
    inline static bool failFirst = true;

protected:
    FlakyInitCheck() { ++constructed; }

private:
    friend class IFeatureOpCheckSingleton<FlakyInitCheck, IFeatureOpCheck>;
    void initImpl() override
    {
        ++initialised;
        if (failFirst) {
            failFirst = false;
            throw std::runtime_error("first initialisation fails");
        }
        setState(CheckState::Passing, true);
    }
};

TEST(FeatureOpCheckSingleton, CreatesOnceAndRetriesAFailedInitialisation)
{
    EXPECT_THROW(FlakyInitCheck::Get(), std::runtime_error);
    EXPECT_EQ(FlakyInitCheck::constructed, 1);

    // Many first users meet one instance, initialised once more only.
    std::vector<std::thread> threads;
    std::vector<FlakyInitCheck*> seen(8, nullptr);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &FlakyInitCheck::Get(); });
    for (std::thread& thread : threads)
        thread.join();
    for (FlakyInitCheck* check : seen)
        EXPECT_EQ(check, &FlakyInitCheck::Get());
    EXPECT_EQ(FlakyInitCheck::constructed, 1);
    EXPECT_EQ(FlakyInitCheck::initialised, 2);
    EXPECT_TRUE(FlakyInitCheck::IsTrue());
    EXPECT_TRUE(FlakyInitCheck::Passed()->getValue().asBool());

    FlakyInitCheck::ResetForUT();
    EXPECT_EQ(FlakyInitCheck::initialised, 3);
    EXPECT_EQ(FlakyInitCheck::constructed, 1);
}

TEST(NavToolsUnlocked, FollowsTheNavigationLock)
{
    EXPECT_TRUE(kvon::NavToolsUnlocked::IsTrue());
    {
        UILock first(UILock::Navigation);
        first.lock();
        EXPECT_TRUE(kvon::NavToolsUnlocked::IsFalse());
        {
            UILock second(UILock::Navigation);
            second.lock();
            EXPECT_TRUE(kvon::NavToolsUnlocked::IsFalse());
        }
        EXPECT_TRUE(kvon::NavToolsUnlocked::IsFalse());
    }
    EXPECT_TRUE(kvon::NavToolsUnlocked::IsTrue());
    // Another action's lock does not matter.
    UILock other(UILock::UndoRedo);
    other.lock();
    EXPECT_TRUE(kvon::NavToolsUnlocked::IsTrue());
}

TEST(DocumentChecks, WithoutADocumentNothingPassesAndSequencesFail)
{
    kvon::DocumentOpenCheck documentOpen;
    kvon::FeaturesSelectedCheck featuresSelected;
    kvon::ClipboardContainsData clipboard;
    EXPECT_EQ(documentOpen.state(), CheckState::Failing);
    EXPECT_EQ(featuresSelected.state(), CheckState::Failing);
    // Before the application session the clipboard check keeps the state of a new check.
    EXPECT_EQ(clipboard.state(), CheckState::Undetermined);
    // No document has opened, so the writeable check has no state of its own.
    EXPECT_EQ(kvon::WriteableDocCheck::Get().state(), CheckState::Undetermined);

    kvon::FeatureOpCheckSequence editable;
    editable.addCheck(&documentOpen);
    editable.addCheck(&kvon::WriteableDocCheck::Get());
    kvon::FeatureOpCheckSequence selection;
    selection.addCheck(&documentOpen);
    selection.addCheck(&featuresSelected);
    selection.addCheck(&kvon::NavToolsUnlocked::Get());
    EXPECT_FALSE(editable.isTrue());
    EXPECT_FALSE(selection.isTrue());
    EXPECT_FALSE(selection.passed()->getValue().asBool());
}

TEST(DocumentHasSelectableFeatures, WhichClassTypesCanBeSelected)
{
    struct Case {
        kvon::ClassType type;
        bool withoutLandAreas;
        bool withLandAreas;
    };
    const Case cases[] = {
        {200, false, false},  {201, true, true},   {208, true, true},   {211, false, false},
        {212, false, false},  {213, true, true},   {215, false, false}, {216, false, true},
        {217, false, false},  {218, true, true},   {1999, true, true},  {2000, false, false},
        {2001, true, true},   {2002, false, false}, {2003, false, false}, {2004, true, true},
        {2005, false, false}, {-1, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kvon::DocumentHasSelectableFeatures::IsQualifyingClassType(c.type, false), c.withoutLandAreas)
            << c.type;
        EXPECT_EQ(kvon::DocumentHasSelectableFeatures::IsQualifyingClassType(c.type, true), c.withLandAreas) << c.type;
    }
}

} // namespace
