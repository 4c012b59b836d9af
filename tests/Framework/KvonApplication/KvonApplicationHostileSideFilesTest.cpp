// A model folder someone sent: for each kind of side file (the model's
// settings, the explorer's subsets and the style library among them), hostile variants
// (links out of the folder, a device, a FIFO, a linked folder, a huge file,
// damaged and wrongly typed content) open the model through the
// application's own open, read no more than the reader's cap, write nothing
// outside the model folder, and name the file they set aside (a cache entry
// is removed instead: the cache makes it anew). Links of files the program
// writes point at a victim file in the test's folder, never at a device;
// /dev/zero is used only for the kinds an open never writes (bookmarks,
// view options).

#include "Framework/KvonApplication/TestKvonApp.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/DynamicSky/SunAndSky.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Model/Watermark.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerSerializerDeserializer.h>
#include <Framework/Widgets/Theming/ThemingModel.h>
#include <Oriv_Chronell/TimelineModelQt.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Styles/MaterialStyle.h>
#include <Styles/StyleManager.h>

#include <Oriv_Data/SampleModel.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_TileCache/ITileCacheStorage.h>

#include <common/FolderSnapshot.h>
#include <common/HangWatchdog.h>
#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using HostileSideFilesApp = viewtest::DocumentViewTestApp;

// What the program holds while a kind's reader and writer run.
struct HostileUse {
    kvon::KvonApplication* app = nullptr;
    kvon::KvonDocument* doc = nullptr;
    QStandardItemModel tree; // the model explorer's
    std::unique_ptr<kvon::ThemingModel> themes;
};
using HostileStep = void (*)(HostileUse&);

// What becomes of an entry the reader refuses.
enum class HostileRefused {
    SetAside, // renamed ".unreadable", named after the open
    Removed,  // a cache entry: removed (the cache makes it anew), named in the log
    Skipped,  // a sky picture: not used, named in the log, left as it is
};

// What a file of well-formed JSON with wrongly typed values gets.
enum class HostileWrongTypes {
    None,          // the kind has no such variant
    ValuesRefused, // read, each refused value named with its file
    SetAside,      // the whole file refused and set aside
};

struct HostileKind {
    const char* name;
    const char* file;         // relative to the model's files folder
    const char* linkedFolder; // the folder that the linked-folder variant replaces (null: none)
    const char* valid;        // content that reads
    const char* wrongTypes;   // well-formed content with wrongly typed values
    HostileWrongTypes wrongTypesOutcome;
    bool json;                // the damaged-content variants apply
    bool written;             // the program writes this file
    const char* companion;    // a file read together with it, planted readable ("" when none)
    HostileRefused refused;
    HostileStep read;         // runs while the model opens (null: the open itself reads it)
    HostileStep write;        // runs after the open (null: nothing to write)
    bool hugeWithinCap = false; // 100 MB is within the reader's cap: read, not refused
};

kvon::KvonView* hostileView(HostileUse& use)
{
    return use.app->ActiveDocumentView();
}

std::unique_ptr<kvon::ITileCache> hostileTileCache(HostileUse& use)
{
    kvon::ITileCacheStorage* storage = use.doc->Model()->tcStorage();
    return storage ? storage->openTileCache(L"hostile", L"") : nullptr;
}

// The model's style library, as the document made it.
kvon::StyleManager* hostileStyles(HostileUse& use)
{
    const kvon::MarrowUIWrapper* wrapper = use.doc->Model()->GetStyleUIWrapper();
    return wrapper ? wrapper->getStyleManager() : nullptr;
}

// The model explorer as its panel builds it from its files, and its save.
void hostileExplorerRead(HostileUse& use)
{
    kvon::ModelExplorerDeserializer::CreateDefaultTree(&use.tree, use.doc->Model()->Db(), Qt::blue);
    const std::wstring folder = use.doc->GetUnverPath() + L"ModelExplorer/";
    kvon::ModelExplorerDeserializer::CreateFromJsonConfig(
        &use.tree, QString::fromStdWString(folder + L"ModelExplorer.json"),
        QString::fromStdWString(folder + L"ModelExplorer_UserConfig.json"), use.doc->Model());
}

