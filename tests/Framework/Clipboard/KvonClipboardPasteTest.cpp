// Copy, cut and paste of features through the system clipboard, over real
// sample models: the document, the rows and geometry that arrive, undo,
// and the clipboards that are refused.

#include "Framework/Views/ViewTestSupport.h"
#include "Framework/Tools/DrawTools/RailwayTracks.h"

#include <Framework/Clipboard/ClipboardJsonCodec.h>
#include <Framework/Clipboard/ClipboardRoads.h>
#include <Framework/Clipboard/FeatureCallback.h>
#include <Framework/Clipboard/JsonClipboardPasteHandler.h>
#include <Framework/Clipboard/JsonClipboardReader.h>
#include <Framework/Clipboard/KvonClipboard.h>
#include <Framework/Clipboard/VexoMimeData.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/Placement/ClipboardPlacementTool.h>
#include <Styles/MaterialStyle.h>
#include <Styles/StyleManager.h>
#include <UIPlatform/API/service/UILock.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>

#include <nlohmann/json.hpp>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using kvon::BBox2d;
using kvon::ClassFeatureID;
using kvon::DatabaseTable;
using kvon::KvonClipboard;
using kvon::Vec2d;

namespace cliptest {

struct PastedBuilding {
    std::wstring guid;
    std::wstring name;
    double height;
    BBox2d extent;
};

std::map<int64_t, PastedBuilding> clipBuildings(const kvon::Database* db)
{
    std::map<int64_t, PastedBuilding> out;
    DatabaseTable table(db, L"Building");
    table.querySequential();
    while (table.readNext())
        out[table.getID()] = {table.getGuid(), table.get(L"Name").AsString(), table.get(L"Height").AsReal(),
                              table.getExtent()};
    return out;
}

QString clipDocumentPath()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->urls().size() == 1 ? mime->urls().front().toLocalFile() : QString();
}


} // namespace cliptest

using namespace cliptest;

class KvonClipboardPasteTest : public viewtest::DocumentViewFixture {
protected:
    // The kiosk gets a real outline; the other buildings keep only a box.
    void prepareDatabase(kvon::Database& db) override
    {
        DatabaseTable table(&db, L"Building");
        ASSERT_TRUE(table.querySequential());
        while (table.readNext()) {
            if (table.get(L"Name").AsString() != L"Kiosk")
                continue;
            kvon::GeometryBuffer outline(8, kvon::GeometryBuffer::Dim_XY, false);
            outline.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
            outline.MoveTo(500150, 5500060);
            outline.LineTo(500155, 5500060);
            outline.LineTo(500155, 5500064);
            outline.Close();
            table.setGeometryBuffer(outline);
            ASSERT_TRUE(table.update());
        }
        table.endQuery();
        ASSERT_TRUE(db.FlushUndoStack());
    }

    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        clipboard = std::make_unique<KvonClipboard>(nullptr);
        buildingClass = model->Db()->GetClassID(L"Building");
        original = clipBuildings(model->Db());
        ASSERT_EQ(original.size(), 3u);
    }
    void TearDown() override
    {
        clipboard->clear();
        clipboard.reset();
        otherModel.reset();
        DocumentViewFixture::TearDown();
    }

    void selectAllBuildings()
    {
        std::vector<ClassFeatureID> ids;
        for (const auto& b : original)
            ids.emplace_back(buildingClass, b.first);
        doc->GetSelectionSet()->combineFeatures(kvon::api::SelectionSet::Replace, ids);
    }

    // A second model: the sample's buildings (and the class `also`) in
    // another coordinate system, or no classes at all.
    void openOtherModel(const wchar_t* code, bool withBuildings, const wchar_t* also = nullptr)
    {
        const std::wstring path = (otherDir.path() + "/Other.sqlite").toStdWString();
        {
            QString error;
            std::unique_ptr<kvon::Database> db = kvon::Database::Create(path, code, &error);
            ASSERT_TRUE(db) << error.toStdString();
            std::vector<std::wstring> classes;
            if (withBuildings)
                classes.push_back(L"Building");
            if (also)
                classes.push_back(also);
            for (const std::wstring& name : classes) {
                const kvon::ClassID source = model->Db()->GetClassID(name);
                std::vector<fdo::ColumnDef> columns;
                const auto def = model->Db()->GetTableDef(source);
                for (const fdo::ColumnDef& column : def->Columns())
                    if (column.Name != L"ID" && column.Name != L"Guid" && column.Name != L"Geometry" &&
                        column.Name.rfind(L"Min", 0) != 0 && column.Name.rfind(L"Max", 0) != 0)
                        columns.push_back(column);
                ASSERT_GE(db->AddClass(name, model->Db()->GetClassType(source), columns, &error), 0)
                    << error.toStdString();
            }
        }
        otherModel = std::make_shared<kvon::KvonModel>();
        ASSERT_TRUE(otherModel->open(path, L"", L"", otherJournal, L""));
    }

    // The clipboard pasted into the other model where it was copied; the
    // texts of the message boxes the paste showed.
    QStringList pasteIntoOtherInPlace(std::vector<ClassFeatureID>& inserted)
    {
        viewtest::MessageCatcher messages;
        Vec2d centre;
        clipboard->getClipboardFeaturesPosition(centre);
        std::map<short, std::vector<BBox2d>> regions;
        clipboard->pasteOnPosition(otherModel.get(), centre, QStringLiteral("EPSG:32633"), nullptr, regions, inserted);
        return messages.texts;
    }

    std::unique_ptr<KvonClipboard> clipboard;
    kvon::ClassID buildingClass = -1;
    std::map<int64_t, PastedBuilding> original;
    QTemporaryDir otherDir;
    kvon::DatabaseUpgradeJournal otherJournal;
    std::shared_ptr<kvon::KvonModel> otherModel;
};

TEST_F(KvonClipboardPasteTest, CopyWritesAPrivateDocumentReferencedByItsOneUrl)
{
    selectAllBuildings();
    clipboard->onCopySelection();
    ASSERT_TRUE(clipboard->containsUsableData());
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->formats(), QStringList{QStringLiteral("text/uri-list")});
    const QString path = clipDocumentPath();
    EXPECT_TRUE(path.endsWith(".cb.json"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), kvon::VexoMimeData::documentFolder());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(kvon::VexoMimeData::documentFolder()).permissions() & others, 0);
    EXPECT_EQ(QFileInfo(path).permissions() & others, 0);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const int city = text.indexOf("\"city_name\": \"City\""), session = text.indexOf("\"session_id\""),
              srs = text.indexOf("\"srs_code\": \"EPSG:32633\""), schema = text.indexOf("\"schema\""),
              features = text.indexOf("\"features\"");
    EXPECT_TRUE(city > 0 && city < session && session < srs && srs < schema && schema < features) << text.constData();
    EXPECT_TRUE(text.contains("\"class_name\": \"Building\""));

    // A new copy replaces the document; an empty selection empties the clipboard.
    clipboard->onCopySelection();
    EXPECT_FALSE(QFile::exists(path));
    doc->GetSelectionSet()->clear(-1);
    clipboard->onCopySelection();
    EXPECT_FALSE(clipboard->containsUsableData());
}

