/*
 * Shows the page's standard context menu at the pointer, first greying out Reload, Forward and
 * Back where their target is a local folder.
 */
#include "WebEngineView.h"

#include <Oriv_Platform/Files/File.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWebEngineHistory>
#include <QWebEnginePage>

#include <utility>

namespace kvon {

WebEngineView::WebEngineView(QWidget* parent) : WebEngineViewQWidget(parent) {}

WebEngineView::~WebEngineView() = default;

void WebEngineView::contextMenuEvent(QContextMenuEvent* event)
{
    QWebEnginePage* webPage = page();
    QMenu* menu = webPage->createStandardContextMenu();
    QWebEngineHistory* history = webPage->history();

    // Entries are matched by text, so each page action's own text is paired with the address that
    // choosing it would load.
    const std::pair<QString, QUrl> targets[] = {
        {webPage->action(QWebEnginePage::Reload)->text(), webPage->url()},
        {webPage->action(QWebEnginePage::Forward)->text(), history->forwardItem().url()},
        {webPage->action(QWebEnginePage::Back)->text(), history->backItem().url()},
    };
    for (QAction* action : menu->actions()) {
        for (const auto& target : targets) {
            if (action->text() != target.first && action->text() != QLatin1Char('&') + target.first)
                continue;
            const bool folder = File::IsDir(target.second.toLocalFile().toStdWString());
            // An entry the engine has already disabled stays disabled.
            action->setEnabled(action->isEnabled() && !folder);
        }
    }
    // popup returns while the menu is still open, so the menu is deleted only after it hides.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(event->globalPos());
}

} // namespace kvon
