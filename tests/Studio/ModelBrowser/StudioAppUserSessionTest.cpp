// The user session of the studio application: it makes the model list and
// closes the open model when the list asks to disconnect it.

#include "../StudioDocumentFixture.h"

#include <Studio/CanvasUI/ModelBrowser/ModelBrowserModel.h>

#include <Framework/KvonModel.h>
#include <Framework/ModelData/UserModels.h>
#include <Oriv_Application/IApplication.h>

#include <QPointer>

namespace usersessiontest {

using studiodoctest::StudioDocumentFixture;

class StudioAppUserSessionTest : public StudioDocumentFixture {
protected:
    kvon::UserModels* beginSession()
    {
        EXPECT_TRUE(static_cast<kvon::IApplication&>(*app).beginUserSession());
        kvon::UserModels* list = app->GetUserModels();
        EXPECT_NE(dynamic_cast<kvon::ModelBrowserModel*>(list), nullptr);
        return list;
    }
};

} // namespace usersessiontest

using namespace usersessiontest;

TEST_F(StudioAppUserSessionTest, EachSessionMakesAFreshResettingList)
{
    kvon::UserModels* first = beginSession();
    ASSERT_TRUE(first);
    ASSERT_TRUE(oriv::test::waitFor([first] { return !first->resetInProgress(); }));
    kvon::UserModels* second = beginSession();
    ASSERT_TRUE(second);
    EXPECT_EQ(app->GetUserModels(), second);
    ASSERT_TRUE(oriv::test::waitFor([second] { return !second->resetInProgress(); }));
}

TEST_F(StudioAppUserSessionTest, DisconnectRequestClosesOnlyTheModelWithThatUri)
{
    window->show();
    kvon::UserModels* list = beginSession();
    ASSERT_TRUE(list);

    oriv::test::SampleModelDir dir;
    ASSERT_TRUE(dir.created) << dir.error.toStdString();
    QPointer<StudioDoc> doc = app->OpenDocument(QString::fromStdWString(dir.dbPath), false, false, false, nullptr);
    ASSERT_TRUE(doc);
    const std::wstring uri = doc->Model()->Uri().toStdWString();
    // Opening the model listed it as recently used.
    const auto record = list->findData(uri.c_str());
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isRecentlyUsed());

    list->modelDisconnectRequested.emit(true, uri + L"-other");
    EXPECT_EQ(app->ActiveDocument(), doc.data());

    list->modelDisconnectRequested.emit(true, uri);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app->ActiveDocument(), nullptr);
    ASSERT_TRUE(oriv::test::waitFor([list] { return !list->resetInProgress(); }));
}
