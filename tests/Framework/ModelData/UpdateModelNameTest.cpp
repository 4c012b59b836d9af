#include "Framework/ModelData/UserModelsTestList.h"

#include <Framework/FeatureOps/EditingEnabled.h>
#include <Framework/ModelData/UpdateModelName.h>

#include <Oriv_Application/FeatureOpCheckSequence.h>
#include <Oriv_Platform/Log.h>

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr const char* kEditableTiles = "Ulvar.Testing.ActivateEditableModelTiles";

// Sets the variable for the scope (unset: `value` null) and restores it.
class EditableTilesVariable {
public:
    explicit EditableTilesVariable(const char* value) : m_had(qEnvironmentVariableIsSet(kEditableTiles)),
                                                        m_old(qgetenv(kEditableTiles))
    {
        if (value)
            qputenv(kEditableTiles, value);
        else
            qunsetenv(kEditableTiles);
    }
    ~EditableTilesVariable()
    {
        if (m_had)
            qputenv(kEditableTiles, m_old);
        else
            qunsetenv(kEditableTiles);
    }

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(EditingEnabled, OnlyTrueInAnyCaseSwitchesEditableTilesOn)
{
    const struct {
        const char* value;
        bool passes;
    } cases[] = {{"true", true}, {"True", true}, {"TRUE", true}, {"1", false}, {"yes", false},
                 {"false", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        const EditableTilesVariable variable(c.value);
        const kvon::EditingEnabled check;
        EXPECT_EQ(check.isTrue(), c.passes) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(check.isFalse(), !c.passes) << (c.value ? c.value : "(unset)");
    }
}

TEST(UpdateModelName, RunsOnlyWithEditableTilesAndLogsTheNameWithoutRenaming)
{
    modeldatatest::UserModelsTestList list;
    auto record = std::make_shared<kvon::ModelData>(1, 2, kvon::Cloud);
    record->name = L"Harbour";
    list.records = {record};

    std::mutex lock;
    std::vector<std::wstring> messages;
    const kvon::Log::HandlerId handler = kvon::Log::RegisterHandler(
        [&](const kvon::Log::Entry& e) {
            const std::lock_guard<std::mutex> guard(lock);
            messages.push_back(e.message);
        },
        kvon::Log::Info);

    kvon::UpdateModelName op(L"Quay", &list);
    EXPECT_STREQ(op.ID(), "UpdateModelName");
    // The test process starts without editable tiles: the global check fails.
    ASSERT_FALSE(kvon::EditingEnabled::Global().isTrue());
    EXPECT_EQ(op.execute(kvon::Dom("Quay")), kvon::FeatureOpResult::Refused);

    // With the tiles on, a run reports -1 (not success) and renames nothing.
    const EditableTilesVariable variable("true");
    kvon::EditingEnabled enabled;
    op.checks()->removeCheck(&kvon::EditingEnabled::Global());
    op.checks()->addCheck(&enabled);
    EXPECT_EQ(static_cast<int>(op.execute(kvon::Dom("Quay"))), -1);
    EXPECT_EQ(record->name, L"Harbour");
    op.checks()->removeCheck(&enabled);
    kvon::Log::UnregisterCallback(handler);

    const std::lock_guard<std::mutex> guard(lock);
    int newName = 0;
    for (const std::wstring& m : messages)
        newName += m.find(L"New name: ") != std::wstring::npos;
    EXPECT_EQ(newName, 1);
    EXPECT_NE(std::find(messages.begin(), messages.end(), L"New name: Quay"), messages.end());
}
