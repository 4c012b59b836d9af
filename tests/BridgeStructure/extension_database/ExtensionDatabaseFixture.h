#pragma once

// A real model (made as a new model is) with a bridge and a tunnel class,
// and the model-core service pointing the bridge library at it.

#include <BridgeStructure/BridgeLibrary.h>
#include <BridgeStructure/extension_database/ExtensionDatabaseManager.h>

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/StructureDefinition.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <common/ModelCoreServicesStub.h>
#include <Oriv_ModelCore/IStructureVolumes.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace bridge_extension_test {

class Services : public oriv::test::ModelCoreServicesStub {
public:
    Services() { proposal = L"Master"; }
    std::wstring askedDomain; // of the last catalogue asked for

    std::shared_ptr<kvon::ParametricPartCatalog::CatalogManager> catalogManager(const std::wstring& domain) override
    {
        askedDomain = domain;
        return nullptr;
    }
};

class ExtensionDatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<kvon::Database> model;
    std::shared_ptr<Services> services;

    void SetUp() override
    {
        kvon::registerBridgeLibrary();
        ASSERT_TRUE(dir.isValid());
        QString error;
        model = kvon::Database::Create((dir.path() + "/Model.sqlite").toStdWString(), L"EPSG:32633", &error);
        ASSERT_TRUE(model) << error.toStdString();
        const std::vector<fdo::ColumnDef> columns{
            fdo::ColumnDef(kvon::StructureDefinition::_RecordGuid(), fdo::DataType_String)};
        ASSERT_GE(model->AddClass(L"Bridges", kvon::ClassType_Bridge, columns), 0);
        ASSERT_GE(model->AddClass(L"Tunnels", kvon::ClassType_Tunnel, columns), 0);
        services = std::make_shared<Services>();
        services->cacheFolder = model->UnverPath() + L"ResourceCache/";
        kvon::DynamicServiceManager::instance().registerService(services,
                                                                typeid(kvon::ModelCore::IModelCoreServices));
    }

    void TearDown() override
    {
        kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::ModelCore::IModelCoreServices));
    }

    QString bridgeFolder() const { return QString::fromStdWString(model->UnverPath()) + "Bridge"; }
    QString dbPath() const { return bridgeFolder() + "/ExtendedDb.sqlite"; }

    // A structure row of the model, with its record GUID; its GUID.
    std::wstring addStructure(kvon::ClassType type, const std::wstring& recordGuid)
    {
        kvon::DatabaseTable row(model.get(), type == kvon::ClassType_Bridge ? L"Bridges" : L"Tunnels");
        if (!recordGuid.empty())
            row.set(kvon::StructureDefinition::_RecordGuid(), recordGuid);
        EXPECT_GE(row.insert(), 0);
        return row.getGuid();
    }

    // A plain connection to a file, for looking into it.
    static std::unique_ptr<fdo::Database> look(const QString& path)
    {
        return fdo::Database::Open(path.toStdWString(), fdo::Database::Open_ReadOnly, nullptr);
    }

    static int64_t count(const QString& path, const std::string& table)
    {
        auto db = look(path);
        fdo::Statement st = db ? db->Prepare("SELECT count(*) FROM " + table) : fdo::Statement();
        return st.isValid() && st.step() ? st.int64(0) : -1;
    }

    static QByteArray bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace bridge_extension_test
