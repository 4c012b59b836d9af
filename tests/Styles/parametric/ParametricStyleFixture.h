#pragma once

// A model's content library on disk ("<tmp>/M.files/unversioned/content/")
// with one bridge girder family of three sizes, its template folder and its
// catalogue, and a model-core service that hands the library to the
// parametric content helpers.

#include <Styles/parametric/CatalogManager.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <common/ModelCoreServicesStub.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace parametric_style_test {

class Services : public oriv::test::ModelCoreServicesStub {
public:
    std::shared_ptr<ContentManagement::ContentLibrary> library;
    std::map<std::wstring, std::shared_ptr<kvon::ParametricPartCatalog::CatalogManager>> managers;

    std::wstring modelDataFolder() const override { return library ? library->libraryRoot() : std::wstring(); }
    std::shared_ptr<ContentManagement::ContentLibrary> contentLibrary() const override { return library; }
    std::shared_ptr<kvon::ParametricPartCatalog::CatalogManager> catalogManager(const std::wstring& key) override
    {
        auto& manager = managers[key];
        if (!manager)
            manager = std::make_shared<kvon::ParametricPartCatalog::CatalogManager>(
                library, library->libraryRoot(), std::wstring(), std::wstring(), key);
        return manager;
    }
};

inline void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline kvon::Dom readJson(const QString& path)
{
    return kvon::Dom::FromJson(read(path).toStdString());
}

// A girder family item: id, local name, template folder uri (none when empty).
inline QByteArray girderItem(const char* id, const char* name, const char* templ)
{
    const std::string references = *templ ? std::string(R"([{"Uri":")") + templ + R"("}])" : "[]";
    return QByteArray::fromStdString(std::string(R"({"GlobalName":"GIRDER","LocalName":")") + name
                                     + R"(","Uri":"/Parts/BridgeStructure/Girder/)" + id + R"(.PraxItem",
        "ContentDomain":"BridgeStructure","References":)" + references + R"(,
        "EmbeddedData":{"PartContentDomain":"BridgeStructure","PartFamilyClassName":"Girder","PartCategory":"Bridge",
          "PartFamilyId":")" + id + R"(","PartFamilyLocalName":")" + name + R"(",
          "PartRecords":[
            {"PartSizeId":")" + std::string(id) + R"(S1",
             "GeometryParamValues":{"Length":10},"Ports":[{"PortId":")" + std::string(id) + R"(S1"},{"PortId":")" + std::string(id) + R"(S1"}]},
            {"PartSizeId":")" + std::string(id) + R"(S2",
             "GeometryParamValues":{"Length":20},"Ports":[{"PortId":")" + std::string(id) + R"(S2"}]},
            {"PartSizeId":")" + std::string(id) + R"(S3",
             "GeometryParamValues":{"Length":30},"Ports":[{"PortId":")" + std::string(id) + R"(S3"}]}]}})");
}

class ModelLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + "/M.files/unversioned/content/";
        QDir().mkpath(root + "Styles");
        addFamily("G1", "Deck Girder", "/Parts/Templates/Gi/rder/", "Girders");
        write(root + "Parts/Templates/Gi/rder/geom.halvor", "{}");
        write(root + "Parts/Templates/Gi/rder/200.jpg", "jpg");
        services = std::make_shared<Services>();
        services->library = std::make_shared<ContentManagement::ContentLibrary>(root.toStdWString(), L"Styles/", nullptr);
        kvon::DynamicServiceManager::instance().registerService(services, typeid(kvon::ModelCore::IModelCoreServices));
    }
    void TearDown() override
    {
        kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::ModelCore::IModelCoreServices));
    }

    // Writes the item and lists it in the catalogue (made when missing).
    void addFamily(const char* id, const char* name, const char* templ, const QString& catalog)
    {
        write(root + "Parts/BridgeStructure/Girder/" + id + ".PraxItem", girderItem(id, name, templ));
        const QString path = root + "Parts/BridgeStructure/" + catalog + ".PraxCat";
        kvon::Dom cat = QFile::exists(path) ? readJson(path) : kvon::Dom::FromJson(std::string(
            R"({"GlobalName":"X","ContentDomain":"BridgeStructure","Items":[]})"));
        kvon::Dom entry;
        entry["LocalName"] = name;
        entry["Uri"] = std::string("/Parts/BridgeStructure/Girder/") + id + ".PraxItem";
        cat["Items"].append(entry);
        write(path, QByteArray::fromStdString(cat.ToJson()));
    }

    QTemporaryDir dir;
    QString root;
    std::shared_ptr<Services> services;
};

} // namespace parametric_style_test
