#include "DesignGeometryDrawContextMenu.h"

#include "DesignGeometryDrawToolBase.h"

#include <Framework/Common/ContextMenuRecipeKeys.h>

#include <Oriv_DesignGeometryCore/DesignGeometryStateConfigurator.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace kvon {

DesignGeometryDrawContextMenu::DesignGeometryDrawContextMenu(DesignGeometryDrawToolBase* tool)
    : m_tool(tool)
{
}

DesignGeometryDrawContextMenu::~DesignGeometryDrawContextMenu() = default;

void DesignGeometryDrawContextMenu::addItem(const std::string& id, const std::string& text, bool enabled,
                                            bool checkable, bool checked, Action action)
{
    Dom entry = Dom::Object();
    entry[ContextMenuRecipe::ActionId] = id;
    entry[ContextMenuRecipe::DisplayText] = text;
    entry[ContextMenuRecipe::IconName] = std::string();
    entry[ContextMenuRecipe::Enabled] = enabled;
    entry[ContextMenuRecipe::Checkable] = checkable;
    entry[ContextMenuRecipe::IsChecked] = checked;
    entry[ContextMenuRecipe::AnalyticsType] = 1;
    addEntry(entry, std::move(action));
}

unsigned DesignGeometryDrawContextMenu::getAssetMenus()
{
    const auto controller = m_tool ? m_tool->getDrawToolController() : nullptr;
    if (!controller)
        return 0;
    unsigned added = 0;
    const std::vector<DesignGeometryLayoutAction> actions = controller->getActions();
    if (!actions.empty()) {
        const DesignGeometryLayoutAction current = controller->getCurrentElementAction();
        for (const DesignGeometryLayoutAction action : actions) {
            const std::wstring name = controller->getActionDisplayName(action);
            if (name.empty())
                continue;
            const std::string text =
                QCoreApplication::translate("CDG", QString::fromStdWString(name).toUtf8().constData()).toStdString();
            QPointer<DesignGeometryDrawToolBase> tool = m_tool;
            addItem(std::to_string(int(action)), text, true, true, action == current, [tool](const Dom& click) {
                const auto c = tool ? tool->getDrawToolController() : nullptr;
                if (!c)
                    return;
                // The menu hands the item's id back as text.
                const auto chosen = DesignGeometryLayoutAction(
                    click["_actionId"].isString() ? std::atoi(click["_actionId"].asString().c_str())
                                                  : int(click["_actionId"].asInt(0)));
                const auto offered = c->getActions();
                if (chosen != c->getCurrentElementAction()
                    && std::find(offered.begin(), offered.end(), chosen) != offered.end())
                    c->setCurrentElementAction(chosen);
            });
            ++added;
        }
        addEntry([] {
            Dom separator = Dom::Object();
            separator[ContextMenuRecipe::DisplayText] = std::string("---");
            return separator;
        }());
        QPointer<DesignGeometryDrawToolBase> tool = m_tool;
        addItem("Undo", "Undo", controller->canUndo(), false, false, [tool](const Dom&) {
            if (tool)
                tool->onUndo();
        });
        ++added;
    }
    QPointer<DesignGeometryDrawToolBase> tool = m_tool;
    addItem("End Draw", "End Draw", m_tool->isDrawingStarted(), false, false, [tool](const Dom&) {
        if (tool)
            tool->markFinished();
    });
    return added + 1;
}

unsigned DesignGeometryDrawContextMenu::getElementMenus()
{
    return getAssetMenus();
}

void DesignGeometryDrawContextMenu::prepareMenus(const Dom&)
{
    // What is enabled and checked changes as one draws.
    clearEntries();
    getAssetMenus();
}

} // namespace kvon
