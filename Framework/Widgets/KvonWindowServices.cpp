#include "KvonWindowServices.h"

#include <Framework/KvonAnimationPause.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonBusyIndicator.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonDocumentList.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonProgressReporter.h>
#include <Framework/KvonToolCapabilities.h>
#include <Framework/KvonView.h>
#include <Framework/ProgressDialogEx.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Widgets/BrivoView.h>
#include <Framework/Widgets/ScreenShotDialog.h>

#include <QCursor>
#include <QGuiApplication>

#include <vector>

namespace kvon {

namespace {

// A progress window per begin; it reads the progress registry itself.
class WindowServicesProgressDialogs : public KvonProgressReporter {
public:
    void begin(const QString& title) override
    {
        m_dialogs.push_back(std::make_unique<ProgressDialogEx>(title, nullptr, true));
    }
    void end() override
    {
        if (!m_dialogs.empty())
            m_dialogs.pop_back();
    }

private:
    std::vector<std::unique_ptr<ProgressDialogEx>> m_dialogs;
};

// The application's override cursor: a wait cursor while busy, the arrow
// while the user is asked.
class WindowServicesCursor : public KvonBusyIndicator {
public:
    void push(State state) override
    {
        QGuiApplication::setOverrideCursor(QCursor(state == State::Busy ? Qt::WaitCursor : Qt::ArrowCursor));
    }
    void pop() override { QGuiApplication::restoreOverrideCursor(); }
};

// The tool manager of the application's active document view.
class WindowServicesActiveTool : public KvonToolCapabilities {
public:
    std::optional<bool> editToolCurrent() const override
    {
        ToolManager* tools = toolManager();
        if (!tools)
            return std::nullopt;
        return dynamic_cast<EditTool*>(tools->CurrentTool()) != nullptr;
    }

    bool runWithNavigationSuspended(const std::function<void()>& work) const override
    {
        ToolManager* tools = toolManager();
        auto* navigation = dynamic_cast<NavToolBase*>(tools ? tools->CurrentTool() : nullptr);
        if (!navigation)
            return false;
        navigation->setSuspended(true);
        work();
        navigation->setSuspended(false);
        return true;
    }

private:
    static ToolManager* toolManager()
    {
        KvonApplication* app = KvonApplication::Instance();
        KvonView* view = app ? app->ActiveDocumentView() : nullptr;
        return view ? view->GetToolManager() : nullptr;
    }
};

// The pause count that every view's frame loop reads.
class WindowServicesViewAnimation : public KvonAnimationPause {
public:
    void pause() override { BrivoView::pauseAnimation(); }
    void resume() override { BrivoView::unpauseAnimation(); }
};

} // namespace

KvonWindowServices::KvonWindowServices(KvonMainWindow* window)
    : QObject(window)
    , m_window(window)
    , m_progress(std::make_shared<WindowServicesProgressDialogs>())
    , m_busy(std::make_shared<WindowServicesCursor>())
    , m_tools(std::make_shared<WindowServicesActiveTool>())
    , m_animation(std::make_shared<WindowServicesViewAnimation>())
{
    KvonProgressReporter::Install(m_progress);
    KvonBusyIndicator::Install(m_busy);
    KvonToolCapabilities::Install(m_tools);
    KvonAnimationPause::Install(m_animation);
    m_connections += KvonDocumentList::Added().connect([this](KvonDocument* document) { observeDocument(document); });
}

KvonWindowServices::~KvonWindowServices()
{
    signals::disconnect_all(m_connections, true);
    KvonProgressReporter::Uninstall(m_progress.get());
    KvonBusyIndicator::Uninstall(m_busy.get());
    KvonToolCapabilities::Uninstall(m_tools.get());
    KvonAnimationPause::Uninstall(m_animation.get());
}

void KvonWindowServices::observeDocument(KvonDocument* document)
{
    // Each model starts with the screenshot dialog's defaults.
    ScreenShotDialog::ResetDefaultValues();
    connect(document, &KvonDocument::UndoChangedFeatureClasses, this, [this] {
        if (m_window)
            m_window->UpdatePropertiesExplorer();
    });
}

} // namespace kvon

#include "moc_KvonWindowServices.cpp"
