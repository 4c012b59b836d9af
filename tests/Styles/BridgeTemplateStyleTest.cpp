// The bridge template style: its body, the archive that carries its parts,
// and what it answers without the parametric catalogue service.

#include "StyleZipTestUtil.h"
#include "parametric/ParametricStyleFixture.h"

#include <common/MappedLibrary.h>

#include <Styles/BridgeTemplateStyle.h>
#include <Styles/StyleArchive.h>
#include <Styles/StyleManager.h>
#include <Styles/parametric/ParametricContentStyle.h>

#include <Oriv_ContentManager/ContentLibrary.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using namespace kvon;
using kvon::BridgeComponentModel::BridgeTemplateExportHandler;
using kvon::BridgeComponentModel::BridgeTemplateStyle;
using kvon::BridgeComponentModel::TemplateImportReport;

namespace {

// Creates the parent folders as needed, so tests can write deep library paths directly. The file
// is closed on return, and its bytes can be read back at once. A failed open ends only this
// helper, not the calling test.
void bridgeTestWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that can't be opened reads as empty, so comparing with non-empty bytes also proves that
// the file exists.
QByteArray bridgeTestRead(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(BridgeTemplateStyle, BodyReadsAndWritesAsStored)
{
    // A style that never read a body writes the defaults, category "template" and revision 1, and
    // leaves out the bridge it doesn't have.
    BridgeTemplateStyle fresh;
    Dom written;
    fresh.to(written);
    EXPECT_EQ(written["category"].asString(), "template");
    EXPECT_EQ(written["revision"].asInt(), 1);
    EXPECT_FALSE(written.has("bridge"));

    BridgeTemplateStyle style;
    const Dom body = Dom::FromJson(std::string(
        R"({"styleType":"BridgeTemplate","name":"Span","revision":7,"bridge":[1],"parts":[{"partSizeId":"G1"}]})"));
    // The body is accepted although some of its values are not taken over: the stored revision 7
    // is ignored in favour of 1, and a bridge that is an array instead of an object ends up null.
    ASSERT_TRUE(style.from(body));
    EXPECT_EQ(style.name(), "Span");
    // An absent category becomes empty; the default of a fresh style does not survive the reading.
    EXPECT_EQ(style.category(), "");
    EXPECT_EQ(style.revision(), 1);
    EXPECT_TRUE(style.bridgeDefinition().isNull());
    ASSERT_TRUE(style.partDefinitions().isArray());
    Dom out;
    style.to(out);
    // What is empty is left out when writing, so the category doesn't come back as an empty
    // string.
    EXPECT_FALSE(out.has("category"));
    EXPECT_FALSE(out.has("bridge"));
    EXPECT_EQ(out["revision"].asInt(), 1);
    // The parts pass through unchanged.
    EXPECT_EQ(out["parts"], body["parts"]);
    // A body of another style type is refused.
    EXPECT_FALSE(style.from(Dom::FromJson(std::string(R"({"styleType":"Bridge"})"))));
}

TEST(BridgeTemplateStyle, WithoutTheCatalogueServiceNothingResolvesAndExportAndImportAnswerFalse)
{
    BridgeTemplateStyle style;
    style.setPartDefinitions(Dom::FromJson(std::string(R"([{"partSizeId":"G1"}])")));
    int reports = 0;
    // The comma expression counts the call and then returns true. The count stays zero because
    // without the service the answer is false before any single part is reported.
    EXPECT_FALSE(style.readyToUse(nullptr, nullptr, [&](const wchar_t*) { return ++reports, true; }));
    EXPECT_EQ(reports, 0);

    std::shared_ptr<IStyleExportHandler> exporter;
    // Asking for the handler succeeds even without the service; the failure only shows when the
    // handler runs.
    EXPECT_TRUE(style.exportReferences(exporter));
    ASSERT_TRUE(exporter);
    EXPECT_EQ(static_cast<BridgeTemplateExportHandler*>(exporter.get())->contentDomain(), "BridgeStructure");
    QTemporaryDir dir;
    // The handler is given the name of the style's JSON file and writes its archive beside it
    // under the same base name, so out.json would go with out.zip.
    EXPECT_FALSE(exporter->run(dir.filePath("out.json").toStdWString()));
    EXPECT_FALSE(QFile::exists(dir.filePath("out.zip")));

    auto importer = std::make_shared<IStyleImportHandler>();
    importer->setImportFileName(dir.filePath("out.zip").toStdWString());
    EXPECT_FALSE(style.importReferences(importer));
    // The handler is marked done even though the import failed. A second call therefore answers
    // true without trying again.
    EXPECT_TRUE(importer->done());
    EXPECT_TRUE(style.importReferences(importer)); // done: nothing more to do
    std::shared_ptr<IStyleImportHandler> none;
    // No handler at all means there is nothing to import, which counts as success.
    EXPECT_TRUE(style.importReferences(none));
}

TEST(BridgeTemplateArchive, EntryNamesThatLeaveTheFolderAreUnsafe)
{
    // Covers steps to the parent folder at the start and in the middle, an absolute path, a "."
    // segment, a drive letter, a backslash, an empty segment and an empty name.
    for (const char* name : {"../x", "/etc/x", "Parts/../../x", "Parts/./x", "C:/x", "Parts\\x", "Parts//x", ""})
        EXPECT_FALSE(StyleArchive::IsSafeEntryName(name)) << name;
    // Two dots within a longer name are fine, as only a whole ".." segment leads upwards. A
    // trailing slash is fine too: it names a folder.
    for (const char* name : {"Parts/BridgeStructure/Girder/G1.PraxItem", "Styles/a..b.png", "Parts/"})
        EXPECT_TRUE(StyleArchive::IsSafeEntryName(name)) << name;
}

TEST(BridgeTemplateArchive, ImportTakesOnlyPartsAndStylesAndSaysWhatItRefused)
{
    QTemporaryDir dir;
    const QString library = dir.filePath("lib");
    const QString outside = dir.filePath("outside");
    // The folder exists beforehand because "Parts/../../outside/y", followed from the library,
    // leads right into it. Without the folder a write there could fail on its own and hide the
    // escape.
    QDir().mkpath(outside);
    // The library already has two of the archive's files: Mine with different content and Same
    // with equal content.
    bridgeTestWrite(library + "/Parts/BridgeStructure/Girder/Mine.PraxItem", "mine");
    bridgeTestWrite(library + "/Parts/BridgeStructure/Girder/Same.PraxItem", "same");
    const QString zip = dir.filePath("import.zip");
    styletest::writeZip(zip, {{"../x", "escape"},
                        {"/etc/x", "absolute"},
                        {"Parts/../../outside/y", "escape"},
                        {"Other/z", "not content"},
                        {"Parts/BridgeStructure/Girder/G1.PraxItem", "g1"},
                        {"Parts/BridgeStructure/Girder/Mine.PraxItem", "theirs"},
                        {"Parts/BridgeStructure/Girder/Same.PraxItem", "same"},
                        {"Styles/Parametric Models/G1.PraxItem", "style"}});
    ContentManagement::ContentLibrary content(library.toStdWString(), L"/Styles/", nullptr);
    TemplateImportReport report;
    // False because entries were refused, yet the import does not stop at them: the acceptable
    // entries are still written, as the checks below show.
    EXPECT_FALSE(BridgeTemplateStyle::importArchive(zip.toStdWString(), content, report));

    // Compared as sets, since the order of the refusals doesn't matter.
    EXPECT_EQ(std::set<std::wstring>(report.refused.begin(), report.refused.end()),
              (std::set<std::wstring>{L"../x", L"/etc/x", L"Parts/../../outside/y", L"Other/z"}));
    // A file that exists with other content is kept and reported. Same is not listed, as nothing
    // would have changed.
    EXPECT_EQ(report.kept, std::vector<std::wstring>{L"Parts/BridgeStructure/Girder/Mine.PraxItem"});
    EXPECT_EQ(bridgeTestRead(library + "/Parts/BridgeStructure/Girder/Mine.PraxItem"), QByteArray("mine"));
    EXPECT_EQ(bridgeTestRead(library + "/Parts/BridgeStructure/Girder/G1.PraxItem"), QByteArray("g1"));
    EXPECT_EQ(bridgeTestRead(library + "/Styles/Parametric Models/G1.PraxItem"), QByteArray("style"));
    // Where "../x" would have landed if it had been followed from the library folder.
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
    EXPECT_FALSE(QFile::exists(outside + "/y"));
    EXPECT_FALSE(QFile::exists(library + "/Other/z"));
    EXPECT_FALSE(QFile::exists("/etc/x"));
    // Read through the archive library loaded with the first archive.
    EXPECT_TRUE(oriv::test::isLibraryMapped("libOriv_StyleZip.so"));
}

TEST(BridgeTemplateArchive, ExportCatalogueIsMergedIntoTheTemplateCatalogue)
{
    QTemporaryDir dir;
    const QString library = dir.filePath("lib");
    // This catalogue has one item and no Uri of its own; the merge below has to keep the first and
    // supply the second.
    bridgeTestWrite(library + "/Parts/BridgeStructure/TemplateGirders.PraxCat",
                    R"({"GlobalName":"TEMPLATEGIRDERS","ContentDomain":"BridgeStructure","Items":[)"
                    R"({"LocalName":"Old","Uri":"/Parts/BridgeStructure/Girder/G0.PraxItem"}]})");
    const QString zip = dir.filePath("import.zip");
    styletest::writeZip(zip, {{"Parts/BridgeStructure/GirderExpCatalog.PraxCat",
                         R"({"Items":[{"LocalName":"New","Uri":"/Parts/BridgeStructure/Girder/G1.PraxItem"}]})"},
                        {"Parts/BridgeStructure/Girder/G1.PraxItem", "g1"}});
    ContentManagement::ContentLibrary content(library.toStdWString(), L"/Styles/", nullptr);
    TemplateImportReport report;
    EXPECT_TRUE(BridgeTemplateStyle::importArchive(zip.toStdWString(), content, report));
    EXPECT_TRUE(report.refused.empty());
    // The export catalogue only carries the items across; after the merge it is not left in the
    // library.
    EXPECT_FALSE(QFile::exists(library + "/Parts/BridgeStructure/GirderExpCatalog.PraxCat"));
    const Dom merged = Dom::FromJson(bridgeTestRead(library + "/Parts/BridgeStructure/TemplateGirders.PraxCat").toStdString());
    // The existing item stays in front and the new one is appended, so "New" is at index 1.
    ASSERT_EQ(merged["Items"].size(), 2u);
    EXPECT_EQ(merged["Items"][1]["LocalName"].asString(), "New");
    // The Uri was in neither catalogue; it is the path of the template catalogue within the
    // library.
    EXPECT_EQ(merged["Uri"].asString(), "/Parts/BridgeStructure/TemplateGirders.PraxCat");
}

TEST(BridgeTemplateArchive, ExportPacksOnlyTheModelsOwnPartsAndReportsAPartialExport)
{
    QTemporaryDir dir;
    // The model's own content folder; the shared folder beside it plays the library that several
    // models draw from.
    const QString library = dir.filePath("M.files/unversioned/content");
    const QString shared = dir.filePath("shared");
    bridgeTestWrite(library + "/Parts/BridgeStructure/Girder/G1.PraxItem", "item");
    bridgeTestWrite(library + "/Parts/BridgeStructure/Girder/G1.png", "preview");
    // The style names part family G1. That link is what brings it into the archive, since no
    // addPart() call below mentions it.
    bridgeTestWrite(library + "/Styles/Parametric Models/Girders/G1.PraxItem",
                    R"({"EmbeddedData":{"styleType":"Parametric Models","partFamilyId":"G1"}})");
    bridgeTestWrite(shared + "/Parts/BridgeStructure/Girder/S.PraxItem", "shared item");
    bridgeTestWrite(shared + "/Parts/BridgeStructure/Girder/S.png", "shared preview");
    auto sharedLibrary = std::make_shared<ContentManagement::ContentLibrary>(shared.toStdWString(), L"/Styles/", nullptr);
    // The third argument places the shared library behind the model's own, so the S files can be
    // found although the model does not hold them.
    ContentManagement::ContentLibrary content(library.toStdWString(), L"/Styles/", sharedLibrary);
    const QString out = dir.filePath("out");
    QDir().mkpath(out);

    BridgeTemplateExportHandler complete(nullptr);
    complete.setContentDomain("BridgeStructure");
    complete.addPart("Girder", {L"/Parts/BridgeStructure/Girder/G1.PraxItem", L"/Parts/BridgeStructure/Girder/G1.png"},
                     "Girder One");
    complete.addPart("Girder", {L"/Parts/BridgeStructure/Girder/S.PraxItem", L"/Parts/BridgeStructure/Girder/S.png"},
                     "Shared");
    ASSERT_TRUE(complete.exportTo((out + "/MyBridge.json").toStdWString(), content));
    // The S files are absent, yet the export counts as complete: shared content is left out on
    // purpose and not reported as lost. The catalogue in the list is no file of the library; the
    // export writes it itself.
    EXPECT_EQ(styletest::zipEntries(out + "/MyBridge.zip"),
              (std::set<std::string>{"Parts/BridgeStructure/Girder/G1.PraxItem", "Parts/BridgeStructure/Girder/G1.png",
                                     "Parts/BridgeStructure/GirderExpCatalog.PraxCat",
                                     "Styles/Parametric Models/Girders/G1.PraxItem"}));

    BridgeTemplateExportHandler partial(nullptr);
    partial.setContentDomain("BridgeStructure");
    partial.addPart("Girder", {L"/Parts/BridgeStructure/Girder/G1.PraxItem", L"/Parts/BridgeStructure/Girder/Gone.png"},
                    "Girder One");
    // A file that can't be found makes the answer false, but the rest is still packed. The caller
    // can tell a partial archive from none by missingFiles() and by the file on disk.
    EXPECT_FALSE(partial.exportTo((out + "/Partial.json").toStdWString(), content));
    EXPECT_EQ(partial.missingFiles(), std::vector<std::wstring>{L"/Parts/BridgeStructure/Girder/Gone.png"});
    EXPECT_TRUE(QFile::exists(out + "/Partial.zip"));

    // With no parts added there is nothing to pack, so the answer is false and no archive is
    // written.
    BridgeTemplateExportHandler empty(nullptr);
    EXPECT_FALSE(empty.exportTo((out + "/Nothing.json").toStdWString(), content));
    EXPECT_FALSE(QFile::exists(out + "/Nothing.zip"));
}

// A template whose parts resolve through the model's girder catalogue.
class BridgeTemplateInModel : public parametric_style_test::ModelLibrary {
protected:
    // Builds a template from a JSON array of parts. The name is the same throughout, as the tests
    // differ only in the parts.
    static BridgeTemplateStyle templateWith(const char* parts)
    {
        BridgeTemplateStyle style;
        style.setName("Span");
        style.setPartDefinitions(Dom::FromJson(std::string(parts)));
        return style;
    }
};

TEST_F(BridgeTemplateInModel, PartSizesResolveThroughTheCatalogues)
{
    std::vector<std::wstring> reports;
    const auto report = [&reports](const wchar_t* text) {
        reports.emplace_back(text);
        return true;
    };
    // Four entries lead to one report: G1S1 resolves, NOPE is reported once although it occurs
    // twice, and the entry without a partSizeId is not reported.
    const BridgeTemplateStyle broken =
        templateWith(R"([{"partSizeId":"G1S1"},{"partSizeId":"NOPE"},{"partSizeId":"NOPE"},{"other":1}])");
    EXPECT_FALSE(broken.readyToUse(nullptr, nullptr, report));
    EXPECT_EQ(reports, std::vector<std::wstring>{L"No part family exists for part size: NOPE"});

    const BridgeTemplateStyle ready = templateWith(R"([{"partSizeId":"G1S1"},{"partSizeId":"G1S3"}])");
    EXPECT_TRUE(ready.readyToUse(nullptr, nullptr, report));
    // G1S1 and G1S3 are two sizes of the one family G1, so the same item is expected twice. The
    // list is distinct by size, not by item.
    std::vector<std::wstring> parts;
    ready.referencedParts([&parts](const wchar_t* uri) {
        parts.emplace_back(uri);
        return true;
    });
    // One report per distinct size, each naming its family's item.
    EXPECT_EQ(parts, (std::vector<std::wstring>{L"/Parts/BridgeStructure/Girder/G1.PraxItem",
                                                 L"/Parts/BridgeStructure/Girder/G1.PraxItem"}));
}

TEST_F(BridgeTemplateInModel, ATemplateArchiveRoundTripsIntoAnEmptyLibrary)
{
    StyleManager manager(services->library);
    kvon::ParametricContent::ParametricContentStyle girder;
    // Fills the style from the catalogue entry of family G1, which ties the style to the part so
    // that the export can find it.
    ASSERT_TRUE(girder.resolveReferences("BridgeStructure", "Girder", "G1"));
    ASSERT_TRUE(manager.addStyle(L"Parametric Models/Bridge/Girders/Deck Girder", girder));
    const QString out = dir.path() + "/out";
    QDir().mkpath(out);

    std::shared_ptr<IStyleExportHandler> handler;
    ASSERT_TRUE(templateWith(R"([{"partSizeId":"G1S2"}])").exportReferences(handler));
    // The handler found its parts through the model's catalogue, so it needs nothing more than the
    // file name.
    ASSERT_TRUE(handler->run((out + "/Span.json").toStdWString()));
    // One part size brings its whole family along: the item, the preview and geometry it refers
    // to, a catalogue, and the style stored above, whose subfolders are kept.
    EXPECT_EQ(styletest::zipEntries(out + "/Span.zip", true),
              (std::set<std::string>{"Parts/BridgeStructure/Girder/G1.PraxItem", "Parts/BridgeStructure/GirderExpCatalog.PraxCat",
                                     "Parts/Templates/Gi/rder/200.jpg", "Parts/Templates/Gi/rder/geom.halvor",
                                     "Styles/Parametric Models/Bridge/Girders/Deck Girder.PraxItem"}));

    const QString empty = dir.path() + "/N.files/unversioned/content/";
    QDir().mkpath(empty + "Styles");
    // From here on the services work with an empty library, so whatever resolves below must have
    // come from the archive.
    services->library = std::make_shared<ContentManagement::ContentLibrary>(empty.toStdWString(), L"Styles/", nullptr);
    // Style managers made before the swap are dropped along with the old library.
    services->managers.clear();
    auto importer = std::make_shared<IStyleImportHandler>();
    importer->setImportFileName((out + "/Span.zip").toStdWString());
    std::shared_ptr<IStyleImportHandler> shared = importer;
    const BridgeTemplateStyle imported = templateWith(R"([{"partSizeId":"G1S2"}])");
    // The parts are not in the new library yet; the import has to bring them, and the template
    // itself stays const.
    EXPECT_TRUE(imported.importReferences(shared));
    EXPECT_TRUE(imported.importReferences(shared)) << "done once";

    EXPECT_TRUE(QFile::exists(empty + "Parts/BridgeStructure/Girder/G1.PraxItem"));
    EXPECT_TRUE(QFile::exists(empty + "Parts/Templates/Gi/rder/geom.halvor"));
    EXPECT_TRUE(QFile::exists(empty + "Styles/Parametric Models/Bridge/Girders/Deck Girder.PraxItem"));
    EXPECT_FALSE(QFile::exists(empty + "Parts/BridgeStructure/GirderExpCatalog.PraxCat"));
    // The empty library had no template catalogue, so the import creates it, with its global name
    // and the one item.
    const Dom catalog = parametric_style_test::readJson(empty + "Parts/BridgeStructure/TemplateGirders.PraxCat");
    ASSERT_EQ(catalog["Items"].size(), 1u);
    EXPECT_EQ(catalog["Items"][0]["Uri"].asString(), "/Parts/BridgeStructure/Girder/G1.PraxItem");
    EXPECT_EQ(catalog["GlobalName"].asString(), "TEMPLATEGIRDERS");
    // The size resolves in the new library through the imported catalogue alone. The report
    // callback may be empty.
    EXPECT_TRUE(templateWith(R"([{"partSizeId":"G1S2"}])").readyToUse(nullptr, nullptr, {}));

    // The same archive again: G1 is known now, so the template catalogue
    // gains nothing; a missing girder export catalogue is no failure.
    auto again = std::make_shared<IStyleImportHandler>();
    // A new handler is needed, because the first one is done and would answer true without opening
    // the archive.
    again->setImportFileName((out + "/Span.zip").toStdWString());
    std::shared_ptr<IStyleImportHandler> second = again;
    // The template has no parts this time: what gets imported is decided by the archive, not by
    // the template's part list.
    EXPECT_TRUE(templateWith("[]").importReferences(second));
    // Still one item: an entry the catalogue already has is not appended a second time.
    EXPECT_EQ(parametric_style_test::readJson(empty + "Parts/BridgeStructure/TemplateGirders.PraxCat")["Items"].size(), 1u);
}
