#include "ToolbarLogger.h"

#include <Oriv_CoreAPI/Analytics.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <QString>

#include <memory>
#include <string>

namespace kvon {

namespace {

std::wstring toolbarLoggerWide(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())).toStdWString();
}

} // namespace

ToolbarLogger::ToolbarLogger(uiplatform::toolbar::ToolbarFeature* feature)
{
    if (!feature)
        return;
    m_subscriptions += feature->getContext().itemCreated.connect(
        [this](const std::shared_ptr<uiplatform::toolbar::ToolbarItem>& item) {
            if (!item)
                return;
            // The item raises its own notification, so it is alive whenever
            // this runs; holding it here would keep it alive forever.
            const uiplatform::toolbar::ToolbarItem* raw = item.get();
            m_subscriptions += item->clicked.connect([raw] { LogWendleInfo(raw); });
        });
}

ToolbarLogger::~ToolbarLogger() = default;

void ToolbarLogger::LogWendleInfo(const uiplatform::toolbar::ToolbarItem* item)
{
    // A button that opens a menu is not an action of its own.
    if (!item || !item->getChildObjects().empty())
        return;

    std::string context;
    std::string id;
    item->evaluateURI(nullptr, &context, &id);
    const bool toggled = item->toggled()->getValue().asBool(false);

    Analytics::Waypoint waypoint(std::wstring(L"Pravo.ToolbarAction"), std::wstring(L"Pravo.ToolbarAction.Trigger"));
    waypoint.addAttribute(L"Pravo.ToolbarAction.ID", toolbarLoggerWide(id));
    waypoint.addAttribute(L"Pravo.ToolbarAction.Context", toolbarLoggerWide(context));
    waypoint.addAttribute(L"Pravo.ToolbarAction.Toggled", toggled);
    Analytics::WaypointReached(waypoint);
}

} // namespace kvon
