// Read-only state: forced, local models, models whose database cannot be
// written, and cloud models looked up in the application's user model list.

#include "DocumentTestSupport.h"

#include <Framework/KvonModel.h>
#include <Framework/ModelData/ModelData.h>
#include <Framework/ModelData/UserModels.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/SampleModel.h>

#include <common/RootOverride.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <sys/stat.h>

using namespace doctest;

// Stands in for the application's user model list with records that a test fills by hand. The
// document's database holds a group and a model ID, and the read-only answer comes from the record
// with the same pair. The records are shared pointers, so a test can change the access of a listed
// model in place and ask the document again.
class ReadOnlyTestUserModels : public kvon::UserModels {
public:
    std::vector<std::shared_ptr<kvon::ModelData>> records;
    std::vector<std::shared_ptr<kvon::ModelData>> data() const override { return records; }
    void reset() override {}

protected:
    std::shared_ptr<kvon::ModelData> createModelData(kvon::KvonModel*) override { return nullptr; }
};

class KvonDocumentReadOnlyTest : public DocumentTest {
protected:
    // Writes both identifiers into the database's metadata, where they decide whether the open
    // model counts as local or cloud.
    void setCloudIds(int group, int model)
    {
        ASSERT_TRUE(db()->SetMetaValue("GroupId", std::to_wstring(group)));
        ASSERT_TRUE(db()->SetMetaValue("ModelId", std::to_wstring(model)));
    }
    // Adds a record to the list and returns it. The list keeps a share, so the result may be
    // ignored.
    std::shared_ptr<kvon::ModelData> record(int group, int model, kvon::UserAccess access)
    {
        auto data = std::make_shared<kvon::ModelData>(group, model, kvon::Cloud);
        data->userAccess = access;
        users.records.push_back(data);
        return data;
    }
    ReadOnlyTestUserModels users;
};

TEST_F(KvonDocumentReadOnlyTest, CloudModelsAnswerFromTheUserModelList)
{
    makeApp().userModels = &users;
    TestDocument& d = boundDocument();

    // A local model is never read-only unless forced.
    EXPECT_FALSE(d.IsReadOnly());
    d.ForceReadOnly(true);
    EXPECT_TRUE(d.IsReadOnly());
    // Taken back, or the forced state would hide the answers from the list below.
    d.ForceReadOnly(false);

    setCloudIds(7, 42);
    EXPECT_FALSE(d.IsReadOnly()) << "not in the list";
    record(7, 42, kvon::Reader);
    EXPECT_TRUE(d.IsReadOnly());
    // Changed in place, without binding the model again: the document has to look the access up
    // with each question.
    users.records.front()->userAccess = kvon::Author;
    EXPECT_FALSE(d.IsReadOnly());

    // One identifier -1 makes it a local model, whatever the list says.
    record(7, -1, kvon::Reader);
    setCloudIds(7, -1);
    EXPECT_FALSE(d.IsReadOnly());
    // The application holds a plain pointer to a member of this fixture, so it is cleared before
    // the fixture goes away.
    app->userModels = nullptr;
}

TEST_F(KvonDocumentReadOnlyTest, AModelWhoseDatabaseCannotBeWrittenIsReadOnly)
{
    makeApp();
    QString error;
    ASSERT_TRUE(kvon::CreateSampleModel(modelDir->path(), QStringLiteral("Town"), &error)) << error.toStdString();
    const QString path = modelDir->path() + QStringLiteral("/Town.sqlite");
    // Mode 0444 leaves reading to everyone and writing to no one.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    // Root may write in spite of the permission bits, so the guard lifts that privilege and stays
    // alive through the opening below. Where the file can be written even so, the test has nothing
    // to show and is skipped.
    const oriv::test::WithoutRootOverride guard;
    if (!guard.refusesWrite(path))
        GTEST_SKIP() << "the file's permission bits are not enforced here";

    model = std::make_shared<kvon::KvonModel>();
    // The missing write permission must not keep the model from opening.
    ASSERT_TRUE(model->open(path.toStdWString(), L"", L"", journal(), L""));
    doc = std::make_unique<TestDocument>();
    // Interactive: a read-only model is no defective one, so no question is
    // asked (one that is asked anyway is answered "No").
    int asked = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&asked] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                ++asked;
                box->done(QMessageBox::No);
            }
    });
    // Started before SetModel, because a box opened in there would block the test until something
    // closes it.
    answer.start(20);
    ASSERT_TRUE(doc->SetModel(model, true, journal()));
    answer.stop();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(doc->IsReadOnly());
    // Nothing can have been recorded on a read-only model, so there is nothing to flush and no
    // step to name.
    EXPECT_FALSE(doc->FlushUndoStack());
    EXPECT_EQ(doc->UndoMessage(), nullptr);
}
