// The studio application's documents: its factories make the studio's
// document and view, and the active document and view read as the studio's
// types only when they are.

#include "StudioDocumentFixture.h"

#include <Studio/CanvasUI/DrawToolManager.h>

#include <Framework/FeatureOps/DocumentHasSelectableFeatures.h>
#include <Framework/FeatureOps/DocumentOpenCheck.h>
#include <Framework/FeatureOps/FeaturesSelectedCheck.h>
#include <Framework/FeatureOps/ReadOnlyDocCheck.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/PreviewFeatures/PreviewFeature.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Flarex/FlarexContext.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_MarrowUI/MarrowUIWrapperImpl.h>

#include <QImage>
#include <QSettings>
#include <QWidget>

#include <memory>

namespace {

using studiodoctest::StudioDocumentFixture;

// A document that is no StudioDoc, so a qobject_cast to the studio's type fails on it.
// ADocumentOrViewOfAnotherKindReadsAsNone shows it to check that the application reports no active
// document.
class PlainAppDocTestDoc : public kvon::KvonDocument {
public:
    kvon::MarrowUIWrapper* CreateStylesWrapper() override { return new kvon::MarrowUIWrapperImpl(Model()); }
};

// The view to go with it: a KvonView but no StudioView, so the window can hold it while the
// application reports none.
class PlainAppDocTestView : public kvon::KvonView {
public:
    // Does nothing, so this view brings no default tool of its own into the test.
    void activateDefaultTool() override {}
};

class StudioAppDocumentTest : public StudioDocumentFixture {
protected:
    // Binds the document to the view and makes the view the window's active one.
    void show(kvon::KvonDocument* doc, kvon::KvonView* view)
    {
        // The document is bound before the window learns of the view, so the view already has its
        // document when it becomes active. ASSERT macros return from the function they stand in: a
        // failure ends show() but not the test that called it.
        view->SetDocument(doc);
        ASSERT_EQ(view->Document(), doc);
        ASSERT_TRUE(window->AddDocumentView(view));
        window->SetActiveView(view);
    }
};

TEST_F(StudioAppDocumentTest, FactoriesMakeTheStudioDocumentAndView)
{
    // The factory hands over a document without an owner, so the test deletes it through the
    // unique_ptr.
    std::unique_ptr<kvon::KvonDocument> doc(app->DocumentFactory());
    EXPECT_NE(qobject_cast<StudioDoc*>(doc.get()), nullptr);

    QWidget parent;
    // A plain pointer is enough here: the view is a child of parent, and Qt deletes children with
    // their parent. The orphan below has no parent and needs an owner.
    kvon::KvonView* view = app->ViewFactory(&parent);
    EXPECT_NE(qobject_cast<StudioView*>(view), nullptr);
    EXPECT_EQ(view->parentWidget(), &parent);

    std::unique_ptr<kvon::KvonView> orphan(app->ViewFactory(nullptr));
    EXPECT_EQ(orphan->parentWidget(), nullptr);
}

TEST_F(StudioAppDocumentTest, AModelShownThroughTheFactoriesIsTheActiveStudioDocument)
{
    // With nothing shown, both getters must give null.
    EXPECT_EQ(app->ActiveDocument(), nullptr);
    EXPECT_EQ(app->ActiveDocumentView(), nullptr);

    std::shared_ptr<kvon::KvonModel> model = openModel();
    kvon::KvonDocument* doc = keep(app->DocumentFactory());
    ASSERT_TRUE(doc->SetModel(model, false, journal));
    // SetModel on the studio's document is what gives the model its style wrapper. A dynamic_cast
    // of null is null, so this one check covers both no wrapper and a wrapper of another type.
    EXPECT_NE(dynamic_cast<kvon::MarrowUIWrapperImpl*>(model->GetStyleUIWrapper()), nullptr);

    kvon::KvonView* view = initialised(app->ViewFactory(nullptr));
    show(doc, view);

    // Compares addresses: the application must return the very objects shown, not equal ones made
    // anew.
    EXPECT_EQ(app->ActiveDocumentView(), view);
    EXPECT_EQ(app->ActiveDocument(), doc);
    EXPECT_EQ(app->GetActiveModel(), model.get());
}

TEST_F(StudioAppDocumentTest, OpeningAModelGivesTheStudioDocumentInTheStudioView)
{
    // The view gets its native window inside the shown main window.
    window->show();

    // Declared before the document is opened and destroyed at the end of the test, so the model's
    // folder outlives the open document.
    oriv::test::SampleModelDir dir;
    ASSERT_TRUE(dir.created) << dir.error.toStdString();

    StudioDoc* doc = app->OpenDocument(QString::fromStdWString(dir.dbPath), false, false, false, nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(app->ActiveDocument(), doc);
    StudioView* view = app->ActiveDocumentView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Document(), doc);
    EXPECT_NE(dynamic_cast<kvon::MarrowUIWrapperImpl*>(&doc->GetStylesWrapper()), nullptr);
    // The writeable model puts the view back on its default tool, and with
    // the default interaction mode editing starts: the palette's edit tool.
    ASSERT_NE(view->DrawToolMan(), nullptr);
    EXPECT_EQ(view->GetToolManager()->CurrentTool(), view->DrawToolMan()->entries().front().tool.get());

    app->CloseDocument();
    // Qt carries out deleteLater() from an event loop, and this test runs none. Sending the
    // DeferredDelete events by hand finishes the close; from here on doc and view must not be
    // used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app->ActiveDocument(), nullptr);
    EXPECT_EQ(app->ActiveDocumentView(), nullptr);
}

TEST_F(StudioAppDocumentTest, ADocumentOrViewOfAnotherKindReadsAsNone)
{
    auto* doc = keep(new PlainAppDocTestDoc);
    ASSERT_TRUE(doc->SetModel(openModel(), false, journal));
    auto* view = initialised(new PlainAppDocTestView);
    show(doc, view);

    // The window does hold the view. This makes sure that the nulls below come from the type of
    // view and document, and not from a view that was never shown.
    ASSERT_EQ(window->ActiveDocumentView(), view);
    EXPECT_EQ(view->Document(), doc);
    EXPECT_EQ(app->ActiveDocumentView(), nullptr);
    EXPECT_EQ(app->ActiveDocument(), nullptr);
}

TEST_F(StudioAppDocumentTest, MoviesGetStylePreviewsOfTheActiveDocumentAndTheClosingWindowClosesIt)
{
    window->show();
    EXPECT_FALSE(kvon::FlarexContext::LoadImage("img://style/Roads/Avenue")) << "no document";

    oriv::test::SampleModelDir dir;
    ASSERT_TRUE(dir.created) << dir.error.toStdString();
    // A QPointer turns null when its object is deleted, which is how the end of the test sees that
    // the document is gone.
    QPointer<StudioDoc> doc = app->OpenDocument(QString::fromStdWString(dir.dbPath), false, false, false, nullptr);
    ASSERT_TRUE(doc);
    const QString styles = QString::fromStdWString(doc->Model()->getModelDataFolder()) + "content/Styles/Roads/";
    ASSERT_TRUE(QDir().mkpath(styles));
    // The width of 6 pixels is what the check below knows the picture by.
    QImage picture(6, 6, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(styles + "Avenue.png"));

    const std::shared_ptr<kvon::IImage> preview = kvon::FlarexContext::LoadImage("img://style/Roads/Avenue");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->width(), 6u);
    // A style without a picture gives no image, even while a document is open.
    EXPECT_FALSE(kvon::FlarexContext::LoadImage("img://style/Roads/Missing"));

