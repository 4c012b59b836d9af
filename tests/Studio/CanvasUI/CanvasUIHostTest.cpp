// The movie layer over a studio view: hosting movie and text gizmos, their
// scale, cursor requests, size changes and the sync on every action refresh.

#include "../StudioDocumentFixture.h"

#include <Framework/ActionManager.h>
#include <Framework/Widgets/CanvasGizmoManager.h>
#include <Oriv_Flarex/FlarexMovie.h>
#include <Oriv_Flarex/FlarexMovieRegistry.h>
#include <Oriv_Flarex/FlashGizmo.h>
#include <Oriv_Flarex/TextGizmo.h>
#include <Studio/CanvasUI/CanvasUIHost.h>

#include <common/LogCapture.h>

#include <QAction>

namespace {

using kvon::CanvasUIHost;
using kvon::Dom;
using kvon::FlashGizmo;

// What the probes saw, in order.
std::vector<std::string>& hostTestLog()
{
    static std::vector<std::string> log;
    return log;
}

class ProbeMovie : public kvon::FlarexMovie {
public:
    ProbeMovie()
        : FlarexMovie("Probe.swf")
    {
        addFunction("SetDisplayScale", [](const Dom& arguments, Dom*) {
            hostTestLog().push_back("scale" + arguments.ToJson());
        });
    }
    void syncUI() override { hostTestLog().push_back("sync " + name); }
    std::string name;
};

class ProbeGizmo : public FlashGizmo {
public:
    ProbeGizmo(const std::string& name, bool* deleted = nullptr, const wchar_t* movie = L"/swf/Probe.swf")
        : FlashGizmo(nullptr, movie)
        , m_name(name)
        , m_deleted(deleted)
    {
        if (auto* probe = dynamic_cast<ProbeMovie*>(Movie()))
            probe->name = name;
    }
    ~ProbeGizmo() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    void OnGeomChanged() override
    {
        FlashGizmo::OnGeomChanged();
        hostTestLog().push_back("geom " + m_name);
    }

private:
    std::string m_name;
    bool* m_deleted;
};

class ProbeText : public kvon::TextGizmo {
public:
    ProbeText()
        : TextGizmo(nullptr, "t", 0, HLeft, VBottom, false)
    {
    }
    void OnGeomChanged() override { hostTestLog().push_back("geom text"); }
};

class CanvasUIHostTest : public studiodoctest::StudioDocumentFixture {
protected:
    void SetUp() override
    {
        StudioDocumentFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        kvon::FlarexMovieRegistry::registerMovie("Probe.swf", [] { return new ProbeMovie; });
        hostTestLog().clear();
        view = initialised(new StudioView);
        view->resize(640, 480);
    }
    void TearDown() override
    {
        kvon::FlarexMovieRegistry::unregisterMovie("Probe.swf");
        StudioDocumentFixture::TearDown();
    }