TEST_F(KvonClipboardPasteTest, PasteInPlaceAddsCopiesWithNewGuidsAndOneUndoTakesThemBack)
{
    selectAllBuildings();
    clipboard->onCopySelection();
    clipboard->onPasteInPlace();

    const auto after = clipBuildings(model->Db());
    ASSERT_EQ(after.size(), 6u);
    std::vector<ClassFeatureID> selected;
    doc->GetSelectionSet()->queryClassFeatureIDs(-1, selected);
    ASSERT_EQ(selected.size(), 3u);
    for (const ClassFeatureID& id : selected) {
        ASSERT_EQ(id.classID, buildingClass);
        ASSERT_FALSE(original.count(id.featureID)) << "the new features are selected";
        const PastedBuilding& pasted = after.at(id.featureID);
        const auto source = std::find_if(original.begin(), original.end(),
                                         [&](const auto& b) { return b.second.name == pasted.name; });
        ASSERT_NE(source, original.end());
        EXPECT_NE(pasted.guid, source->second.guid);
        EXPECT_DOUBLE_EQ(pasted.height, source->second.height);
        EXPECT_NEAR(pasted.extent.min.x, source->second.extent.min.x, 1e-4);
        EXPECT_NEAR(pasted.extent.max.y, source->second.extent.max.y, 1e-4);
    }
    ASSERT_FALSE(doc->checkpoints.empty());
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Paste features"));

    doc->UndoSomething();
    EXPECT_EQ(clipBuildings(model->Db()).size(), 3u);
}

TEST_F(KvonClipboardPasteTest, PasteOnAPositionMovesTheCopiesThere)
{
    selectAllBuildings();
    clipboard->onCopySelection();
    ASSERT_TRUE(clipboard->containsUsableData());
    Vec2d centre;
    const QString code = QStringLiteral("EPSG:32633");
    clipboard->getClipboardFeaturesPosition(centre, &code);
    clipboard->onPlaceOnPosition(Vec2d(centre.x + 100.0, centre.y - 50.0), code, true);

    const auto after = clipBuildings(model->Db());
    ASSERT_EQ(after.size(), 6u);
    for (const auto& b : original) {
        const auto moved = std::find_if(after.begin(), after.end(), [&](const auto& a) {
            return a.second.name == b.second.name && a.first != b.first;
        });
        ASSERT_NE(moved, after.end());
        EXPECT_NEAR(moved->second.extent.min.x, b.second.extent.min.x + 100.0, 0.05);
        EXPECT_NEAR(moved->second.extent.min.y, b.second.extent.min.y - 50.0, 0.05);
        EXPECT_NEAR(moved->second.extent.max.x, b.second.extent.max.x + 100.0, 0.05);
    }
    // The kiosk's outline moved with it, point by point.
    DatabaseTable table(model->Db(), buildingClass);
    kvon::GeometryBuffer outline;
    for (const auto& a : after) {
        if (a.second.name == L"Kiosk" && !original.count(a.first) && table.queryID(a.first)) {
            ASSERT_TRUE(table.getGeometryBuffer(outline));
        }
    }
    ASSERT_GE(outline.point_count(), 3u);
    EXPECT_NEAR(outline.GetPoint(1).x, 500255.0, 0.05);
    EXPECT_NEAR(outline.GetPoint(1).y, 5500010.0, 0.05);
}

TEST_F(KvonClipboardPasteTest, CutRemovesTheSelectionInOneStepAndKeepsItOnTheClipboard)
{
    const int64_t first = original.begin()->first;
    doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Replace, buildingClass, first);
    clipboard->onCutSelection(true);
    const auto after = clipBuildings(model->Db());
    EXPECT_EQ(after.size(), 2u);
    EXPECT_FALSE(after.count(first));
    ASSERT_FALSE(doc->checkpoints.empty());
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Cut selected features"));
    EXPECT_TRUE(clipboard->containsUsableData());

    clipboard->onPasteInPlace();
    EXPECT_EQ(clipBuildings(model->Db()).size(), 3u);
}

TEST_F(KvonClipboardPasteTest, PasteIntoAModelInAnotherCoordinateSystemLandsAtTheSamePlace)
{
    selectAllBuildings();
    clipboard->onCopySelection();
    ASSERT_NO_FATAL_FAILURE(openOtherModel(L"EPSG:32634", true));
    ASSERT_TRUE(clipboard->containsUsableData());

    Vec2d centre;
    clipboard->getClipboardFeaturesPosition(centre);
    std::map<short, std::vector<BBox2d>> regions;
    std::vector<ClassFeatureID> inserted;
    clipboard->pasteOnPosition(otherModel.get(), centre, QStringLiteral("EPSG:32633"), nullptr, regions, inserted);
    ASSERT_EQ(inserted.size(), 3u);
    EXPECT_EQ(regions.size(), 1u);

    const auto pasted = clipBuildings(otherModel->Db());
    ASSERT_EQ(pasted.size(), 3u);
    const auto toSource = kvon::SRSTransform::Create(kvon::SRSCoordSys::Create(L"EPSG:32634"),
                                                     kvon::SRSCoordSys::Create(L"EPSG:32633"));
    ASSERT_TRUE(toSource);
    for (const auto& p : pasted) {
        const auto source = std::find_if(original.begin(), original.end(),
                                         [&](const auto& b) { return b.second.name == p.second.name; });
        ASSERT_NE(source, original.end());
        EXPECT_NE(p.second.guid, source->second.guid);
        Vec2d centreBack = p.second.extent.center();
        ASSERT_TRUE(toSource->Transform(centreBack));
        // Zone 34 is far from this place: the outline bends, its centre stays.
        EXPECT_NEAR(centreBack.x, source->second.extent.center().x, 1.0);
        EXPECT_NEAR(centreBack.y, source->second.extent.center().y, 1.0);
    }

    // The pasted rows are one step of the target model.
    ASSERT_TRUE(otherModel->Db()->CommitChanges("Paste features", 0));
    kvon::DiffStat diff;
    ASSERT_TRUE(otherModel->Db()->UndoCommit(diff));
    EXPECT_TRUE(clipBuildings(otherModel->Db()).empty());
}

