#pragma once

// A sample model with surface layers: feature classes of the four groups,
// imported data-source records and features drawn without a data source,
// written through the real model store before the model is opened.
//
// Layout (priorities as stored; rows of a group are listed top first):
//   Roads & Railways:            Sketched Road (the sample's two roads);
//                                "Rail import" (Railway, 2), "Road import" (Road, 1)
//   Watersheds & Streams:        "Creeks" (Stream, 1)
//   Ground Imagery & Coverages:  Sketched Coverage, Sketched Land Area;
//                                "Aerial A" (3), "Aerial B" (2), "Aerial C" (1), all Coverage
//   Terrain Surfaces:            "Ground" (Terrain, 1)
// Not listed: "Houses" (Building: not a surface layer), "Pending" (not imported).

#include "../StudioDocumentFixture.h"

#include <Framework/KvonModel.h>
#include <Framework/KvonModelSession.h>
#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Studio/Visibility/GSVModel.h>

#include <gtest/gtest.h>

#include <QStandardItem>
#include <QStringList>

#include <map>
#include <memory>
#include <string>

namespace surfacelayertest {

using kvon::BBox2d;
using kvon::Vec2d;

inline BBox2d box(double x0, double y0, double x1, double y1)
{
    return BBox2d(Vec2d(x0, y0), Vec2d(x1, y1));
}

// Writes the surface layer content into an open model.
class SurfaceLayerContent {
public:
    explicit SurfaceLayerContent(kvon::KvonModel& model) : m_model(model) {}

    kvon::ClassID addClass(const std::wstring& name, kvon::ClassType type)
    {
        const kvon::ClassID id = db()->AddClass(
            name, type,
            {{L"Name", fdo::DataType_String}, {kvon::CityObject::_DataSourceID(), fdo::DataType_String}});
        EXPECT_GE(id, 0);
        return id;
    }

    // A feature of the class; `source` empty: drawn without a data source.
    void addFeature(const std::wstring& className, const BBox2d& extent, const std::wstring& source = {})
    {
        kvon::CityObject table(db(), className);
        ASSERT_TRUE(table.isValid());
        if (!source.empty())
            table.set(kvon::CityObject::_DataSourceID(), source);
        table.setExtent(extent);
        ASSERT_GE(table.insert(), 0);
    }

    // An imported data source with one feature of `extent`; returns its id.
    int64_t addSource(const std::wstring& name, const std::wstring& className, int64_t priority,
                      const BBox2d& extent, bool imported = true, bool visible = true)
    {
        kvon::api::DataImportConfig record(&m_model);
        record.name = name;
        record.connectionString = L"C:/data/" + name + L".tif";
        record.targetClassName = className;
        record.renderPriority = priority;
        record.visible = visible;
        record.setHasBeenImported(imported);
        EXPECT_TRUE(record.save(false));
        addFeature(className, extent, record.guid());
        ids[name] = record.id();
        return record.id();
    }

    void writeStandardLayout()
    {
        addClass(L"Coverage", kvon::ClassType_Coverage);
        addClass(L"LandArea", kvon::ClassType_LandArea);
        addClass(L"Water", kvon::ClassType_Water); // no sketched features: no row
        addClass(L"Terrain", kvon::ClassType_TerrainSurface);
        addClass(L"Railway", kvon::ClassType_Railway);
        addClass(L"Stream", kvon::ClassType_Stream);
        ASSERT_TRUE(db()->SetDisplayName(L"LandArea", L"", L"Land Area"));

        // Aerial A and B overlap on (50..100, 0..100); C lies apart.
        addSource(L"Aerial C", L"Coverage", 1, box(500, 500, 600, 600));
        addSource(L"Aerial B", L"Coverage", 2, box(50, 0, 150, 100));
        addSource(L"Aerial A", L"Coverage", 3, box(0, 0, 100, 100));
        addSource(L"Ground", L"Terrain", 1, box(0, 0, 1000, 1000));
        addSource(L"Creeks", L"Stream", 1, box(10, 10, 20, 20));
        addSource(L"Road import", L"Road", 1, box(0, 0, 30, 30));
        addSource(L"Rail import", L"Railway", 2, box(20, 20, 60, 60));
        addSource(L"Houses", L"Building", 1, box(0, 0, 5, 5));
        addSource(L"Pending", L"Coverage", 4, box(0, 0, 5, 5), false);
        addFeature(L"Coverage", box(200, 200, 210, 220));
        addFeature(L"LandArea", box(300, 300, 330, 310));
    }

    kvon::Database* db() const { return m_model.Db(); }

    std::map<std::wstring, int64_t> ids;

private:
    kvon::KvonModel& m_model;
};

// The texts of a group's rows, top first.
inline QStringList rowTexts(const QStandardItemModel& model, const QModelIndex& group)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(group); ++r)
        texts << model.index(r, 0, group).data().toString();
    return texts;
}

inline QStringList groupTexts(const QStandardItemModel& model)
{
    return rowTexts(model, QModelIndex());
}

// The studio application with a sample model that holds the standard layout.
class SurfaceLayerFixture : public studiodoctest::StudioDocumentFixture {
protected:
    // A model opened on its own (no document).
    std::shared_ptr<kvon::KvonModel> openLayeredModel(bool standardLayout = true)
    {
        std::shared_ptr<kvon::KvonModel> model = openModel();
        content = std::make_unique<SurfaceLayerContent>(*model);
        if (standardLayout)
            content->writeStandardLayout();
        EXPECT_TRUE(model->FlushUndoStack());
        return model;
    }

    // The standard layout written, then the model opened as the active
    // document of the shown main window.
    StudioDoc* openLayeredDocument()
    {
        window->show();
        auto dir = std::make_unique<oriv::test::SampleModelDir>(QStringLiteral("Layers"));
        EXPECT_TRUE(dir->created) << dir->error.toStdString();
        {
            kvon::DatabaseUpgradeJournal setupJournal;
            kvon::KvonModel model;
            EXPECT_TRUE(model.open(dir->dbPath, L"", L"", setupJournal, L""));
            SurfaceLayerContent setup(model);
            setup.writeStandardLayout();
            ids = setup.ids;
            EXPECT_TRUE(model.FlushUndoStack());
        }
        StudioDoc* doc = app->OpenDocument(QString::fromStdWString(dir->dbPath), false, false, false, nullptr);
        modelDirs.push_back(std::move(dir));
        EXPECT_NE(doc, nullptr);
        return doc;
    }

    void closeDocument()
    {
        app->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The name and undo type of the model's last undo step.
    static std::pair<QString, int> lastUndoStep(const kvon::Database* db)
    {
        const fdo::DbHandle connection = db->GetPooledConnection();
        fdo::Statement st = connection->Prepare("SELECT text, undo_type FROM kvon_undo ORDER BY step DESC LIMIT 1");
        if (!st.step())
            return {QString(), -1};
        return {QString::fromStdWString(st.text(0)), static_cast<int>(st.int64(1))};
    }

    std::unique_ptr<SurfaceLayerContent> content;
    std::map<std::wstring, int64_t> ids;
};

} // namespace surfacelayertest