void hostileExplorerWrite(HostileUse& use)
{
    kvon::ModelExplorerSerializer::Write(&use.tree, use.doc->Model());
}

const HostileKind hostileKinds[] = {
    {"bookmark", "unversioned/Bookmarks/b1.json", "unversioned/Bookmarks",
     R"({"BookmarkModel": {"Version": "2.2", "Bookmark": {"Name": "Home", "ID": "b1"}}})",
     R"({"BookmarkModel": {"Version": "2.2", "Bookmark": {"Name": 5, "ID": [1], "Panorama": "no"}}})",
     HostileWrongTypes::ValuesRefused, true, false, "", HostileRefused::SetAside, nullptr, nullptr},
    {"storyboard", "unversioned/Stories/Storyboard_s1.json", "unversioned/Stories", R"({"id": "s1", "name": "Tour"})",
     R"({"name": 5})", HostileWrongTypes::ValuesRefused, true, true, "", HostileRefused::SetAside, nullptr,
     [](HostileUse& use) { use.doc->GetTimeline()->save(); }},
    {"sun and sky", "unversioned/SunAndSky.json", "unversioned",
     R"({"version": "1.0.0", "settings": {"sun_time": 9}})",
     R"({"settings": {"sun_time": 1e308, "sky_cloudiness": -1e308, "sky_cloudspeed": "fast", "sun_date": 3}})",
     HostileWrongTypes::ValuesRefused, true, true, "", HostileRefused::SetAside,
     [](HostileUse& use) {
         if (kvon::KvonView* view = hostileView(use); view && view->sunAndSky())
             view->sunAndSky()->load();
     },
     [](HostileUse& use) {
         if (kvon::KvonView* view = hostileView(use); view && view->sunAndSky())
             view->sunAndSky()->save();
     }},
    {"model explorer", "unversioned/ModelExplorer/ModelExplorer.json", "unversioned/ModelExplorer",
     R"({"Version": "1.1"})", "", HostileWrongTypes::None, true, true,
     "unversioned/ModelExplorer/ModelExplorer_UserConfig.json", HostileRefused::SetAside, hostileExplorerRead,
     hostileExplorerWrite},
    // A subset's file, found by its user file beside it.
    {"model explorer subset", "unversioned/ModelExplorer/Subtype_s1.json", nullptr,
     R"({"guid": "s1", "className": "Building", "parentGuid": ""})", "", HostileWrongTypes::None, true, true,
     "unversioned/ModelExplorer/Subtype_s1_UserConfig.json", HostileRefused::SetAside, hostileExplorerRead,
     hostileExplorerWrite},
    {"draw-tool settings", "unversioned/DrawTools/Parcel.json", "unversioned/DrawTools",
     R"({"Tool": {"GeometryType": "Polygon", "MarkupStyle": {"BaseAssetType": "Parcel"}}})",
     R"({"Tool": {"GeometryType": "Polygon", "Tooltip": 5, "GeometryPointCountLimit": "many",
                  "MarkupStyle": {"BaseAssetType": "Parcel", "ScaleX": "wide", "DrawControlPolyline": 1,
                                  "SmoothParam": 1e308}}})",
     HostileWrongTypes::ValuesRefused, true, true, "", HostileRefused::SetAside,
     [](HostileUse& use) {
         const std::wstring folder = use.doc->GetUnverPath() + L"DrawTools/";
         for (const std::wstring& name : kvon::SideFile::ListFiles(folder, L"*.json")) {
             bool skip = false;
             kvon::DrawToolSettings::LoadFromFile(use.doc->Model(), (folder + name).c_str(), skip);
         }
     },
     nullptr},
    {"watermark", "Resources/Watermarks/w1.json", "Resources/Watermarks", R"({"Name": "w1", "Opacity": 0.5})",
     R"({"Name": 5, "Opacity": "half"})", HostileWrongTypes::SetAside, true, true, "", HostileRefused::SetAside,
     [](HostileUse& use) {
         std::vector<std::unique_ptr<kvon::Watermark>> watermarks;
         kvon::Watermark::GetWatermarks(use.doc->Model()->getModelDataFolder() + L"Resources/Watermarks/",
                                        watermarks);
     },
     nullptr},
    {"theme", "unversioned/Theming/Feature/t1.json", "unversioned/Theming/Feature",
     R"({"Thematics": {"Version": 1, "Theme": {"name": "Roads", "enabled": true}}})",
     R"({"Thematics": {"Version": 1, "Theme": 5}})", HostileWrongTypes::SetAside, true, true, "",
     HostileRefused::SetAside,
     [](HostileUse& use) {
         use.themes = std::make_unique<kvon::ThemingModel>();
         use.themes->setModel(hostileView(use));
     },
     [](HostileUse& use) {
         if (use.themes) {
             use.themes->save();
             use.themes->setModel(nullptr);
         }
     }},
    {"tile cache", "unversioned/ResourceCache/TileCache/~/hostile/0_0_0.tile",
     "unversioned/ResourceCache/TileCache/~/hostile", "tile bytes", "", HostileWrongTypes::None, false, true, "",
     HostileRefused::Removed,
     [](HostileUse& use) {
         if (const std::unique_ptr<kvon::ITileCache> cache = hostileTileCache(use)) {
             QByteArray data;
             for (const kvon::TileCoords& tile : cache->tiles())
                 cache->readTile(tile, data);
             cache->readTile(kvon::TileCoords(0, 0, 0), data);
         }
     },
     [](HostileUse& use) {
         if (const std::unique_ptr<kvon::ITileCache> cache = hostileTileCache(use))
             cache->writeTile(kvon::TileCoords(0, 0, 0), "new tile");
     }},
    {"style", "content/Styles/MaterialGroup/S1.PraxItem", "content/Styles",
     R"({"EmbeddedData": {"styleType": "MaterialGroup", "mappings": {}, "defaultMaterial": "xFF0000FF"}})", "",
     HostileWrongTypes::None, true, true, "", HostileRefused::SetAside,
     [](HostileUse& use) {
         if (kvon::StyleManager* styles = hostileStyles(use)) {
             std::set<std::wstring> ids;
             styles->getStyles(ids, L"", true);
             ids.insert(L"MaterialGroup/S1");
             for (const std::wstring& id : ids)
                 styles->getStyle(id, kvon::StyleType(0), false);
         }
     },
     [](HostileUse& use) {
         if (kvon::StyleManager* styles = hostileStyles(use)) {
             kvon::MaterialGroupStyle group;
             group.defaultMaterial = L"x00FF00FF";
             styles->updateStyle(L"MaterialGroup/S1", group);
         }
     }},
    {"model settings", "ModelSettings.json", nullptr, R"({"Sketch2DMode": true})",
     R"({"Sketch2DMode": "yes", "RightSideDriving": 5, "DefaultRainfallID": [1], "HomeCameraViewPoint": 2})",
     HostileWrongTypes::ValuesRefused, true, true, "", HostileRefused::SetAside, nullptr,
     [](HostileUse& use) { use.doc->Model()->Db()->GetModelSettings()->setSketch2DMode(true); }},
    // Read when the view takes the document; never written.
    {"view options", "unversioned/VisOptions.json", nullptr, R"({"VisOptions": {"Grid": true}})", "",
     HostileWrongTypes::None, true, false, "", HostileRefused::SetAside, nullptr, nullptr},
    {"sky", "content/Skies/sky.dds", "content/Skies", "DDS picture", "", HostileWrongTypes::None, false, true, "",
     HostileRefused::Skipped,
     [](HostileUse& use) {
         if (kvon::KvonView* view = hostileView(use))
             view->SetSky("sky.dds", true, false);
     },
     nullptr, true},
};