// A design road pasted into a model that has roads but no design road yet
// arrives as a design road: the model gets the class of their definitions.
TEST_F(KvonClipboardPasteTest, ADesignRoadPastedIntoAModelWithoutDesignsStaysADesignRoad)
{
    kvon::Database* db = model->Db();
    kvon::DesignGeometryFeaturizerBase road(db);
    road.setClassID(db->GetClassID(L"Road"));
    kvon::GeometryBuffer line(3, kvon::GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.MoveTo(500000, 5500100, 0);
    line.LineTo(500060, 5500100, 0);
    line.LineTo(500120, 5500130, 0);
    kvon::Vec3d reference;
    ASSERT_TRUE(road.initializeDesignGeometry(kvon::Vec3d(500000, 5500100, 0)));
    ASSERT_TRUE(kvon::TransportationModelUtilities::InitializeHorizontalConstraintsFromGeomBuff(
        line, *road.getDesignGeometry()->getConstraintManager(), reference));
    road.getDesignGeometry()->setReferencePoint(reference, db);
    ASSERT_TRUE(road.commitDesignGeometry().isValid());
    ASSERT_TRUE(db->CommitChanges("New feature", 0));
    doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Replace, kvon::ConstrainedDefinition::DbClassID(db),
                                           road.definitionRow());
    clipboard->onCopySelection();
    ASSERT_NO_FATAL_FAILURE(openOtherModel(L"EPSG:32633", false, L"Road"));
    ASSERT_FALSE(otherModel->Db()->HasTable(kvon::ConstrainedDefinition::DbTableName()));
    ASSERT_TRUE(clipboard->containsUsableData());

    std::vector<ClassFeatureID> inserted;
    const QStringList messages = pasteIntoOtherInPlace(inserted);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
    ASSERT_EQ(inserted.size(), 2u) << "the definition and its road";
    kvon::Database* other = otherModel->Db();
    const ClassFeatureID pastedRoad(other->GetClassID(L"Road"), DatabaseTable(other, L"Road").queryIDs().front());
    kvon::ObjectInfo definition;
    ASSERT_TRUE(kvon::TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(
        other, kvon::ObjectInfo(pastedRoad), definition));
    kvon::ConstrainedDefinition stored(other);
    ASSERT_TRUE(stored.queryID(definition.featureID()));
    ASSERT_TRUE(stored.getReferencePoint(reference));
    EXPECT_NEAR(reference.x, 500000.0, 0.01);
    EXPECT_NEAR(reference.y, 5500100.0, 0.01);
}

TEST_F(KvonClipboardPasteTest, AModelWithoutTheClassIsWarnedAndGetsNothing)
{
    selectAllBuildings();
    clipboard->onCopySelection();
    ASSERT_NO_FATAL_FAILURE(openOtherModel(L"EPSG:32633", false));
    ASSERT_TRUE(clipboard->containsUsableData());
    std::vector<ClassFeatureID> inserted;
    EXPECT_EQ(pasteIntoOtherInPlace(inserted), QStringList{QStringLiteral("Feature class Building doesn't exist on target.")});
    EXPECT_TRUE(inserted.empty());
    EXPECT_FALSE(otherModel->Db()->HasPendingChanges());
}

// The check of the classes belongs to one target and one paste: a paste
// into the source first must not wave through the next target, nor a
// refused target take the classes from a later one.
TEST_F(KvonClipboardPasteTest, EachPasteChecksItsOwnTargetsClasses)
{
    selectAllBuildings();
    clipboard->onCopySelection();
    ASSERT_TRUE(clipboard->containsUsableData());
    Vec2d centre;
    clipboard->getClipboardFeaturesPosition(centre);
    std::map<short, std::vector<BBox2d>> regions;
    std::vector<ClassFeatureID> inserted;
    viewtest::MessageCatcher messages;
    clipboard->onPasteInPlace();
    EXPECT_EQ(clipBuildings(model->Db()).size(), 2 * original.size());

    ASSERT_NO_FATAL_FAILURE(openOtherModel(L"EPSG:32633", false));
    clipboard->pasteOnPosition(otherModel.get(), centre, QStringLiteral("EPSG:32633"), nullptr, regions, inserted);
    EXPECT_TRUE(inserted.empty());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Feature class Building doesn't exist on target.")});
    // Refused once, warned again on the next try.
    clipboard->pasteOnPosition(otherModel.get(), centre, QStringLiteral("EPSG:32633"), nullptr, regions, inserted);
    EXPECT_EQ(messages.texts.size(), 2);
    EXPECT_FALSE(otherModel->Db()->HasPendingChanges());

    otherModel.reset();
    ASSERT_TRUE(QFile::remove(otherDir.path() + "/Other.sqlite"));
    ASSERT_NO_FATAL_FAILURE(openOtherModel(L"EPSG:32633", true));
    clipboard->pasteOnPosition(otherModel.get(), centre, QStringLiteral("EPSG:32633"), nullptr, regions, inserted);
    EXPECT_EQ(inserted.size(), original.size());
    EXPECT_EQ(messages.texts.size(), 2);
}

// The document streams in row by row: one that breaks after its first rows,
// or whose header comes after its features, hands no row to the paste.
TEST_F(KvonClipboardPasteTest, ABrokenOrReorderedDocumentPastesNothing)
{
    selectAllBuildings();
    clipboard->onCopySelection();
    QFile source(clipDocumentPath());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(whole.toStdString());
    nlohmann::ordered_json reordered;
    for (const char* key : {"features", "schema", "srs_code", "city_name", "session_id"})
        reordered[key] = doc[key];
    const int lastRow = whole.lastIndexOf("]]");
    ASSERT_GT(lastRow, 0);
    const struct {
        const char* what;
        QByteArray text;
        bool reads;
    } cases[] = {
        {"cut after its first rows", whole.left(lastRow), false},
        {"its header after its features", QByteArray::fromStdString(reordered.dump()), false},
        {"the document as written", whole, true}, // last: it leaves its rows behind
    };
    ASSERT_NO_FATAL_FAILURE(openOtherModel(L"EPSG:32633", true));
    for (const auto& c : cases) {
        const QString path = otherDir.path() + "/case.cb.json";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        Vec2d centre;
        clipboard->getClipboardFeaturesPosition(centre);
        kvon::JsonClipboardPasteHandler handler(otherModel.get(), false, centre, kvon::BBox2d(centre, centre),
                                                L"EPSG:32633");
        EXPECT_EQ(handler.read(path), c.reads) << c.what;
        EXPECT_EQ(handler.pastedFeatures().size(), c.reads ? original.size() : 0u) << c.what;
        EXPECT_EQ(otherModel->Db()->HasPendingChanges(), c.reads) << c.what;
    }
}