    // Deletes the window with the document still open and no call to CloseDocument(), so the
    // window's own destruction has to close it.
    delete window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(doc) << "the window closes the document before it goes";
    EXPECT_EQ(app->ActiveDocument(), nullptr);
}

TEST_F(StudioAppDocumentTest, TheReadOnlyChecksFollowTheOpenDocumentAndTheSetting)
{
    window->show();
    oriv::test::SampleModelDir dir;
    ASSERT_TRUE(dir.created) << dir.error.toStdString();

    ASSERT_NE(app->OpenDocument(QString::fromStdWString(dir.dbPath), false, false, false, nullptr), nullptr);
    // With a document open the two checks are opposites. With none, both are undetermined, so
    // neither may be taken as the negation of the other.
    EXPECT_EQ(kvon::ReadOnlyDocCheck::Get().state(), kvon::CheckState::Failing);
    EXPECT_EQ(kvon::WriteableDocCheck::Get().state(), kvon::CheckState::Passing);
    app->CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(kvon::ReadOnlyDocCheck::Get().state(), kvon::CheckState::Undetermined);
    EXPECT_EQ(kvon::WriteableDocCheck::Get().state(), kvon::CheckState::Undetermined);

    // Must be set before the model is opened. It is the same model as above, so the setting alone
    // turns the two results round.
    app->UserSettings()->setValue(QStringLiteral("OpenModelsReadonly"), true);
    ASSERT_NE(app->OpenDocument(QString::fromStdWString(dir.dbPath), false, false, false, nullptr), nullptr);
    EXPECT_EQ(kvon::ReadOnlyDocCheck::Get().state(), kvon::CheckState::Passing);
    EXPECT_EQ(kvon::WriteableDocCheck::Get().state(), kvon::CheckState::Failing);
    // Removes the key instead of storing false, so the user settings are left without a value for
    // it.
    app->UserSettings()->remove(QStringLiteral("OpenModelsReadonly"));
    app->CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(StudioAppDocumentTest, TheDocumentAndSelectionChecksFollowTheOpenDocument)
{
    window->show();
    ASSERT_TRUE(app->beginAppSession()); // as start-up does: documents open inside it
    // Both checks exist before a document is open, so they have to notice the opening, the
    // selection changes and the closing by themselves.
    kvon::DocumentOpenCheck documentOpen;
    kvon::FeaturesSelectedCheck featuresSelected;
    // With no document this check fails, whereas DocumentOpenCheck is undetermined once the
    // document has closed.
    EXPECT_EQ(featuresSelected.state(), kvon::CheckState::Failing) << "no document";

    oriv::test::SampleModelDir dir;
    ASSERT_TRUE(dir.created) << dir.error.toStdString();
    StudioDoc* doc = app->OpenDocument(QString::fromStdWString(dir.dbPath), false, false, false, nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(documentOpen.state(), kvon::CheckState::Passing);
    EXPECT_EQ(featuresSelected.state(), kvon::CheckState::Failing);

    kvon::Database* db = doc->Model()->Db();
    const kvon::ClassID buildings = db->GetClassID(L"Building");
    // front() needs at least one building in the model, and the sample model has them.
    const int64_t id = kvon::DatabaseTable(db, buildings).queryIDs().front();
    doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Replace, buildings, id);
    EXPECT_EQ(featuresSelected.state(), kvon::CheckState::Passing);
    doc->GetSelectionSet()->clear(-1);
    // Emptying the selection must turn the check back while the document stays open.
    EXPECT_EQ(featuresSelected.state(), kvon::CheckState::Failing);

    app->CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(documentOpen.state(), kvon::CheckState::Undetermined);
}

TEST_F(StudioAppDocumentTest, TheSelectableFeaturesCheckFollowsTheSelectableClasses)
{
    window->show();
    ASSERT_TRUE(app->beginAppSession());
    oriv::test::SampleModelDir dir;
    ASSERT_TRUE(dir.created) << dir.error.toStdString();
    StudioDoc* doc = app->OpenDocument(QString::fromStdWString(dir.dbPath), false, false, false, nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(kvon::DocumentHasSelectableFeatures::IsTrue()) << "the sample holds buildings";

    // Switching every class off leaves nothing to select, without any other event.
    const std::shared_ptr<kvon::SelectionSet> selection = doc->GetSelectionSet();
    // The ids are gathered first and switched off in a loop of their own, so the set does not
    // change while it is being listed.
    std::vector<kvon::ClassID> ids;
    selection->getSelectableClassIDs([&ids](kvon::ClassID id) {
        ids.push_back(id);
        return true;
    });
    // With no ids the loop below would do nothing, and the check after it would not test the
    // switching.
    ASSERT_FALSE(ids.empty());
    for (kvon::ClassID id : ids)
        selection->setSelectableClassID(id, false);
    EXPECT_TRUE(kvon::DocumentHasSelectableFeatures::IsFalse());
    const kvon::ClassID buildings = doc->Model()->Db()->GetClassID(L"Building");
    // One class is enough to turn the check, as the sample model has buildings to select.
    selection->setSelectableClassID(buildings, true);
    EXPECT_TRUE(kvon::DocumentHasSelectableFeatures::IsTrue());

    app->CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(kvon::DocumentHasSelectableFeatures::Get().state(), kvon::CheckState::Undetermined);

    // The next document's selection set is followed too.
    doc = app->OpenDocument(QString::fromStdWString(dir.dbPath), false, false, false, nullptr);
    // The check followed the first document's selection set, which went with that document.
    // Running the same steps on a second document shows that it moves to the new set.
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(kvon::DocumentHasSelectableFeatures::IsTrue());
    doc->GetSelectionSet()->getSelectableClassIDs([&doc](kvon::ClassID id) {
        doc->GetSelectionSet()->setSelectableClassID(id, false);
        return true;
    });
    EXPECT_TRUE(kvon::DocumentHasSelectableFeatures::IsFalse());
    app->CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(StudioAppDocumentTest, SwitchingTheLandAreasPreviewClosesTheOpenDocument)
{
    window->show();
    ASSERT_TRUE(app->beginAppSession());
    // Has to come before the lookup below, which finds a preview feature by its name among those
    // set up here.
    app->InitBuiltinPreviewFeatures();
    const std::shared_ptr<kvon::PreviewFeature> landAreas =
        kvon::PreviewFeatureManager::Get()->getPreviewFeature("LandAreas");
    ASSERT_TRUE(landAreas);
    oriv::test::SampleModelDir dir;
    ASSERT_TRUE(dir.created) << dir.error.toStdString();

    // Tries both directions. Each round opens the model again, because the switch in the round
    // before closed it, and the last round leaves the preview off.
    for (const bool on : {true, false}) {
        ASSERT_NE(app->OpenDocument(QString::fromStdWString(dir.dbPath), false, false, false, nullptr), nullptr);
        // Switching is the only thing that closes the document here; the test never calls
        // CloseDocument().
        ASSERT_TRUE(landAreas->setEnabled(on));
        EXPECT_EQ(app->ActiveDocument(), nullptr) << "switched " << (on ? "on" : "off");
        // Finishes deleting the closed document before the next round opens the same model.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    app->endAppSession();
}

} // namespace