enum class HostileVariant {
    LinkOutside,
    LinkDevZero,
    Fifo,
    LinkedFolder,
    Huge,
    Nested,
    Truncated,
    Garbage,
    WrongTypes,
    Overflow,
};

const std::pair<HostileVariant, const char*> hostileVariants[] = {
    {HostileVariant::LinkOutside, "link to a file outside"},
    {HostileVariant::LinkDevZero, "link to /dev/zero"},
    {HostileVariant::Fifo, "FIFO"},
    {HostileVariant::LinkedFolder, "linked folder"},
    {HostileVariant::Huge, "100 MB"},
    {HostileVariant::Nested, "nested past 512"},
    {HostileVariant::Truncated, "truncated"},
    {HostileVariant::Garbage, "garbage"},
    {HostileVariant::WrongTypes, "wrong types"},
    {HostileVariant::Overflow, "1e999"},
};

class KvonApplicationHostileSideFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(kvon::CreateSampleModel(sample.path(), "City", &error)) << error.toStdString();
    }

    QString files() const { return work->path() + "/model/City.files/"; }
    QString outside() const { return work->path() + "/outside/"; }

    static void put(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // A fresh copy of the sample model with the variant in place of the file.
    // An empty result: the kind has no such variant.
    bool plant(const HostileKind& kind, HostileVariant variant)
    {
        work = std::make_unique<QTemporaryDir>();
        const QString model = work->path() + "/model";
        QDir().mkpath(model);
        for (const QString& name : QDir(sample.path()).entryList(QDir::Files))
            QFile::copy(sample.path() + "/" + name, model + "/" + name);
        copyTree(sample.path() + "/City.files", model + "/City.files");
        QDir().mkpath(outside());
        put(outside() + "victim.json", victimBytes);

        const QString path = files() + kind.file;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path); // the sample's own, when it has one
        if (*kind.companion) {
            put(files() + kind.companion, "{}");
            put(outside() + QFileInfo(kind.companion).fileName(), "{}");
        }
        switch (variant) {
        case HostileVariant::LinkOutside:
            return QFile::link(outside() + "victim.json", path);
        case HostileVariant::LinkDevZero:
            return !kind.written && QFile::link("/dev/zero", path);
        case HostileVariant::Fifo:
            if (::mkfifo(path.toLocal8Bit().constData(), 0600) != 0)
                return false;
            // Kept open for writing, so a reader that waited would wait forever.
            fifo = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK);
            return fifo >= 0;
        case HostileVariant::LinkedFolder: {
            if (!kind.linkedFolder)
                return false;
            const QString folder = files() + kind.linkedFolder;
            QDir(folder).removeRecursively();
            put(outside() + QFileInfo(path).fileName(), kind.valid);
            return QFile::link(outside(), QDir::cleanPath(folder));
        }
        case HostileVariant::Huge: {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write("{\"a\": \"");
            return file.resize(100LL << 20); // sparse
        }
        case HostileVariant::Nested:
            if (!kind.json)
                return false;
            put(path, QByteArray(600, '[') + QByteArray(600, ']'));
            return true;
        case HostileVariant::Truncated:
            if (!kind.json)
                return false;
            put(path, QByteArray(kind.valid).left(int(std::strlen(kind.valid)) / 2));
            return true;
        case HostileVariant::Garbage:
            if (!kind.json)
                return false;
            put(path, "\x7f\x01 not json at all \xff");
            return true;
        case HostileVariant::WrongTypes:
            if (kind.wrongTypesOutcome == HostileWrongTypes::None)
                return false;
            put(path, kind.wrongTypes);
            return true;
        case HostileVariant::Overflow:
            if (!kind.json)
                return false;
            put(path, R"({"settings": {"sun_time": 1e999}, "name": 1e999})");
            return true;
        }
        return false;
    }

    static void copyTree(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        for (const QFileInfo& info : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (info.isDir())
                copyTree(info.filePath(), to + "/" + info.fileName());
            else
                QFile::copy(info.filePath(), to + "/" + info.fileName());
        }
    }

    // Opens the model through the application; the kind's reader runs while
    // the model opens (as the modules that load on the open signal do), its
    // writer after; then the model closes.
    void openUseAndClose(const HostileKind& kind, bool& opened)
    {
        oriv::test::destroyApp();
        auto app = std::make_unique<HostileSideFilesApp>();
        app->postInitialize();
        QPointer<oriv::test::MainWindowTestWindow> window =
            static_cast<oriv::test::MainWindowTestWindow*>(app->CreateMainWindow());
        HostileUse use;
        use.app = app.get();
        QObject::connect(app.get(), &kvon::KvonApplication::DocumentOpened, [&](kvon::KvonDocument* doc, bool, bool) {
            use.doc = doc;
            if (kind.read)
                kind.read(use);
        });
        kvon::KvonDocument* doc = app->OpenDocument(work->path() + "/model/City.sqlite", false, false, false, nullptr);
        opened = doc != nullptr;
        if (doc && kind.write) {
            use.doc = doc;
            kind.write(use);
        }
        use.themes.reset();
        app->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete window.data();
        app.reset();
    }

    QTemporaryDir sample;
    std::unique_ptr<QTemporaryDir> work;
    int fifo = -1;
    const QByteArray victimBytes = "{\"the user's\": \"own file\"}";
};

