// The open-time upgrade of a model with proposals: every branch is checked
// out and upgraded, and the branch the user left is current again.

#include "DocumentTestSupport.h"

#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Data/DiffStat.h>

#include <common/RootOverride.h>

#include <QFile>

#include <sys/stat.h>

#include <map>
#include <string>

using namespace doctest;
using kvon::ConstrainedDefinition;
using kvon::DatabaseTable;

class KvonDocumentUpgradeTest : public DocumentTest {
protected:
    // A road definition without design standards, as older models kept them.
    void addDefinition(const std::wstring& name)
    {
        DatabaseTable t(db(), ConstrainedDefinition::DbTableName());
        t.set(L"Name", fdo::Value(name));
        t.set(ConstrainedDefinition::_AssetType(), fdo::Value(L"Road"));
        ASSERT_GT(t.insert(), 0);
        ASSERT_TRUE(db()->CommitChanges("Add definition", 0));
    }

    // Name -> design standards ("" when null) of the definitions of the
    // current branch.
    std::map<std::wstring, std::wstring> definitions() const
    {
        std::map<std::wstring, std::wstring> out;
        DatabaseTable t(db(), ConstrainedDefinition::DbTableName());
        for (int64_t id : t.queryIDs()) {
            EXPECT_TRUE(t.queryID(id));
            const fdo::Value standards = t.get(ConstrainedDefinition::_DesignStandards());
            out[t.get(L"Name").AsString()] = standards.IsNull() ? std::wstring() : standards.AsString();
        }
        return out;
    }

    void switchTo(const std::wstring& name)
    {
        kvon::DiffStat diff;
        ASSERT_TRUE(db()->SwitchToProposal(name, diff));
    }
};

TEST_F(KvonDocumentUpgradeTest, EveryProposalIsUpgradedAndKeepsItsRows)
{
    loadedApp();
    openSampleModel();
    QString error;
    ASSERT_GE(db()->AddClass(ConstrainedDefinition::DbTableName(), ConstrainedDefinition::ClassTypeNumber,
                             {{L"Name", fdo::DataType_String},
                              {ConstrainedDefinition::_AssetType(), fdo::DataType_String},
                              {ConstrainedDefinition::_DesignStandards(), fdo::DataType_String}},
                             &error),
              0)
        << error.toStdString();
    addDefinition(L"in master");
    ASSERT_TRUE(db()->CreateProposal(L"A"));
    addDefinition(L"in A");
    switchTo(L"master");
    ASSERT_TRUE(db()->CreateProposal(L"B"));
    addDefinition(L"in B");
    switchTo(L"A"); // the user left the model on A

    // Definitions without standards get them from versions before 3.93.
    journal().sourceVersion = kvon::DbVersion(3, 0, 0);
    doc = std::make_unique<TestDocument>();
    ASSERT_TRUE(doc->SetModel(model, false, journal()));
    EXPECT_EQ(db()->ActiveProposal(), L"A");

    const std::wstring standards = model->GetRoadDesignStandards().toStdWString();
    ASSERT_FALSE(standards.empty());
    const std::map<std::wstring, std::map<std::wstring, std::wstring>> expected = {
        {L"master", {{L"in master", standards}}},
        {L"A", {{L"in master", standards}, {L"in A", standards}}},
        {L"B", {{L"in master", standards}, {L"in B", standards}}},
    };
    for (const auto& [branch, rows] : expected) {
        SCOPED_TRACE(QString::fromStdWString(branch).toStdString());
        switchTo(branch);
        EXPECT_EQ(definitions(), rows);
    }
}

// Nothing can be switched in a model that cannot be written: it opens on the
// branch it was left on, the others untouched.
TEST_F(KvonDocumentUpgradeTest, AReadOnlyModelWithProposalsOpensOnItsCurrentBranch)
{
    loadedApp();
    QString error;
    ASSERT_TRUE(kvon::CreateSampleModel(modelDir->path(), QStringLiteral("Town"), &error)) << error.toStdString();
    const QString path = modelDir->path() + QStringLiteral("/Town.sqlite");
    {
        std::unique_ptr<kvon::Database> db = kvon::Database::Open(path.toStdWString(), &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(db->CreateProposal(L"A"));
        ASSERT_TRUE(db->CreateProposal(L"B"));
        kvon::DiffStat diff;
        ASSERT_TRUE(db->SwitchToProposal(L"A", diff));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    const oriv::test::WithoutRootOverride guard;
    if (!guard.refusesWrite(path))
        GTEST_SKIP() << "the file's permission bits are not enforced here";

    model = std::make_shared<kvon::KvonModel>();
    ASSERT_TRUE(model->open(path.toStdWString(), L"", L"", journal(), L""));
    ASSERT_TRUE(db()->IsReadOnly());
    doc = std::make_unique<TestDocument>();
    ASSERT_TRUE(doc->SetModel(model, false, journal()));
    EXPECT_EQ(db()->ActiveProposal(), L"A");
    std::wstring active;
    EXPECT_EQ(db()->ListProposals(&active), (std::vector<std::wstring>{L"master", L"A", L"B"}));
}
