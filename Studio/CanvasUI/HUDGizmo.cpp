#include "HUDGizmo.h"

#include <Studio/Search/SearchResultItemInfo.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>

#include <Framework/Widgets/BrivoView.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

namespace kvon {

const char* HUDGizmo::PANEL_CONTENT_BROWSER = "ContentBrowser.swf";
const char* HUDGizmo::PANEL_SBPLAYER = "StoryboardPlayer.swf";
const char* HUDGizmo::PANEL_SEARCH = "Search.swf";
const char* HUDGizmo::PANEL_B_QUANTITIES = "BridgeQuantities.swf";

namespace {

StudioMainWindow* hudMainWindow()
{
    auto* app = dynamic_cast<StudioApp*>(KvonApplication::Instance());
    return app ? app->MainWindow() : nullptr;
}

} // namespace

HUDGizmo::HUDGizmo(StudioView* view, const std::wstring& moviePath)
    : HUDBaseGizmo(hudMainWindow(), view ? view->GetGC() : nullptr, moviePath)
    , m_view(view)
{
}

HUDGizmo::~HUDGizmo() = default;

void HUDGizmo::TogglePanel(const QString& panel, bool show, int a, int b)
{
    if (panel.isEmpty())
        return;
    Dom args = Dom::Array();
    args.append(panel.toStdString());
    args.append(show);
    args.append(a);
    args.append(b);
    CallActionScript("TogglePanel", args);
}

void HUDGizmo::UpdateSearchResults(const std::vector<SearchResultItemInfo>& items)
{
    Dom args = Dom::Array();
    for (const SearchResultItemInfo& item : items) {
        args.append(item.featureId);
        args.append(QString::fromStdWString(item.name).toStdString());
        args.append(QString::fromStdWString(item.description).toStdString());
        args.append(static_cast<int>(item.classId));
        args.append(QString::fromStdWString(item.className).toStdString());
        args.append(QString::fromStdWString(item.iconPath).toStdString());
    }
    CallActionScript("SetSearchResults", args);
}

void HUDGizmo::UpdateSearchSummary(const std::wstring& summary)
{
    CallActionScript("SetSearchSummary", Dom(QString::fromStdWString(summary).toStdString()));
}

void HUDGizmo::UpdateProposalList(const std::string& current, const std::vector<std::string>& proposals)
{
    Dom list = Dom::Array();
    for (const std::string& name : proposals) {
        const QString label = QString::fromStdString(name);
        Dom entry = Dom::Object();
        entry["label"] = name;
        entry["tooltip"] = tr("Switch to proposal %1").arg(label).toStdString();
        entry["tooltipDeleteButton"] = tr("Delete proposal %1").arg(label).toStdString();
        entry["active"] = name == current;
        list.append(entry);
    }
    CallActionScript("UpdateProposalsList", Dom(list.ToJson("\t", "\r\n")));
}

} // namespace kvon
