// The studio document: its styles wrapper reads the styles of the model it
// holds.

#include "StudioDocumentFixture.h"

#include <Oriv_MarrowUI/MarrowUIWrapperImpl.h>

#include <QDir>
#include <QFile>

#include <memory>

namespace {

using studiodoctest::StudioDocumentFixture;

// Starts from the fixture's temporary application and window; each test opens its own models and
// adds rule files before any wrapper reads them.
class StudioDocTest : public StudioDocumentFixture {
protected:
    // A rule file in the model's "styles/Rules/" folder, which the styles
    // wrapper lists.
    void addRule(kvon::KvonModel& model, const QString& name)
    {
        // No separator is added here, so the path is right only when getModelDataFolder() ends in
        // a slash.
        const QString rules = QString::fromStdWString(model.getModelDataFolder()) + "styles/Rules/";
        // mkpath() also succeeds when the folder already exists. A failed assertion here leaves
        // only this helper; the calling test carries on.
        ASSERT_TRUE(QDir().mkpath(rules));
        QFile file(rules + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
};

TEST_F(StudioDocTest, SetModelGivesTheModelAWrapperOverThatModel)
{
    std::shared_ptr<kvon::KvonModel> model = openModel();
    addRule(*model, "first.json");

    // On the heap because the fixture ends a kept document with DeleteSelf().
    StudioDoc* doc = keep(new StudioDoc);
    ASSERT_TRUE(doc->SetModel(model, false, journal));

    kvon::MarrowUIWrapper& wrapper = doc->GetStylesWrapper();
    // The same address means the document hands out the model's own wrapper, so nothing here
    // deletes it, unlike the result of CreateStylesWrapper().
    EXPECT_EQ(&wrapper, model->GetStyleUIWrapper());
    EXPECT_NE(dynamic_cast<kvon::MarrowUIWrapperImpl*>(&wrapper), nullptr);
    // The rule file was written after the model was opened, so the list is brought up to date
    // before it is read.
    wrapper.updateRuleExplorer();
    EXPECT_EQ(wrapper.ruleNames(), std::vector<std::wstring>{L"first.json"});
}

TEST_F(StudioDocTest, EachWrapperIsNewAndBoundToTheModelHeldAtThatMoment)
{
    // With no model set, CreateStylesWrapper() still returns an object, and refreshing it gives
    // empty lists instead of failing.
    StudioDoc empty;
    std::unique_ptr<kvon::MarrowUIWrapper> none(empty.CreateStylesWrapper());
    ASSERT_TRUE(none);
    none->refreshStyles();
    none->updateRuleExplorer();
    EXPECT_TRUE(none->styleIds().empty());
    EXPECT_TRUE(none->ruleNames().empty());

    std::shared_ptr<kvon::KvonModel> town = openModel("Town");
    std::shared_ptr<kvon::KvonModel> village = openModel("Village");
    addRule(*town, "town.json");
    addRule(*village, "village.json");

    StudioDoc* townDoc = keep(new StudioDoc);
    StudioDoc* villageDoc = keep(new StudioDoc);
    ASSERT_TRUE(townDoc->SetModel(town, false, journal));
    ASSERT_TRUE(villageDoc->SetModel(village, false, journal));

    std::unique_ptr<kvon::MarrowUIWrapper> first(townDoc->CreateStylesWrapper());
    std::unique_ptr<kvon::MarrowUIWrapper> second(townDoc->CreateStylesWrapper());
    std::unique_ptr<kvon::MarrowUIWrapper> other(villageDoc->CreateStylesWrapper());
    // Both wrappers are alive at this point, so different addresses do mean different objects.
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first.get(), town->GetStyleUIWrapper());

    for (kvon::MarrowUIWrapper* wrapper : {first.get(), second.get(), other.get()})
        wrapper->updateRuleExplorer();
    // The two wrappers of one document agree, while the third lists only its own model's file:
    // town.json never shows up for the village.
    EXPECT_EQ(first->ruleNames(), std::vector<std::wstring>{L"town.json"});
    EXPECT_EQ(second->ruleNames(), std::vector<std::wstring>{L"town.json"});
    EXPECT_EQ(other->ruleNames(), std::vector<std::wstring>{L"village.json"});
}

} // namespace
