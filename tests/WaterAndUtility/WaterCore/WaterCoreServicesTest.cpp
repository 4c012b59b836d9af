#include <WaterAndUtility/WaterCore/ApplicationContextDrainage.h>
#include <WaterAndUtility/WaterCore/IWaterCoreServices.h>
#include <WaterAndUtility/WaterCore/WaterCoreServicesRegister.h>

#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QLibrary>
#include <QProcess>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace kvon;

namespace {

QString waterCoreLibraryFile()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&registerServices), &info) || !info.dli_fname)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
}

} // namespace

TEST(WaterCoreServicesEntry, ExportsBothEntryNamesUnmangled)
{
    const QString library = waterCoreLibraryFile();
    ASSERT_FALSE(library.isEmpty());
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), library});
    ASSERT_TRUE(nm.waitForFinished(60000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    bool registerFound = false;
    bool unregisterFound = false;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 3 || fields[1] != "T")
            continue;
        registerFound = registerFound || fields[2] == "registerServices";
        unregisterFound = unregisterFound || fields[2] == "unregisterServices";
    }
    EXPECT_TRUE(registerFound);
    EXPECT_TRUE(unregisterFound);
}

// As an outside loader does it: the library by its file, the entry by name,
// then the service by its type from the manager of the platform library.
TEST(WaterCoreServicesEntry, LoaderRegistersServiceThatOthersFetchByType)
{
    QLibrary library(waterCoreLibraryFile());
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    using Entry = void (*)();
    const auto registerEntry = reinterpret_cast<Entry>(library.resolve("registerServices"));
    const auto unregisterEntry = reinterpret_cast<Entry>(library.resolve("unregisterServices"));
    ASSERT_NE(registerEntry, nullptr);
    ASSERT_NE(unregisterEntry, nullptr);

    EXPECT_EQ(DynamicServiceManager::getService<WaterCore::IWaterCoreServices>(), nullptr);
    registerEntry();
    const auto service = DynamicServiceManager::getService<WaterCore::IWaterCoreServices>();
    ASSERT_NE(service, nullptr);
    // Holders keep the object alive after it is taken out.
    unregisterEntry();
    EXPECT_EQ(DynamicServiceManager::getService<WaterCore::IWaterCoreServices>(), nullptr);
    std::map<std::wstring, WaterCore::RunoffSurfaceFlag> surfaces{{L"ASPHALT", {7, 3}}};
    EXPECT_TRUE(service->flagLowRunoffSurfaces(surfaces));
    EXPECT_EQ(surfaces[L"ASPHALT"].value, 7);
}

// The operations whose work comes later answer "nothing done" and change
// nothing they were given.
TEST(WaterCoreServicesEntry, OperationsNotYetAvailableChangeNothing)
{
    WaterCoreServicesRegister::RegisterService();
    const auto service = DynamicServiceManager::getService<WaterCore::IWaterCoreServices>();
    WaterCoreServicesRegister::UnregisterService();
    ASSERT_NE(service, nullptr);

    EXPECT_EQ(service->getRuleSession(), nullptr);
    EXPECT_EQ(service->updateCulvertsOnDesignRoads(nullptr, 1, {ClassFeatureID(3, 4)}), 0);
    WaterCore::DirtyRegionMap dirty;
    EXPECT_FALSE(service->addDrainageNetworkToRoad(nullptr, dirty));
    EXPECT_TRUE(dirty.empty());
    int counter = 0;
    service->addAndEditCulvertsToRoadIfWaterpathsPresent(static_cast<solvane::CulvertOp>(0), nullptr, nullptr, {},
                                                         dirty, counter);
    EXPECT_EQ(counter, 0);
    WaterCore::FeatureIdMap removed;
    EXPECT_EQ(service->removeDrainageAlongRoads(removed, nullptr, {ClassFeatureID(3, 4)}, false, 0), 0);
    EXPECT_TRUE(removed.empty());
    EXPECT_FALSE(service->copyHydrology(nullptr, nullptr));
}

TEST(ApplicationContextDrainage, DocumentClosingReachesEveryConnection)
{
    ApplicationContextDrainage* context = ApplicationContextDrainage::GetInstance();
    ASSERT_EQ(context, ApplicationContextDrainage::GetInstance());
    auto* const closing = reinterpret_cast<api::CoreModel*>(0x10);
    std::vector<api::CoreModel*> heard;
    signals::connection first = context->documentClosing.connect([&heard](api::CoreModel* m) { heard.push_back(m); });
    signals::connection second = context->documentClosing.connect([&heard](api::CoreModel* m) { heard.push_back(m); });
    int activeChanges = 0;
    signals::connection active = context->activeModelChanged.connect([&activeChanges](api::CoreModel*) { ++activeChanges; });
    context->onDocumentClosing(closing);
    first.disconnect();
    second.disconnect();
    active.disconnect();
    EXPECT_EQ(heard, (std::vector<api::CoreModel*>{closing, closing}));
    EXPECT_EQ(activeChanges, 0);
}