    StudioView* view = nullptr;
};

TEST_F(CanvasUIHostTest, AGizmoIsHostedOnceOverTheViewAndScaledOnce)
{
    CanvasUIHost host(view);
    auto* gizmo = new ProbeGizmo("a");
    host.AddGizmo(gizmo);
    host.AddGizmo(gizmo);
    host.AddGizmo(nullptr);
    EXPECT_TRUE(host.ContainsGizmo(gizmo));
    EXPECT_FALSE(host.ContainsGizmo(nullptr));
    kvon::Dom scale = kvon::Dom::Array();
    scale.append(kvon::Dom(view->logicalDpiY() / 96.0));
    EXPECT_EQ(hostTestLog(), (std::vector<std::string>{"scale" + scale.ToJson(), "geom a"}));
    EXPECT_TRUE(view->canvasGizmoManager()->Contains(gizmo));
    ASSERT_NE(gizmo->Movie(), nullptr);
    EXPECT_EQ(gizmo->Movie()->parentWidget(), view) << "a child of the view, no window of its own";

    host.RemoveGizmo(gizmo);
    EXPECT_FALSE(host.ContainsGizmo(gizmo));
    EXPECT_FALSE(view->canvasGizmoManager()->Contains(gizmo));
    EXPECT_EQ(gizmo->Movie()->parentWidget(), nullptr);
    delete gizmo; // handed back: the caller's
}

TEST_F(CanvasUIHostTest, CursorRequestsSetTheViewsCursorWhileHosted)
{
    bool removedDeleted = false, keptDeleted = false;
    auto* removed = new ProbeGizmo("removed", &removedDeleted);
    {
        CanvasUIHost host(view);
        auto* kept = new ProbeGizmo("kept", &keptDeleted);
        host.AddGizmo(removed);
        host.AddGizmo(kept);
        const struct {
            int shape;
            Qt::CursorShape cursor;
        } cases[] = {{1, Qt::PointingHandCursor}, {2, Qt::IBeamCursor}, {0, Qt::ArrowCursor}, {1, Qt::PointingHandCursor},
                     {7, Qt::ArrowCursor}};
        for (const auto& row : cases) {
            Q_EMIT kept->Movie()->cursorRequested(row.shape);
            EXPECT_EQ(view->cursor().shape(), row.cursor) << row.shape;
        }

        host.RemoveGizmo(removed);
        Q_EMIT removed->Movie()->cursorRequested(2);
        EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor) << "a removed gizmo's movie is not heard";
    }
    EXPECT_TRUE(keptDeleted) << "what is still hosted goes with the host";
    EXPECT_FALSE(removedDeleted);
    delete removed;
}

TEST_F(CanvasUIHostTest, AMovieWithoutDisplayScaleIsWarnedAboutAndStillHosted)
{
    CanvasUIHost host(view);
    oriv::test::LogCapture log(kvon::Log::Warning);
    auto* gizmo = new ProbeGizmo("m", nullptr, L"/app/swf/Absent.swf");
    host.AddGizmo(gizmo);
    EXPECT_TRUE(host.ContainsGizmo(gizmo));
    EXPECT_EQ(log.count(kvon::Log::Warning,
                        L"Failed to set display scale for gizmo /app/swf/Absent.swf. Gizmo might look wrong"),
              1u);
}

TEST_F(CanvasUIHostTest, SizeChangesReachFlashGizmosBeforeTexts)
{
    CanvasUIHost host(view);
    host.OnResetTargets(300, 200); // nothing hosted: only the canvas
    EXPECT_EQ(host.renderCanvas().size(), QSize(300, 200));

    auto* text = new ProbeText;
    host.AddText(text);
    host.AddText(text);
    EXPECT_TRUE(host.ContainsText(text));
    EXPECT_TRUE(view->canvasGizmoManager()->Contains(text));
    host.AddGizmo(new ProbeGizmo("a"));
    host.AddGizmo(new ProbeGizmo("b"));
    hostTestLog().clear();
    host.OnResetTargets(800, 600);
    EXPECT_EQ(hostTestLog(), (std::vector<std::string>{"geom a", "geom b", "geom text"}));

    host.RemoveText(text);
    EXPECT_FALSE(view->canvasGizmoManager()->Contains(text));
    delete text;
}

TEST_F(CanvasUIHostTest, EveryActionRefreshSyncsEachMovieOnceInHostingOrder)
{
    kvon::ActionManager& actions = app->GetActionManager();
    QPointer<QAction> update;
    {
        CanvasUIHost host(view);
        update = host.updateAction();
        ASSERT_TRUE(update);
        EXPECT_EQ(update->objectName(), QStringLiteral("FlashUIUpdate"));
        EXPECT_TRUE(actions.IsRegistered(update));
        host.AddGizmo(new ProbeGizmo("first"));
        host.AddGizmo(new ProbeGizmo("second"));
        hostTestLog().clear();
        actions.UpdateAllActions();
        std::vector<std::string> syncs;
        for (const std::string& line : hostTestLog())
            if (line.rfind("sync ", 0) == 0)
                syncs.push_back(line);
        // The view's own host syncs its toolbar too; the probes come once each, in order.
        EXPECT_EQ(syncs, (std::vector<std::string>{"sync first", "sync second"}));
    }
    EXPECT_TRUE(update.isNull());
}

} // namespace