TEST_F(KvonClipboardPasteTest, ClipboardsThatAreNotOurDocumentsAreRefused)
{
    selectAllBuildings();
    clipboard->onCopySelection();
    const QString ours = clipDocumentPath();
    ASSERT_FALSE(ours.isEmpty());
    QTemporaryDir elsewhere;
    const QString foreign = elsewhere.path() + "/copied.cb.json";
    ASSERT_TRUE(QFile::copy(ours, foreign));
    const QString link = kvon::VexoMimeData::documentFolder() + "/link.cb.json";
    ASSERT_TRUE(QFile::link(foreign, link));
    const QString garbage = kvon::VexoMimeData::documentFolder() + "/garbage.cb.json";
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"city_name\": \"City\", \"features\": [1, 2");
    }

    const struct {
        const char* what;
        std::function<void(QMimeData&)> fill;
    } cases[] = {
        {"plain text", [](QMimeData& m) { m.setText("garbage"); }},
        {"a document outside our folder", [&](QMimeData& m) { m.setUrls({QUrl::fromLocalFile(foreign)}); }},
        {"a link in our folder", [&](QMimeData& m) { m.setUrls({QUrl::fromLocalFile(link)}); }},
        {"broken JSON", [&](QMimeData& m) { m.setUrls({QUrl::fromLocalFile(garbage)}); }},
        {"another suffix", [&](QMimeData& m) { m.setUrls({QUrl::fromLocalFile(ours + ".txt")}); }},
    };
    for (const auto& c : cases) {
        auto* mime = new QMimeData;
        c.fill(*mime);
        QGuiApplication::clipboard()->setMimeData(mime);
        EXPECT_FALSE(clipboard->containsUsableData()) << c.what;
        clipboard->onPasteInPlace();
        EXPECT_EQ(clipBuildings(model->Db()).size(), 3u) << c.what;
    }
    QFile::remove(link);
    QFile::remove(garbage);
}

TEST_F(KvonClipboardPasteTest, PasteAndDuplicatePlaceThroughTheToolUnderALockedUi)
{
    using kvon::uiplatform::service::UILock;
    viewtest::MessageCatcher messages;
    selectAllBuildings();
    clipboard->onCopySelection();
    kvon::ToolManager* tools = view->GetToolManager();

    // A cancelled placement changes nothing and releases the UI.
    clipboard->onPaste();
    auto* tool = qobject_cast<kvon::ClipboardPlacementTool*>(tools->CurrentTool());
    ASSERT_TRUE(tool);
    EXPECT_TRUE(UILock::IsActionLocked(UILock::InteractiveOperation));
    clipboard->onPaste(); // a placement is under way: nothing more
    Q_EMIT tool->actionCanceled(tool);
    EXPECT_NE(tools->CurrentTool(), tool);
    EXPECT_FALSE(UILock::IsActionLocked(UILock::InteractiveOperation));
    EXPECT_EQ(clipBuildings(model->Db()).size(), 3u);

    // A duplicate is copied and placed in one step and leaves the clipboard empty.
    clipboard->onDuplicateSelection(false);
    ASSERT_EQ(tools->CurrentTool(), tool);
    Q_EMIT tool->actionFinished(tool);
    EXPECT_EQ(clipBuildings(model->Db()).size(), 6u);
    ASSERT_FALSE(doc->checkpoints.empty());
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Duplicate features"));
    EXPECT_FALSE(UILock::IsActionLocked(UILock::InteractiveOperation));
    EXPECT_FALSE(clipboard->containsUsableData());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(' ').toStdString();
}

// Two tracks of one unit: their copies form a unit of their own, so the
// originals' unit keeps its two members.
class KvonClipboardUnitPasteTest : public KvonClipboardPasteTest {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        KvonClipboardPasteTest::prepareDatabase(db);
        QString error;
        const kvon::ClassID tracks = railtest::addTrackClass(db, &error);
        ASSERT_GE(tracks, 0) << error.toStdString();
        railtest::addLine(db, tracks, {{500100, 5500000}, {500200, 5500000}}, L"north", 0);
        railtest::addLine(db, tracks, {{500100, 5500004}, {500200, 5500004}}, L"north", 1);
        ASSERT_TRUE(db.FlushUndoStack());
    }
};

TEST_F(KvonClipboardUnitPasteTest, PastedUnitMembersShareANewUnitName)
{
    const kvon::ClassID tracks = model->Db()->GetClassID(L"Track");
    const std::vector<int64_t> originals = DatabaseTable(model->Db(), tracks).queryIDs();
    ASSERT_EQ(originals.size(), 2u);
    std::vector<ClassFeatureID> ids;
    for (int64_t id : originals)
        ids.emplace_back(tracks, id);
    doc->GetSelectionSet()->combineFeatures(kvon::api::SelectionSet::Replace, ids);
    clipboard->onCopySelection();
    clipboard->onPasteInPlace();

    std::vector<ClassFeatureID> pasted;
    doc->GetSelectionSet()->queryClassFeatureIDs(-1, pasted);
    ASSERT_EQ(pasted.size(), 2u);
    const railtest::UnitFields first = railtest::unitFields(*model->Db(), pasted[0]);
    const railtest::UnitFields second = railtest::unitFields(*model->Db(), pasted[1]);
    EXPECT_FALSE(first.name.empty());
    EXPECT_NE(first.name, L"north");
    EXPECT_EQ(first.name, second.name);
    EXPECT_NE(first.index, second.index);
    for (const ClassFeatureID& id : ids)
        EXPECT_EQ(railtest::unitFields(*model->Db(), id).name, L"north");
    EXPECT_EQ(kvon::TransportationUnitSupport::FindTransportationUnitMembers(model->Db(), tracks, L"north").size(), 2u);

    // The renaming is part of the paste's one undo step.
    doc->UndoSomething();
    EXPECT_EQ(DatabaseTable(model->Db(), tracks).queryIDs().size(), 2u);
}

namespace cliptest {

// The header and schema of a document copied in another instance.
nlohmann::ordered_json foreignDocument(const std::vector<std::shared_ptr<const fdo::TableDef>>& tables)
{
    nlohmann::ordered_json doc;
    doc["city_name"] = "Elsewhere";
    doc["session_id"] = "another instance";
    doc["srs_code"] = "EPSG:32633";
    for (const auto& table : tables)
        doc["schema"][table->NameUTF8()] = kvon::ClipboardJsonCodec::tableToJson(*table);
    return doc;
}

fdo::Row pasteRow(const std::shared_ptr<const fdo::TableDef>& def,
                  const std::vector<std::pair<std::wstring, fdo::Value>>& values)
{
    fdo::Row row(def);
    for (const auto& v : values)
        row.Set(v.first, v.second);
    return row;
}

} // namespace cliptest

namespace cliptest {

// Records what the reader hands the callbacks of each class.
class GroundRecordingReader : public kvon::JsonClipboardReader {
public:
    struct Seen {
        std::vector<double> ground;
        int rows = 0;
    };
    std::map<std::wstring, Seen> seen;

protected:
    class Callback : public kvon::ExtractExtentReaderCallback {
    public:
        explicit Callback(Seen& seen) : m_seen(seen) {}
        bool Feature(const fdo::Row&) override { return ++m_seen.rows, true; }
        void setSourceGround(std::vector<double> ground) override { m_seen.ground = std::move(ground); }

