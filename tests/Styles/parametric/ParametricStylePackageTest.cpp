// Exporting parametric styles packs their families into a zip beside the
// export file; importing it fills another model's library; deleting styles
// removes the families no remaining style uses.

#include "ParametricStyleFixture.h"
#include "../StyleZipTestUtil.h"

#include <Styles/BridgeTemplateStyle.h>
#include <Styles/StyleManager.h>
#include <Styles/parametric/ParametricContentStyle.h>

#include <QDirIterator>

#include <set>


using namespace kvon;
using namespace kvon::ParametricContent;
using namespace parametric_style_test;

namespace {

QStringList packageTestFiles(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size());
    files.sort();
    return files;
}

ParametricContentStyle packageTestStyle(const char* id)
{
    ParametricContentStyle style;
    EXPECT_TRUE(style.resolveReferences("BridgeStructure", "Girder", id)) << id;
    return style;
}

} // namespace

class StylePackage : public ModelLibrary {
protected:
    void SetUp() override
    {
        ModelLibrary::SetUp();
        // G2 shares G1's template folder; G3 references nothing.
        addFamily("G2", "Box Girder", "/Parts/Templates/Gi/rder/", "Girders");
        addFamily("G3", "Bare", "", "Girders");
        exportFolder = dir.path() + "/export/";
        QDir().mkpath(exportFolder);
        empty = dir.path() + "/N.files/unversioned/content/";
        QDir().mkpath(empty + "Styles");
    }

    // Exports G1 and G2 and imports the package into the empty model.
    void exportBoth()
    {
        std::shared_ptr<IStyleExportHandler> handler;
        EXPECT_FALSE(packageTestStyle("G3").exportReferences(handler)) << "a family without references";
        EXPECT_TRUE(packageTestStyle("G1").exportReferences(handler));
        EXPECT_TRUE(packageTestStyle("G2").exportReferences(handler));
        ASSERT_TRUE(handler);
        EXPECT_TRUE(handler->run((exportFolder + "girders.json").toStdWString()));
    }

    void useEmptyModel()
    {
        services->library = std::make_shared<ContentManagement::ContentLibrary>(empty.toStdWString(), L"Styles/", nullptr);
        services->managers.clear();
    }

    QString exportFolder;
    QString empty;
};

TEST_F(StylePackage, APackageRoundTripsIntoAnEmptyLibrary)
{
    exportBoth();
    const QString zip = exportFolder + "girders.zip";
    EXPECT_EQ(styletest::zipEntries(zip, true),
              (std::set<std::string>{"Parts/BridgeStructure/ExpCatalog.PraxCat", "Parts/BridgeStructure/Girder/G1.PraxItem",
                                     "Parts/BridgeStructure/Girder/G2.PraxItem", "Parts/Templates/Gi/rder/200.jpg",
                                     "Parts/Templates/Gi/rder/geom.halvor"}));

    useEmptyModel();
    auto handler = std::make_shared<IStyleImportHandler>();
    handler->setImportFileName(zip.toStdWString());
    handler->setCatalogId(L"Parametric Models/Bridge/Imported");
    std::shared_ptr<IStyleImportHandler> shared = handler;
    ParametricContentStyle first, second;
    for (ParametricContentStyle* style : {&first, &second}) {
        style->setContentDomain("BridgeStructure");
        style->setCategory("Girder");
    }
    first.setPartFamilyId("G1");
    second.setPartFamilyId("G2");
    EXPECT_TRUE(first.importReferences(shared));
    // The second style only reads its preview: the package is unpacked once.
    QFile::remove(zip);
    EXPECT_TRUE(second.importReferences(shared));

    EXPECT_EQ(packageTestFiles(empty),
              (QStringList{"Parts/BridgeStructure/Girder/G1.PraxItem", "Parts/BridgeStructure/Girder/G2.PraxItem",
                           "Parts/BridgeStructure/Imported.PraxCat", "Parts/Templates/Gi/rder/200.jpg",
                           "Parts/Templates/Gi/rder/geom.halvor"}));
    const QString preview = empty + "Parts/Templates/Gi/rder/200.jpg";
    EXPECT_EQ(QString::fromStdWString(first.previewSource()), preview);
    EXPECT_EQ(QString::fromStdWString(second.previewSource()), preview);
    EXPECT_TRUE(first.readyToUse(nullptr, nullptr, {}));
    EXPECT_TRUE(second.readyToUse(nullptr, nullptr, {}));
    const Dom catalog = readJson(empty + "Parts/BridgeStructure/Imported.PraxCat");
    std::set<std::string> names;
    for (const Dom& entry : catalog["Items"].array())
        names.insert(entry["LocalName"].asString());
    EXPECT_EQ(names, (std::set<std::string>{"Deck Girder", "Box Girder"}));
}

