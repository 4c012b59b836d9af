#include <Oriv_UtilityModelAPI/NetworkPartCreatorBase.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kvon::UtilityModelAPI::NetworkPartCreatorBase;

namespace {

// Records the hooks in the order they run.
class RecordingCreator : public NetworkPartCreatorBase {
public:
    RecordingCreator() : NetworkPartCreatorBase(makeData()) {}
    static kvon::UtilityModelAPI::NetworkPartCreationData makeData()
    {
        kvon::UtilityModelAPI::NetworkPartCreationData d;
        d.undoText = L"Add Drainage Network";
        return d;
    }
    std::vector<std::string> calls;
    bool designs = true, saves = true;

protected:
    void clear() override { calls.push_back("clear"); }
    bool preCreateAssets() override { return calls.push_back("pre"), designs; }
    int featureCount() const override { return 2; }
    void setCommonVals(int index) override { calls.push_back("common " + std::to_string(index)); }
    bool getOverridePointForIndex(int index, kvon::Vec3d&) override
    {
        calls.push_back("point " + std::to_string(index));
        return false;
    }
    bool saveFeatures() override { return calls.push_back("save"), saves; }
    bool saveMarkup() override { return calls.push_back("markup"), true; }
    void postCreateAssets() override { calls.push_back("post"); }
};

} // namespace

TEST(NetworkPartCreatorBaseTest, WritesInOneUndoStepInTheFixedOrder)
{
    struct Case {
        bool designs, saves, undoStepRuns;
        std::vector<std::string> calls;
        int steps;
    } cases[] = {
        {true, true, true,
         {"clear", "pre", "[", "common 0", "point 0", "common 1", "point 1", "save", "markup", "]", "post"}, 1},
        // A design that fails writes nothing and opens no step.
        {false, true, true, {"clear", "pre"}, 0},
        // A failed write is no step and nothing is redrawn.
        {true, false, true, {"clear", "pre", "[", "common 0", "point 0", "common 1", "point 1", "save", "]"}, 1},
        // Without a document nothing is written.
        {true, true, false, {"clear", "pre"}, 1},
    };
    for (const Case& c : cases) {
        RecordingCreator creator;
        creator.designs = c.designs;
        creator.saves = c.saves;
        int steps = 0;
        const bool made = creator.createAssets(
            [&](const std::wstring& text, const std::function<bool()>& edits) {
                ++steps;
                EXPECT_EQ(text, L"Add Drainage Network");
                if (!c.undoStepRuns)
                    return false;
                creator.calls.push_back("[");
                const bool ok = edits();
                creator.calls.push_back("]");
                return ok;
            });
        EXPECT_EQ(creator.calls, c.calls);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(made, c.designs && c.saves && c.undoStepRuns);
    }
    RecordingCreator creator;
    EXPECT_FALSE(creator.createAssets({}));
}