    private:
        Seen& m_seen;
    };
    std::unique_ptr<kvon::ExtractExtentReaderCallback> beginClass(const std::wstring& name,
                                                                 const fdo::TableDef*) override
    {
        return std::make_unique<Callback>(seen[name]);
    }
};

} // namespace cliptest

// Each class entry may say, before its rows, the height of the ground each
// row stood on where it was copied; the reader hands it on before the rows
// (null as not a number), and an entry without it reads as before.
TEST(JsonClipboardReader, HandsOnTheGroundEachRowStoodOn)
{
    oriv::test::app();
    auto def = std::make_shared<fdo::TableDef>(L"Building");
    def->AddColumn(fdo::ColumnDef(L"Name", fdo::DataType_String));
    nlohmann::ordered_json schema;
    schema["Building"] = kvon::ClipboardJsonCodec::tableToJson(*def);
    schema["Tree"] = kvon::ClipboardJsonCodec::tableToJson(*def);
    const auto rows = [&](std::initializer_list<const char*> names) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const char* name : names)
            out.push_back(kvon::ClipboardJsonCodec::rowToJson(pasteRow(def, {{L"Name", fdo::Value(name)}})));
        return out;
    };
    nlohmann::ordered_json doc;
    doc["city_name"] = "City";
    doc["session_id"] = "s";
    doc["srs_code"] = "EPSG:32633";
    doc["schema"] = schema;
    doc["features"] = nlohmann::ordered_json::array(
        {{{"class_name", "Building"}, {"ground", {312.5, nullptr}}, {"data", rows({"a", "b"})}},
         {{"class_name", "Tree"}, {"data", rows({"c"})}}});
    QTemporaryDir folder;
    const QString path = folder.path() + "/ground.cb.json";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(doc.dump(2)));
    file.close();

    GroundRecordingReader reader;
    ASSERT_TRUE(reader.read(path));
    const auto& building = reader.seen[L"Building"];
    EXPECT_EQ(building.rows, 2);
    ASSERT_EQ(building.ground.size(), 2u);
    EXPECT_DOUBLE_EQ(building.ground[0], 312.5);
    EXPECT_TRUE(std::isnan(building.ground[1]));
    EXPECT_EQ(reader.seen[L"Tree"].rows, 1);
    EXPECT_TRUE(reader.seen[L"Tree"].ground.empty());
}

TEST(JsonClipboardPasteHandler, MarkupChildrenFollowTheirParentsNewGuidInEitherOrder)
{
    oriv::test::app();
    QTemporaryDir folder;
    const std::wstring path = (folder.path() + "/Target.sqlite").toStdWString();
    kvon::ClassID markupClass = -1, noteClass = -1;
    {
        QString error;
        std::unique_ptr<kvon::Database> db = kvon::Database::Create(path, L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        markupClass = db->AddClass(kvon::Markup::DbTableName(), kvon::ClassType_Markup, kvon::Markup::Columns(), &error);
        noteClass = db->AddClass(L"Note", kvon::ClassType_Building,
                                 {{kvon::CityObject::_ParentTable(), fdo::DataType_String},
                                  {kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                  {kvon::CityObject::_ExternalID(), fdo::DataType_String},
                                  {L"Text", fdo::DataType_String}},
                                 &error);
        ASSERT_GE(markupClass, 0) << error.toStdString();
        ASSERT_GE(noteClass, 0) << error.toStdString();
    }
    kvon::DatabaseUpgradeJournal journal;
    auto model = std::make_shared<kvon::KvonModel>();
    ASSERT_TRUE(model->open(path, L"", L"", journal, L""));
    kvon::Database* db = model->Db();
    const auto markupDef = db->GetTableDef(markupClass);
    const auto noteDef = db->GetTableDef(noteClass);

    const std::wstring parentGuid = L"11111111-2222-3333-4444-555555555555";
    using Values = std::vector<std::pair<std::wstring, fdo::Value>>;
    const fdo::Row markup = pasteRow(markupDef, {{DatabaseTable::_Guid(), fdo::Value(parentGuid)},
                                                 {DatabaseTable::_MinX(), 500000.0}, {DatabaseTable::_MinY(), 5500000.0},
                                                 {DatabaseTable::_MaxX(), 500010.0}, {DatabaseTable::_MaxY(), 5500010.0}});
    const Values childValues = {{DatabaseTable::_Guid(), fdo::Value(L"child-1")},
                                {kvon::CityObject::_ParentTable(), fdo::Value(kvon::Markup::DbTableName())},
                                {kvon::CityObject::_ParentGuid(), fdo::Value(parentGuid)},
                                {kvon::CityObject::_ExternalID(), fdo::Value(L"ext-7")},
                                {L"Text", fdo::Value(L"hello")}};
    const fdo::Row child = pasteRow(noteDef, childValues);

    for (const bool childFirst : {true, false}) {
        using kvon::ClipboardJsonCodec::rowToJson;
        nlohmann::ordered_json doc = foreignDocument({markupDef, noteDef});
        nlohmann::ordered_json markupEntry = {{"class_name", "Markup"}, {"data", {rowToJson(markup)}}};
        nlohmann::ordered_json noteEntry = {{"class_name", "Note"}, {"data", {rowToJson(child)}}};
        doc["features"] = childFirst ? nlohmann::ordered_json::array({noteEntry, markupEntry})
                                     : nlohmann::ordered_json::array({markupEntry, noteEntry});
        const QString file = folder.filePath(childFirst ? "a.cb.json" : "b.cb.json");
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray::fromStdString(doc.dump()));
        }

        const kvon::Vec2d centre(500005.0, 5500005.0);
        kvon::JsonClipboardPasteHandler handler(model.get(), false, centre, kvon::BBox2d(centre, centre), L"EPSG:32633");
        ASSERT_TRUE(handler.read(file));
        ASSERT_EQ(handler.pastedFeatures().size(), 2u) << childFirst;

        std::wstring newParent, childParent, childExternal, childText;
        for (const kvon::ClassFeatureID& id : handler.pastedFeatures()) {
            DatabaseTable table(db, id.classID);
            ASSERT_TRUE(table.queryID(id.featureID));
            if (id.classID == markupClass) {
                newParent = table.getGuid();
            } else {
                childParent = table.get(kvon::CityObject::_ParentGuid()).AsString();
                childExternal = table.get(kvon::CityObject::_ExternalID()).AsString();
                childText = table.get(L"Text").AsString();
                EXPECT_NE(table.getGuid(), L"child-1");
            }
        }
        EXPECT_NE(newParent, parentGuid) << childFirst;
        EXPECT_EQ(childParent, newParent) << childFirst;
        EXPECT_TRUE(childExternal.empty()) << "source identities are not copied";
        EXPECT_EQ(childText, L"hello");
    }
}

