// What the document asks of the UI through the services a window installs
// (progress, the busy indicator, the current tool), and that it works the
// same without them.

#include "DocumentTestSupport.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonBusyIndicator.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonProgressReporter.h>
#include <Framework/KvonPrompt.h>
#include <Framework/KvonToolCapabilities.h>
#include <Framework/SelectionSet.h>

#include <Oriv_CoreAPI/InternalSelectionSet.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using namespace doctest;

namespace {

// Progress, busy states and prompts in the order the document used them.
struct UiEvents {
    QStringList events;
};

class UiRecordingProgress : public kvon::KvonProgressReporter {
public:
    explicit UiRecordingProgress(UiEvents& log) : m_log(log) {}
    void begin(const QString& title) override { m_log.events << QStringLiteral("begin ") + title; }
    void end() override { m_log.events << QStringLiteral("end"); }

private:
    UiEvents& m_log;
};

class UiRecordingBusy : public kvon::KvonBusyIndicator {
public:
    explicit UiRecordingBusy(UiEvents& log) : m_log(log) {}
    void push(State state) override
    {
        m_log.events << (state == State::Busy ? QStringLiteral("busy") : QStringLiteral("waiting"));
    }
    void pop() override { m_log.events << QStringLiteral("pop"); }

private:
    UiEvents& m_log;
};

class UiRecordingPrompt : public kvon::KvonPrompt {
public:
    explicit UiRecordingPrompt(UiEvents& log) : m_log(log) {}
    Button show(Icon, Over, const QString& title, const QString&, int, Button defaultButton) override
    {
        m_log.events << QStringLiteral("prompt ") + title;
        return defaultButton;
    }
    void notify(Icon, const QString&, const QString&) override {}

private:
    UiEvents& m_log;
};

class UiFixedTool : public kvon::KvonToolCapabilities {
public:
    explicit UiFixedTool(std::optional<bool> edit) : m_edit(edit) {}
    std::optional<bool> editToolCurrent() const override { return m_edit; }
    bool runWithNavigationSuspended(const std::function<void()>&) const override { return false; }

private:
    std::optional<bool> m_edit;
};

// Installs a service for a scope and puts back the one that was installed.
template <class Service>
class UiInstalledFor {
public:
    explicit UiInstalledFor(std::shared_ptr<Service> service) : m_previous(Service::InstalledShared())
    {
        Service::Install(std::move(service));
    }
    ~UiInstalledFor() { Service::Install(m_previous); }

private:
    std::shared_ptr<Service> m_previous;
};

} // namespace

class KvonDocumentUiServicesTest : public DocumentTest {};

TEST_F(KvonDocumentUiServicesTest, ExportShowsItsProgressAndToldFailuresOnlyOnceTheProgressIsGone)
{
    loadedApp();
    TestDocument& d = boundDocument();
    UiEvents log;
    app->SetPrompt(std::make_shared<UiRecordingPrompt>(log));
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    ExportTestConfig config;
    config.m_files[out.filePath(QStringLiteral("scene.obj")).toStdWString()] = {1};

    {
        UiInstalledFor<kvon::KvonProgressReporter> installed(std::make_shared<UiRecordingProgress>(log));
        d.ExportToFile(&config);
        EXPECT_EQ(log.events, (QStringList{QStringLiteral("begin Exporting scene extent to File..."),
                                           QStringLiteral("end"), QStringLiteral("prompt Export Model")}));
        log.events.clear();
        d.ExportToMovra(&config);
        EXPECT_EQ(log.events, (QStringList{QStringLiteral("begin Exporting scene extent to Movra..."),
                                           QStringLiteral("end"), QStringLiteral("prompt Export Model")}));
    }

    // Without a reporter the export still runs and tells what failed.
    log.events.clear();
    UiInstalledFor<kvon::KvonProgressReporter> none(nullptr);
    d.ExportToFile(&config);
    EXPECT_EQ(log.events, QStringList{QStringLiteral("prompt Export Model")});
    app->SetPrompt(nullptr);
}

TEST_F(KvonDocumentUiServicesTest, BusyWorkIsShownThroughTheIndicatorAndAlwaysEnds)
{
    loadedApp();
    TestDocument& d = boundDocument();
    const int buildings = db()->GetClassID(L"Building");
    UiEvents log;
    {
        UiInstalledFor<kvon::KvonBusyIndicator> installed(std::make_shared<UiRecordingBusy>(log));
        d.SignalFeaturesChanged(buildings);
        d.SignalFeatureChanged(buildings, ids(L"Building").front());
        EXPECT_EQ(log.events, (QStringList{QStringLiteral("busy"), QStringLiteral("pop"), QStringLiteral("busy"),
                                           QStringLiteral("pop")}));

        log.events.clear();
        d.GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Add, buildings, ids(L"Building").front());
        d.DeleteSelection(true);
        ASSERT_FALSE(log.events.isEmpty());
        EXPECT_EQ(log.events.front(), QStringLiteral("busy"));
        EXPECT_EQ(log.events.count(QStringLiteral("busy")), log.events.count(QStringLiteral("pop")));
    }

    // Without an indicator the same work runs.
    UiInstalledFor<kvon::KvonBusyIndicator> none(nullptr);
    const size_t left = ids(L"Building").size();
    d.GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Add, buildings, ids(L"Building").front());
    d.DeleteSelection(true);
    EXPECT_EQ(ids(L"Building").size(), left - 1);
}

TEST_F(KvonDocumentUiServicesTest, TheCurrentToolDecidesOverBridgesAndDesignRoadEditing)
{
    loadedApp();
    openSampleModel();
    QString error;
    const kvon::ClassID bridges = db()->AddClass(L"Bridge", kvon::ClassType_Bridge, {}, &error);
    ASSERT_GE(bridges, 0) << error.toStdString();
    TestDocument& d = boundDocument();

    struct ToolCase {
        const char* name;
        bool installed;
        std::optional<bool> edit;
        bool bridgeDeleted;
        bool designRoadEditing;
    };
    const ToolCase cases[] = {
        {"nothing installed", false, std::nullopt, true, false},
        {"no view can tell", true, std::nullopt, true, false},
        {"another tool", true, false, false, false},
        {"the edit tool", true, true, true, true},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiInstalledFor<kvon::KvonToolCapabilities> installed(
            c.installed ? std::make_shared<UiFixedTool>(c.edit) : nullptr);
        kvon::CityObject row(db(), bridges);
        row.setExtent(kvon::BBox2d({500000.0, 5500000.0}, {500010.0, 5500010.0}));
        const int64_t bridge = row.insert();
        ASSERT_GE(bridge, 0);
        d.GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Add, bridges, bridge);

        d.DeleteSelection(true);
        EXPECT_EQ(kvon::DatabaseTable(db(), bridges).queryID(bridge), !c.bridgeDeleted);
        EXPECT_TRUE(d.GetSelectionSet()->queryIsEmpty());
        EXPECT_EQ(d.GetInteractionContext()->isDesignRoadEditEnabled(), c.designRoadEditing);
    }
}