TEST_F(KvonApplicationHostileSideFilesTest, EveryVariantOpensTheModelAndStaysInsideItsFolder)
{
    for (const HostileKind& kind : hostileKinds) {
        for (const auto& [variant, variantName] : hostileVariants) {
            SCOPED_TRACE(std::string(kind.name) + ", " + variantName);
            if (!plant(kind, variant))
                continue; // not a variant of this kind
            const auto outsideBefore = oriv::test::folderSnapshot(outside());
            oriv::test::LogCapture log(kvon::Log::Warning);
            bool opened = false;
            {
                const oriv::test::HangWatchdog watchdog(std::string(kind.name) + ", " + variantName);
                openUseAndClose(kind, opened);
            }
            if (fifo >= 0) {
                ::close(fifo);
                fifo = -1;
            }
            EXPECT_TRUE(opened);
            EXPECT_EQ(oriv::test::folderSnapshotDifference(outsideBefore, oriv::test::folderSnapshot(outside())), "");

            const QString file = files() + kind.file;
            if (variant == HostileVariant::WrongTypes && kind.wrongTypesOutcome == HostileWrongTypes::ValuesRefused) {
                // Read, with each refused value named by its file.
                EXPECT_TRUE(log.contains(L"in " + file.toStdWString() + L" was refused"));
                EXPECT_FALSE(QFileInfo::exists(file + ".unreadable"));
                continue;
            }
            if (variant == HostileVariant::Huge && kind.hugeWithinCap)
                continue;
            if (kind.refused == HostileRefused::Skipped) {
                // Not used, named, and left as it is: the file is the model's.
                EXPECT_TRUE(log.contains(file.toStdWString()));
                EXPECT_FALSE(QFileInfo::exists(file + ".unreadable"));
                continue;
            }
            if (kind.refused == HostileRefused::Removed && variant != HostileVariant::LinkedFolder) {
                // A cache entry: named, removed, never set aside or followed.
                EXPECT_TRUE(log.contains(file.toStdWString()));
                EXPECT_FALSE(QFileInfo(file).isSymLink());
                EXPECT_FALSE(QFileInfo::exists(file + ".unreadable"));
                EXPECT_LT(QFileInfo(file).size(), 1 << 20);
                continue;
            }
            // The entry that made it unreadable is kept aside and named.
            const QString entry =
                variant == HostileVariant::LinkedFolder ? QDir::cleanPath(files() + kind.linkedFolder) : file;
            const QFileInfo aside(entry + ".unreadable");
            EXPECT_TRUE(aside.exists() || aside.isSymLink()) << entry.toStdString();
            EXPECT_TRUE(log.contains(L"kept as " + entry.toStdWString() + L".unreadable"));
            // The cap refused it before a byte was read: a full read would
            // also fail to parse and be set aside, at the file's size in memory.
            if (variant == HostileVariant::Huge) {
                EXPECT_TRUE(log.contains(L"could not be read (it is larger than")) << entry.toStdString();
            }
            // Set aside once and named so once: the open does not list it again.
            EXPECT_EQ(log.count(kvon::Log::Warning, L"kept as " + entry.toStdWString() + L".unreadable"), 1u);
            EXPECT_FALSE(log.contains(L"These files of the model could not be read"));
        }
    }
}

} // namespace