// Design roads from another instance's document: a definition and its road
// arrive together, the road naming the definition's new GUID and the stored
// geometry moved with the paste; a definition whose geometry does not read
// is left out (its road is then a plain road), and one without its road is
// taken out again.
TEST(JsonClipboardPasteHandler, DesignRoadsArriveWholeOrAsPlainRoads)
{
    oriv::test::app();
    QTemporaryDir folder;
    const std::wstring path = (folder.path() + "/Target.sqlite").toStdWString();
    {
        QString error;
        std::unique_ptr<kvon::Database> db = kvon::Database::Create(path, L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_GE(db->AddClass(L"Road", kvon::ClassType_Road,
                               {{kvon::CityObject::_ParentTable(), fdo::DataType_String},
                                {kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                {L"Name", fdo::DataType_String}},
                               &error),
                  0)
            << error.toStdString();
        ASSERT_GE(kvon::DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(db.get()), 0);
    }
    kvon::DatabaseUpgradeJournal journal;
    auto model = std::make_shared<kvon::KvonModel>();
    ASSERT_TRUE(model->open(path, L"", L"", journal, L""));
    kvon::Database* db = model->Db();
    const kvon::ClassID roadClass = db->GetClassID(L"Road");
    const kvon::ClassID definitionClass = kvon::ConstrainedDefinition::DbClassID(db);
    const auto roadDef = db->GetTableDef(roadClass);
    const auto definitionDef = db->GetTableDef(definitionClass);

    const auto geometry = [](const char* guid) {
        return QStringLiteral(R"({"Version": 1, "Guid": "%1", "ReferencePoint": [500000, 5500000, 300],
            "Closed": false, "StartStation": 0, "Vertices": [{"X": 0, "Y": 0}, {"X": 60, "Y": 0}, {"X": 120, "Y": 30}],
            "Profile": [{"Station": 0, "Elevation": 300, "CurveLength": 0}, {"Station": 120, "Elevation": 304, "CurveLength": 0}]})")
            .arg(QLatin1String(guid))
            .toStdString();
    };
    const auto definition = [&](const char* guid, const std::string& stored, const wchar_t* road) {
        return pasteRow(definitionDef, {{DatabaseTable::_Guid(), fdo::Value(QString::fromLatin1(guid).toStdWString())},
                                        {kvon::ConstrainedDefinition::_AssetType(), fdo::Value(L"Road")},
                                        {kvon::ConstrainedDefinition::_DefaultAssetGuid(), fdo::Value(road)},
                                        {kvon::ConstrainedDefinition::_DesignGeometry(), fdo::Value::FromUtf8(stored)},
                                        {DatabaseTable::_MinX(), 500000.0}, {DatabaseTable::_MinY(), 5500000.0},
                                        {DatabaseTable::_MaxX(), 500120.0}, {DatabaseTable::_MaxY(), 5500030.0}});
    };
    const auto road = [&](const wchar_t* guid, const char* parent, const wchar_t* name) {
        kvon::GeometryBuffer line(3, kvon::GeometryBuffer::Dim_XYZ, false);
        line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        line.MoveTo(500000, 5500000, 300);
        line.LineTo(500060, 5500000, 301);
        line.LineTo(500120, 5500030, 302);
        fdo::Row row = pasteRow(roadDef, {{DatabaseTable::_Guid(), fdo::Value(guid)},
                                          {kvon::CityObject::_ParentTable(), fdo::Value(kvon::ConstrainedDefinition::DbTableName())},
                                          {kvon::CityObject::_ParentGuid(), fdo::Value(QString::fromLatin1(parent).toStdWString())},
                                          {L"Name", fdo::Value(name)}});
        const std::vector<uint8_t> blob = line.SaveToDaz();
        row.Set(DatabaseTable::_Geometry(),
                fdo::Value(QByteArray(reinterpret_cast<const char*>(blob.data()), int(blob.size()))));
        return row;
    };
    using kvon::ClipboardJsonCodec::rowToJson;
    nlohmann::ordered_json doc = foreignDocument({roadDef, definitionDef});
    // The roads come first: their definitions' new GUIDs are made on first use.
    doc["features"] = nlohmann::ordered_json::array(
        {{{"class_name", "Road"},
          {"data", {rowToJson(road(L"road-whole", "def-whole", L"Whole")), rowToJson(road(L"road-broken", "def-broken", L"Broken"))}}},
         {{"class_name", "ConstrainedDefinition"},
          {"data", {rowToJson(definition("def-whole", geometry("def-whole"), L"road-whole")),
                    rowToJson(definition("def-broken", "{\"Guid\": \"def-broken\"}", L"road-broken")),
                    rowToJson(definition("def-alone", geometry("def-alone"), L"road-missing"))}}}});
    const QString file = folder.filePath("roads.cb.json");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(doc.dump()));
    }

    // Pasted 100 m east of where the document's features stood; the paste
    // hands both points over in longitude and latitude.
    kvon::Vec2d source(500060.0, 5500015.0), target(500160.0, 5500015.0);
    const auto toLL84 = kvon::SRSTransform::Create(kvon::SRSCoordSys::Create(L"EPSG:32633"), kvon::SRSCoordSys::LL84());
    ASSERT_TRUE(toLL84 && toLL84->Transform(source) && toLL84->Transform(target));
    kvon::JsonClipboardPasteHandler handler(model.get(), false, target, kvon::BBox2d(source, source), L"EPSG:32633");
    ASSERT_TRUE(handler.read(file));
    std::vector<ClassFeatureID> pasted = handler.pastedFeatures();
    ASSERT_EQ(pasted.size(), 4u) << "two roads, the readable definitions";
    std::map<short, std::vector<BBox2d>> regions;
    kvon::ClipboardRoads::FinishPaste(db, pasted, regions);
    ASSERT_EQ(pasted.size(), 3u) << "the definition without its road is taken out";
    EXPECT_EQ(DatabaseTable(db, definitionClass).queryIDs().size(), 1u);

    kvon::ConstrainedDefinition stored(db);
    ASSERT_TRUE(stored.querySequential() && stored.readNext());
    const std::wstring newGuid = stored.getGuid();
    kvon::Vec3d reference;
    ASSERT_TRUE(stored.getReferencePoint(reference));
    const nlohmann::json written = nlohmann::json::parse(stored.get(kvon::ConstrainedDefinition::_DesignGeometry()).AsUtf8());
    const std::wstring defaultRoad = stored.get(kvon::ConstrainedDefinition::_DefaultAssetGuid()).AsString();
    stored.endQuery();
    EXPECT_NE(newGuid, L"def-whole");
    EXPECT_EQ(QString::fromStdString(written.at("Guid").get<std::string>()).toStdWString(), newGuid);
    EXPECT_NEAR(reference.x, 500100.0, 0.01);
    EXPECT_NEAR(reference.y, 5500000.0, 0.01);
    EXPECT_NEAR(written.at("Profile").at(1).at("Elevation").get<double>(), 304.0, 1e-9) << "no ground known: no rise";

    std::map<std::wstring, std::pair<std::wstring, std::wstring>> roads; // name: its GUID and parent GUID
    kvon::CityObject rows(db, roadClass);
    ASSERT_TRUE(rows.querySequential());
    while (rows.readNext())
        roads[rows.get(L"Name").AsString()] = {rows.getGuid(), rows.getParentGuid()};
    rows.endQuery();
    ASSERT_EQ(roads.size(), 2u);
    EXPECT_EQ(roads[L"Whole"].second, newGuid) << "the road follows its definition";
    EXPECT_EQ(roads[L"Whole"].first, defaultRoad) << "the definition names its new road";
    EXPECT_TRUE(roads[L"Broken"].second.empty()) << "without its definition it is a plain road";
}