TEST_F(StylePackage, ABadPackageChangesNothing)
{
    const QString notZip = exportFolder + "broken.zip";
    write(notZip, "PK\x03\x04 not really");
    const QString outside = exportFolder + "outside.zip";
    styletest::writeZip(outside, {{"Parts/BridgeStructure/Girder/G9.PraxItem", "{}"}, {"../escape.txt", "x"}});
    const QString styles = exportFolder + "styles.zip";
    styletest::writeZip(styles, {{"Parts/BridgeStructure/Girder/G9.PraxItem", "{}"}, {"Styles/Street/A.PraxItem", "{}"}});

    useEmptyModel();
    for (const QString& package : {notZip, outside, styles, exportFolder + "missing.zip"}) {
        SCOPED_TRACE(package.toStdString());
        std::shared_ptr<IStyleImportHandler> handler = std::make_shared<IStyleImportHandler>();
        handler->setImportFileName(package.toStdWString());
        handler->setCatalogId(L"Parametric Models/Bridge/Imported");
        ParametricContentStyle style;
        style.setContentDomain("BridgeStructure");
        style.setCategory("Girder");
        style.setPartFamilyId("G9");
        EXPECT_FALSE(style.importReferences(handler));
        EXPECT_TRUE(handler->done());
        EXPECT_EQ(packageTestFiles(empty), QStringList());
        EXPECT_FALSE(QFile::exists(dir.path() + "/escape.txt"));
    }
}

TEST_F(StylePackage, DeletingStylesRemovesOnlyWhatNoRemainingStyleUses)
{
    StyleManager manager(services->library);
    const std::wstring a = L"Parametric Models/Bridge/Girders/A", b = L"Parametric Models/Bridge/Girders/B",
                       c = L"Parametric Models/Bridge/Girders/C";
    ASSERT_TRUE(manager.addStyle(a, packageTestStyle("G1")));
    ASSERT_TRUE(manager.addStyle(b, packageTestStyle("G1")));
    ASSERT_TRUE(manager.addStyle(c, packageTestStyle("G2")));
    const QString g1 = root + "Parts/BridgeStructure/Girder/G1.PraxItem";
    const QString g2 = root + "Parts/BridgeStructure/Girder/G2.PraxItem";
    const QString templ = root + "Parts/Templates/Gi/rder/";
    const QString catalog = root + "Parts/BridgeStructure/Girders.PraxCat";
    const auto listed = [&catalog](const char* id) {
        const Dom items = readJson(catalog)["Items"];
        for (const Dom& entry : items.array())
            if (entry["Uri"].asString() == std::string("/Parts/BridgeStructure/Girder/") + id + ".PraxItem")
                return true;
        return false;
    };

    ASSERT_TRUE(manager.deleteStyle(a));
    EXPECT_TRUE(QFile::exists(g1)) << "B still uses G1";
    EXPECT_TRUE(listed("G1"));

    ASSERT_TRUE(manager.deleteStyle(b));
    EXPECT_FALSE(QFile::exists(g1));
    EXPECT_FALSE(listed("G1"));
    EXPECT_TRUE(QFile::exists(templ + "geom.halvor")) << "G2 of C shares the template folder";
    EXPECT_TRUE(QFile::exists(g2));

    ASSERT_TRUE(manager.deleteStyle(c));
    EXPECT_FALSE(QFile::exists(g2));
    EXPECT_FALSE(QDir(templ).exists());
    EXPECT_TRUE(listed("G3")) << "a family without a style was never a deleted style's";
}

TEST_F(StylePackage, ABridgeTemplateKeepsTheFamiliesOfItsParts)
{
    StyleManager manager(services->library);
    const std::wstring a = L"Parametric Models/Bridge/Girders/A";
    ASSERT_TRUE(manager.addStyle(a, packageTestStyle("G1")));
    kvon::BridgeComponentModel::BridgeTemplateStyle span;
    span.setPartDefinitions(Dom::FromJson(std::string(R"([{"partSizeId":"G1S1"}])")));
    ASSERT_TRUE(manager.addStyle(L"BridgeTemplate/Span", span));

    ASSERT_TRUE(manager.deleteStyle(a));
    EXPECT_TRUE(QFile::exists(root + "Parts/BridgeStructure/Girder/G1.PraxItem"));
    EXPECT_TRUE(QFile::exists(root + "Parts/Templates/Gi/rder/geom.halvor"));
}

TEST_F(StylePackage, DeletingAStyleNeverRemovesTheTemplatesRoot)
{
    addFamily("G4", "Greedy", "/Parts/Templates/", "Girders");
    StyleManager manager(services->library);
    const std::wstring greedy = L"Parametric Models/Bridge/Girders/Greedy";
    ASSERT_TRUE(manager.addStyle(greedy, packageTestStyle("G4")));
    ASSERT_TRUE(manager.deleteStyle(greedy));
    EXPECT_FALSE(QFile::exists(root + "Parts/BridgeStructure/Girder/G4.PraxItem"));
    EXPECT_TRUE(QFile::exists(root + "Parts/Templates/Gi/rder/geom.halvor")) << "other families' templates stay";
}
