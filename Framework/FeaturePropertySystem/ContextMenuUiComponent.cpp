/*
 * Builds a Qt menu from a recipe and reports the chosen entry by setting a value on the click
 * property. build walks the recipe recursively and turns each leaf into an action that carries its
 * action id as object name. Both slots end in report, which finds the entry through sender() and
 * so works only when called from an action's signal. The view angle given to showRecipe is kept
 * for the way point logged there.
 */
#include "ContextMenuUiComponent.h"

#include "SelectionInfo.h"

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>

#include <Oriv_DesignGeometryCore/ActionLogger.h>
#include <Oriv_DesignGeometryCore/WaypointLogger.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>

namespace kvon {
namespace DesignGeometry {

ContextMenuUiComponent::ContextMenuUiComponent(std::shared_ptr<Platform::Properties::Property> clickProperty,
                                               QWidget* parent)
    : QMenu(parent), m_clickProperty(std::move(clickProperty))
{
    setObjectName(QStringLiteral("ContextMenuUIComponent"));
    // The platform's instance is asked for only after IsInitialized; without it the menu keeps
    // Qt's look.
    if (FeatureToggles::isEnabled<FeatureToggles::UI>(1) && uiplatform::service::UIPlatform::IsInitialized()) {
        // A missing or unreadable sheet leaves the menu as Qt draws it.
        QFile sheet(QDir(QString::fromStdWString(uiplatform::service::UIPlatform::Instance().getStyleSheetsPath()))
                        .filePath(QStringLiteral("ContextualMenu.qss")));
        if (sheet.open(QIODevice::ReadOnly))
            setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
}

ContextMenuUiComponent::~ContextMenuUiComponent() = default;

void ContextMenuUiComponent::showRecipe(const Dom& recipe, double viewAngle)
{
    m_viewAngle = viewAngle;
    // build only adds entries, so anything already in the menu stays above the new ones.
    build(recipe, this);
    setFocus();
}

void ContextMenuUiComponent::build(const Dom& recipe, QMenu* target)
{
    const Dom& menus = recipe[ContextMenuRecipe::Menus];
    // Also ends the recursion: a level without a filled list adds nothing.
    if (!menus.isArray() || menus.size() == 0)
        return;
    for (const Dom& entry : menus.array()) {
        const Dom& sub = entry[ContextMenuRecipe::SubMenu];
        const QString text = QString::fromStdString(entry[ContextMenuRecipe::DisplayText].asString());
        // An entry without a nested list is a leaf, either a separator or a command.
        if (sub[ContextMenuRecipe::Menus].isNull()) {
            if (text == QLatin1String("---")) {
                target->addSeparator();
                continue;
            }
            // Qt returns the text unchanged when it has no translation. The action belongs to this
            // menu even when it is shown in a nested one.
            auto* action = new QAction(QCoreApplication::translate("kvon::FPS", text.toUtf8().constData()), this);
            action->setObjectName(QString::fromStdString(entry[ContextMenuRecipe::ActionId].asString()));
            // A missing flag reads as false, so a recipe has to enable its entries explicitly.
            action->setEnabled(entry[ContextMenuRecipe::Enabled].asBool(false));
            const std::string tip = entry[ContextMenuRecipe::ToolTip].asString();
            if (!tip.empty()) {
                action->setToolTip(QCoreApplication::translate("kvon::FPS", tip.c_str()));
                // Qt menus do not show tool tips by default, so the menu that holds the action
                // must be told to.
                target->setToolTipsVisible(true);
            }
            // A way point is the chosen entry's, started when it runs.
            ActionLogger::Instance().clear();
            const QString icon =
                QStringLiteral(":/Icons/Common/") + QString::fromStdString(entry[ContextMenuRecipe::IconName].asString());
            if (entry[ContextMenuRecipe::Checkable].asBool(false)) {
                action->setCheckable(true);
                // Set before toggled is connected, otherwise building a checked entry would be
                // reported as a click.
                action->setChecked(entry[ContextMenuRecipe::IsChecked].asBool(false));
                target->addAction(action);
                connect(action, &QAction::toggled, this, &ContextMenuUiComponent::onCheckBoxToggled);
            } else {
                action->setIcon(QIcon(icon));
                action->setProperty("iconPath", icon);
                target->addAction(action);
                connect(action, &QAction::triggered, this, &ContextMenuUiComponent::onMenuClicked);
            }
            continue;
        }
        const QString label = QCoreApplication::translate("kvon::FPS", text.toUtf8().constData());
        const Dom& nested = sub[ContextMenuRecipe::Menus];
        bool flat = false;
        // A nested list of exactly two entries, one of them a separator, is put straight into the
        // current menu. So "---" and "Delete" appear as a line and a command, not as a submenu
        // with a single choice, and the entry's own label is not shown.
        if (nested.isArray() && nested.size() == 2)
            for (const Dom& n : nested.array())
                if (n[ContextMenuRecipe::DisplayText].asString() == "---")
                    flat = true;
        QMenu* nestedTarget = flat ? target : target->addMenu(label);
        nestedTarget->setDisabled(!entry[ContextMenuRecipe::Enabled].asBool(false));
        build(sub, nestedTarget);
    }
}

void ContextMenuUiComponent::onMenuClicked()
{
    // A plain command has no check state, so it reports false, the same as a box being cleared.
    report(false);
}

void ContextMenuUiComponent::onCheckBoxToggled(bool checked)
{
    report(checked);
}

void ContextMenuUiComponent::report(bool checked)
{
    if (!m_clickProperty)
        return;
    // This is the corner of the top menu on the screen, not the cursor, also for an entry of a
    // nested menu. Without an active view it stays in screen coordinates.
    QPoint at = pos();
    KvonApplication* app = KvonApplication::Instance();
    if (KvonView* view = app ? app->ActiveDocumentView() : nullptr)
        at = view->mapFromGlobal(at);
    // sender() is null outside a signal call; the click then carries an empty action id.
    const QObject* action = sender();
    Dom click = Dom::Object();
    click["_actionId"] = action ? action->objectName().toStdString() : std::string();
    click["_selectionInfo"] = SelectionInfo().toDom();
    // The point has three coordinates with the last one zero: a menu at (500, 300) over a view
    // whose corner is at (100, 50) gives 400, 250, 0.
    Dom point = Dom::Array();
    point.append(static_cast<double>(at.x()));
    point.append(static_cast<double>(at.y()));
    point.append(0.0);
    click["_pt"] = point;
    click["_checked"] = checked;
    m_clickProperty->setValue(click);
    ActionLogger& logger = ActionLogger::Instance();
    // Tested after setValue because the way point is started by the entry as it runs; an entry
    // that starts none logs nothing.
    if (!logger.wayPointInfo(false).isNull()) {
        logger.addAttribute("ViewAngle", Dom(m_viewAngle));
        WaypointLogger().logWaypoint(logger.wayPointInfo(true));
    }
}

} // namespace DesignGeometry
} // namespace kvon