// Styles and their resource files travel with copied features between two
// real models: what the document carries, what the target gets and keeps,
// and resource keys that would write outside the target's folder.

namespace clipstyles {

const wchar_t kWalls[] = L"MaterialGroup/Clip Walls";
const wchar_t kBrick[] = L"Material/Clip Brick";
const char kTexture[] = "content/Textures/clipbrick.png";

QByteArray clipStylesRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool clipStylesWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

std::vector<fdo::ColumnDef> wallColumns()
{
    return {{kvon::CityObject::_Name(), fdo::DataType_String},
            {kvon::CityFeature::_ManualStyle(), fdo::DataType_String}};
}

} // namespace clipstyles

using namespace clipstyles;

// The source holds one wall drawn with a material group of its own, whose
// brick material names a texture in the model's folder.
class ClipboardStylesTest : public viewtest::DocumentViewFixture {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        QString error;
        const kvon::ClassID walls = db.AddClass(L"Wall", kvon::ClassType_Barrier, wallColumns(), &error);
        ASSERT_GE(walls, 0) << error.toStdString();
        DatabaseTable table(&db, walls);
        kvon::GeometryBuffer line(4, kvon::GeometryBuffer::Dim_XY, false);
        line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        line.MoveTo(500100, 5500100);
        line.LineTo(500140, 5500100);
        table.setGeometryBuffer(line);
        table.set(kvon::CityObject::_Name(), std::wstring(L"Garden wall"));
        table.set(kvon::CityFeature::_ManualStyle(), std::wstring(kWalls));
        wallId = table.insert();
        ASSERT_GT(wallId, 0);
        ASSERT_TRUE(db.FlushUndoStack());
    }

    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        sourceStyles = model->GetStyleUIWrapper() ? model->GetStyleUIWrapper()->getStyleManager() : nullptr;
        ASSERT_TRUE(sourceStyles);
        kvon::MaterialStyle brick;
        brick.uri = L"Textures/clipbrick.png";
        brick.texParams.size.x = 2;
        brick.texParams.size.y = 2;
        ASSERT_TRUE(sourceStyles->addStyle(kBrick, brick));
        kvon::MaterialGroupStyle walls;
        walls.defaultMaterial = kBrick;
        ASSERT_TRUE(sourceStyles->addStyle(kWalls, walls));
        texture = QByteArray("\x89PNG brick texture\0\x01\x02", 22);
        ASSERT_TRUE(clipStylesWrite(sourceFolder() + kTexture, texture));

        wallClass = model->Db()->GetClassID(L"Wall");
        clipboard = std::make_unique<kvon::KvonClipboard>(nullptr);
    }

    void TearDown() override
    {
        clipboard->clear();
        clipboard.reset();
        targetStyles.reset();
        target.reset();
        DocumentViewFixture::TearDown();
    }

    QString sourceFolder() const { return QString::fromStdWString(model->getModelDataFolder()); }
    QString targetFolder() const { return QString::fromStdWString(target->getModelDataFolder()); }

    // A second model file with the same wall class, and its own styles.
    void openTarget()
    {
        const std::wstring path = (targetDir.path() + "/Target.sqlite").toStdWString();
        {
            QString error;
            std::unique_ptr<kvon::Database> db = kvon::Database::Create(path, L"EPSG:32633", &error);
            ASSERT_TRUE(db) << error.toStdString();
            ASSERT_GE(db->AddClass(L"Wall", kvon::ClassType_Barrier, wallColumns(), &error), 0);
        }
        target = std::make_shared<kvon::KvonModel>();
        ASSERT_TRUE(target->open(path, L"", L"", targetJournal, L""));
        targetStyles = std::make_unique<kvon::StyleManager>(target->getModelDataFolder() + L"content/");
    }

    void copyTheWall()
    {
        doc->GetSelectionSet()->combineFeatures(kvon::api::SelectionSet::Replace,
                                                std::vector<ClassFeatureID>{ClassFeatureID(wallClass, wallId)});
        clipboard->onCopySelection();
        ASSERT_TRUE(clipboard->containsUsableData());
    }

    std::vector<ClassFeatureID> pasteIntoTarget()
    {
        kvon::Vec2d centre;
        clipboard->getClipboardFeaturesPosition(centre);
        std::map<short, std::vector<kvon::BBox2d>> regions;
        std::vector<ClassFeatureID> inserted;
        clipboard->pasteOnPosition(target.get(), centre, QString::fromStdWString(clipboard->getClipboardCSCode()),
                                   targetStyles.get(), regions, inserted);
        return inserted;
    }

    QString documentPath() const
    {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        return mime && mime->urls().size() == 1 ? mime->urls().front().toLocalFile() : QString();
    }

    kvon::StyleManager* sourceStyles = nullptr;
    QByteArray texture;
    kvon::ClassID wallClass = -1;
    int64_t wallId = -1;
    std::unique_ptr<kvon::KvonClipboard> clipboard;
    QTemporaryDir targetDir;
    kvon::DatabaseUpgradeJournal targetJournal;
    std::shared_ptr<kvon::KvonModel> target;
    std::unique_ptr<kvon::StyleManager> targetStyles;
};

