// Copy, cut and paste of features through the system clipboard, over real
// sample models: the document, the rows and geometry that arrive, undo,
// and the clipboards that are refused.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Clipboard/ClipboardJsonCodec.h>
#include <Framework/Clipboard/JsonClipboardPasteHandler.h>
#include <Framework/Clipboard/KvonClipboard.h>
#include <Framework/Clipboard/VexoMimeData.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/Placement/ClipboardPlacementTool.h>
#include <UIPlatform/API/service/UILock.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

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

// Accepts every message box that comes up while alive, keeping its text.
class ClipMessageCatcher {
public:
    ClipMessageCatcher()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        m_timer.start(20);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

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

    // A second model: the sample's classes in another coordinate system, or
    // no classes at all.
    void openOtherModel(const wchar_t* code, bool withBuildings)
    {
        const std::wstring path = (otherDir.path() + "/Other.sqlite").toStdWString();
        {
            QString error;
            std::unique_ptr<kvon::Database> db = kvon::Database::Create(path, code, &error);
            ASSERT_TRUE(db) << error.toStdString();
            if (withBuildings) {
                std::vector<fdo::ColumnDef> columns;
                const auto def = model->Db()->GetTableDef(buildingClass);
                for (const fdo::ColumnDef& column : def->Columns())
                    if (column.Name != L"ID" && column.Name != L"Guid" && column.Name != L"Geometry" &&
                        column.Name.rfind(L"Min", 0) != 0 && column.Name.rfind(L"Max", 0) != 0)
                        columns.push_back(column);
                ASSERT_GE(db->AddClass(L"Building", model->Db()->GetClassType(buildingClass), columns, &error), 0)
                    << error.toStdString();
            }
        }
        otherModel = std::make_shared<kvon::KvonModel>();
        ASSERT_TRUE(otherModel->open(path, L"", L"", otherJournal, L""));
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
    clipboard->pasteOnPosition(otherModel.get(), centre, QStringLiteral("EPSG:32633"), regions, inserted);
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

TEST_F(KvonClipboardPasteTest, AModelWithoutTheClassIsWarnedAndGetsNothing)
{
    selectAllBuildings();
    clipboard->onCopySelection();
    ASSERT_NO_FATAL_FAILURE(openOtherModel(L"EPSG:32633", false));
    ASSERT_TRUE(clipboard->containsUsableData());
    ClipMessageCatcher messages;
    Vec2d centre;
    clipboard->getClipboardFeaturesPosition(centre);
    std::map<short, std::vector<BBox2d>> regions;
    std::vector<ClassFeatureID> inserted;
    clipboard->pasteOnPosition(otherModel.get(), centre, QStringLiteral("EPSG:32633"), regions, inserted);
    EXPECT_TRUE(inserted.empty());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Feature class Building doesn't exist on target.")});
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
    ClipMessageCatcher messages;
    clipboard->onPasteInPlace();
    EXPECT_EQ(clipBuildings(model->Db()).size(), 2 * original.size());

    ASSERT_NO_FATAL_FAILURE(openOtherModel(L"EPSG:32633", false));
    clipboard->pasteOnPosition(otherModel.get(), centre, QStringLiteral("EPSG:32633"), regions, inserted);
    EXPECT_TRUE(inserted.empty());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Feature class Building doesn't exist on target.")});
    // Refused once, warned again on the next try.
    clipboard->pasteOnPosition(otherModel.get(), centre, QStringLiteral("EPSG:32633"), regions, inserted);
    EXPECT_EQ(messages.texts.size(), 2);
    EXPECT_FALSE(otherModel->Db()->HasPendingChanges());

    otherModel.reset();
    ASSERT_TRUE(QFile::remove(otherDir.path() + "/Other.sqlite"));
    ASSERT_NO_FATAL_FAILURE(openOtherModel(L"EPSG:32633", true));
    clipboard->pasteOnPosition(otherModel.get(), centre, QStringLiteral("EPSG:32633"), regions, inserted);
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
    ClipMessageCatcher messages;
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

namespace cliptest {

fdo::Row pasteRow(const std::shared_ptr<const fdo::TableDef>& def,
                  const std::vector<std::pair<std::wstring, fdo::Value>>& values)
{
    fdo::Row row(def);
    for (const auto& v : values)
        row.Set(v.first, v.second);
    return row;
}

} // namespace cliptest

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
        using kvon::ClipboardJsonCodec::tableToJson;
        nlohmann::ordered_json doc;
        doc["city_name"] = "Elsewhere";
        doc["session_id"] = "another instance";
        doc["srs_code"] = "EPSG:32633";
        doc["schema"]["Markup"] = tableToJson(*markupDef);
        doc["schema"]["Note"] = tableToJson(*noteDef);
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
