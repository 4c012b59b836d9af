#pragma once

// A sample model opened in the test window with a data source explorer on
// it, and stored data sources of streets mapped onto its roads.

#include "../StudioDocumentFixture.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Studio/DataSources/DataSourceExplorer.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace datasourcetest {

using kvon::DataSourceExplorer;
using kvon::api::DataImportConfig;
using kvon::api::FdoDataImportConfig;

// Runs `act` once on a dialog of that class when it shows modally.
template <class Dialog>
struct ModalAnswer {
    explicit ModalAnswer(std::function<void(Dialog&)> what)
        : act(std::move(what))
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                ++shown;
                timer.stop();
                act(*dialog);
            }
        });
        timer.start();
    }
    std::function<void(Dialog&)> act;
    int shown = 0;
    QTimer timer;
};

class DataSourceExplorerFixture : public studiodoctest::StudioDocumentFixture {
protected:
    void SetUp() override
    {
        StudioDocumentFixture::SetUp();
        ASSERT_TRUE(files.isValid());
        window->show();
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        ASSERT_NE(app->OpenDocument(QString::fromStdWString(sample.dbPath), false, false, false, nullptr), nullptr);
        model = app->GetActiveModel();
        ASSERT_NE(model, nullptr);
        explorer = new DataSourceExplorer(window);
    }

    void TearDown() override
    {
        delete explorer.data();
        if (app && app->ActiveDocument())
            app->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StudioDocumentFixture::TearDown();
    }

    // A stored data source of streets (a feature database table without
    // geometry) mapped onto the model's roads.
    std::shared_ptr<FdoDataImportConfig> streets(const QString& name, int count)
    {
        const std::wstring path = files.filePath(name + QStringLiteral(".sqlite")).toStdWString();
        if (count > 0) {
            std::wstring error;
            auto db = fdo::Database::Open(path, fdo::Database::Open_Create, &error);
            EXPECT_TRUE(db);
            EXPECT_TRUE(db->Exec("CREATE TABLE Streets(id INTEGER PRIMARY KEY, NAME TEXT, LANES INTEGER)"));
            for (int i = 0; i < count; ++i)
                EXPECT_TRUE(db->Exec("INSERT INTO Streets(NAME, LANES) VALUES(?, ?)",
                                     {fdo::Value(QStringLiteral("%1 %2").arg(name).arg(i).toStdWString()),
                                      fdo::Value(static_cast<long long>(i + 1))}));
        }
        auto config = std::make_shared<FdoDataImportConfig>(model);
        config->name = name.toStdWString();
        config->connectionString = FdoDataImportConfig::MakeConnectionString(path, L"Streets");
        config->targetClassName = L"Road";
        config->attributeMappings[L"Name"] = {L"NAME", kvon::UOM_None};
        config->attributeMappings[L"Lanes"] = {L"LANES", kvon::UOM_None};
        EXPECT_TRUE(config->save(false));
        return config;
    }

    // A Shapefile `baseName`.shp in `srs` written by ogr2ogr from GeoJSON.
    QString writeShapefile(const QString& baseName, const char* geoJson, const QString& srs)
    {
        const QString json = files.filePath(baseName + QStringLiteral(".geojson"));
        QFile file(json);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(geoJson);
        file.close();
        const QString shp = files.filePath(baseName + QStringLiteral(".shp"));
        QProcess ogr;
        ogr.start(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"),
                                              QStringLiteral("-s_srs"), srs, QStringLiteral("-t_srs"), srs, shp, json});
        EXPECT_TRUE(ogr.waitForFinished(60000));
        EXPECT_EQ(ogr.exitCode(), 0) << ogr.readAllStandardError().toStdString();
        return shp;
    }

    int64_t roads(const DataImportConfig& config) const
    {
        kvon::CityObject table(model->Db(), L"Road");
        return table.queryCount(kvon::CityObject::CreateFilterByDataSourceID(config.guid()));
    }

    QString undoText() const
    {
        const char* text = model->UndoMessage();
        return text ? QString::fromUtf8(text) : QString();
    }

    oriv::test::SampleModelDir sample;
    QTemporaryDir files;
    kvon::KvonModel* model = nullptr;
    QPointer<DataSourceExplorer> explorer;
};

} // namespace datasourcetest