TEST_F(ClipboardStylesTest, TheDocumentCarriesTheStylesTheFeaturesUseAndTheirFiles)
{
    ASSERT_NO_FATAL_FAILURE(copyTheWall());
    const QByteArray text = clipStylesRead(documentPath());
    const int features = text.indexOf("\n  \"features\""), styles = text.indexOf("\n  \"styles\""),
              resources = text.indexOf("\n  \"resources\"");
    ASSERT_TRUE(features > 0 && features < styles && styles < resources) << text.constData();
    // Only the styles' value has CR LF line ends.
    EXPECT_TRUE(text.mid(styles, resources - styles).contains("\r\n"));
    EXPECT_FALSE(text.left(styles).contains("\r\n"));

    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text.toStdString());
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"city_name", "session_id", "srs_code", "schema", "features", "styles",
                                              "resources"}));
    // The group and the material it names, each as the style writes itself.
    ASSERT_TRUE(json["styles"].contains("MaterialGroup/Clip Walls"));
    EXPECT_EQ(json["styles"]["MaterialGroup/Clip Walls"]["styleType"], "MaterialGroup");
    EXPECT_EQ(json["styles"]["Material/Clip Brick"]["uri"], "Textures/clipbrick.png");
    EXPECT_EQ(json["styles"].size(), 2u);
    ASSERT_EQ(json["resources"].size(), 1u);
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(json["resources"][kTexture].get<std::string>())),
              texture);

    // Styles named alone, without features: the header, the styles and their files.
    const QString alone = targetDir.path() + "/alone.cb.json";
    const std::set<std::wstring> named{kBrick};
    ASSERT_TRUE(kvon::VexoMimeData::exportData(alone, model.get(), sourceStyles, nullptr, &named));
    const QByteArray aloneText = clipStylesRead(alone);
    EXPECT_TRUE(aloneText.contains("\"session_id\": \"" + kvon::VexoMimeData::sessionId().toUtf8() + "\",\n  \"styles\""))
        << aloneText.constData();
    const nlohmann::ordered_json aloneJson = nlohmann::ordered_json::parse(aloneText.toStdString());
    keys.clear();
    for (auto it = aloneJson.begin(); it != aloneJson.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"city_name", "session_id", "styles", "resources"}));
    // Nothing named and nothing selected: no document.
    EXPECT_FALSE(kvon::VexoMimeData::exportData(alone + ".none", model.get(), sourceStyles, nullptr, nullptr));
    EXPECT_FALSE(QFile::exists(alone + ".none"));
}

TEST_F(ClipboardStylesTest, TheTargetGetsTheStylesAndFilesItLacksAndKeepsItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(copyTheWall());
    ASSERT_NO_FATAL_FAILURE(openTarget());
    // The target has its own brick and its own texture file already.
    kvon::MaterialStyle ownBrick;
    ownBrick.uri = L"#ff0000";
    ASSERT_TRUE(targetStyles->addStyle(kBrick, ownBrick));
    const QByteArray ownTexture("the target's own texture");
    ASSERT_TRUE(clipStylesWrite(targetFolder() + kTexture, ownTexture));

    ASSERT_EQ(pasteIntoTarget().size(), 1u);
    const kvon::Style* walls = targetStyles->getStyle(kWalls, kvon::StyleType(0), false);
    ASSERT_TRUE(walls);
    EXPECT_EQ(static_cast<const kvon::MaterialGroupStyle*>(walls)->defaultMaterial, kBrick);
    const auto* brick = static_cast<const kvon::MaterialStyle*>(targetStyles->getStyle(kBrick, kvon::StyleType(0), false));
    ASSERT_TRUE(brick);
    EXPECT_EQ(brick->uri, L"#ff0000");
    EXPECT_EQ(clipStylesRead(targetFolder() + kTexture), ownTexture);

    // A target without them gets both, and the texture byte for byte.
    targetStyles.reset();
    target.reset();
    ASSERT_TRUE(QDir(targetDir.path()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(targetDir.path()));
    ASSERT_NO_FATAL_FAILURE(openTarget());
    const std::vector<ClassFeatureID> inserted = pasteIntoTarget();
    ASSERT_EQ(inserted.size(), 1u);
    DatabaseTable table(target->Db(), inserted.front().classID);
    ASSERT_TRUE(table.queryID(inserted.front().featureID));
    EXPECT_EQ(table.get(kvon::CityFeature::_ManualStyle()).AsString(), kWalls);
    table.endQuery();
    brick = static_cast<const kvon::MaterialStyle*>(targetStyles->getStyle(kBrick, kvon::StyleType(0), false));
    ASSERT_TRUE(brick);
    EXPECT_EQ(brick->uri, L"Textures/clipbrick.png");
    EXPECT_EQ(clipStylesRead(targetFolder() + kTexture), texture);
}

// Resource keys come from a file anyone may have written: none of these
// may write outside the target model's folder, and the good one still goes in.
TEST_F(ClipboardStylesTest, ResourceKeysThatLeaveTheModelsFolderWriteNothing)
{
    ASSERT_NO_FATAL_FAILURE(openTarget());
    QTemporaryDir outside;
    ASSERT_TRUE(QDir().mkpath(targetFolder()));
    ASSERT_TRUE(QFile::link(outside.path(), targetFolder() + "linked"));
    const QString escape = QFileInfo(targetFolder() + "../escape.bin").absoluteFilePath();
    const std::string payload = QByteArray("payload").toBase64().toStdString();
    nlohmann::ordered_json doc;
    doc["city_name"] = "City";
    doc["session_id"] = "other";
    nlohmann::ordered_json& resources = doc["resources"];
    for (const std::string& key :
         {std::string("../escape.bin"), std::string("content/../../escape.bin"), (outside.path() + "/abs.bin").toStdString(),
          std::string("linked/through.bin"), std::string("content\\..\\..\\escape.bin"), std::string("good/inside.bin")})
        resources[key] = payload;
    const QString path = targetDir.path() + "/keys.cb.json";
    ASSERT_TRUE(clipStylesWrite(path, QByteArray::fromStdString(doc.dump())));

    kvon::JsonClipboardPasteHandler handler(target.get(), true, kvon::Vec2d(0, 0), kvon::BBox2d(), L"");
    EXPECT_TRUE(handler.read(path));
    EXPECT_EQ(clipStylesRead(targetFolder() + "good/inside.bin"), QByteArray("payload"));
    EXPECT_FALSE(QFile::exists(escape));
    EXPECT_TRUE(QDir(outside.path()).isEmpty());

    // A resource without its key is a broken document: nothing is written.
    ASSERT_TRUE(QFile::remove(targetFolder() + "good/inside.bin"));
    QByteArray text = QByteArray::fromStdString(doc.dump());
    text.replace("\"resources\":{", "\"resources\":{\"\":\"AAAA\",");
    ASSERT_TRUE(clipStylesWrite(path, text));
    kvon::JsonClipboardPasteHandler broken(target.get(), true, kvon::Vec2d(0, 0), kvon::BBox2d(), L"");
    EXPECT_FALSE(broken.read(path));
    EXPECT_FALSE(QFile::exists(targetFolder() + "good/inside.bin"));
}
