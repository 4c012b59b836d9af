#include "DrawToolBase.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Services/DrawToolSettings.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QString>

namespace kvon {

DrawToolBase::DrawToolBase(QObject* parent)
    : DrawToolBase(nullptr, parent)
{
}

DrawToolBase::DrawToolBase(std::shared_ptr<DrawToolSettings> settings, QObject* parent)
    : NavToolBase(parent)
    , m_settings(std::move(settings))
{
    if (m_settings)
        setObjectName(QStringLiteral("DrawTool.") + QString::fromStdWString(m_settings->toolName()));
    if (KvonApplication* app = KvonApplication::Instance())
        connect(app, &KvonApplication::NavigationFlagsChanged, this, &DrawToolBase::OnNavigationFlagsChanged);
}

DrawToolBase::~DrawToolBase() = default;

EditGizmoBase* DrawToolBase::FindEditGizmo()
{
    return nullptr;
}

std::wstring DrawToolBase::DrawStyle() const
{
    return m_settings ? m_settings->drawStyle() : std::wstring();
}

void DrawToolBase::SetDrawStyle(const wchar_t* style)
{
    if (m_settings && style)
        m_settings->setDrawStyle(style);
}

bool DrawToolBase::ShowContentBrowser() const
{
    return m_settings != nullptr;
}

std::string DrawToolBase::ContentBrowserTitle() const
{
    return {};
}

std::string DrawToolBase::ContentBrowserCloseBtnTooltip() const
{
    return {};
}

void DrawToolBase::OnNavigationFlagsChanged(int flags)
{
    m_showLabels = flags & KvonApplication::NavShowStatisticsInEditMode;
    m_showMarkups = flags & KvonApplication::NavHighlightSketchedFeatures;

    BrivoGraphicsContext* gc = Brivo();
    const KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    if (!gc || !db)
        return;
    const int64_t markupLayer = Layer::GetMarkupLayerID(db);
    if (markupLayer == -1)
        return;
    const ModelSettings* settings = db->GetModelSettings();
    // In sketch-2-D mode the markups are the drawing itself: they stay shown.
    const bool sketch2D = settings && settings->getSketch2DMode();
    gc->setLayerVisible(markupLayer, sketch2D || m_showMarkups);
}

void DrawToolBase::setView(IView* view)
{
    NavToolBase::setView(view);
    if (!view || !this->view())
        return;
    if (const KvonApplication* app = KvonApplication::Instance())
        OnNavigationFlagsChanged(app->NavigationFlags());
}

} // namespace kvon
