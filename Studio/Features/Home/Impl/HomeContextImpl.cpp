/*
 * Switches the studio main view between the home widget and the active document's view. The state
 * is not stored here: isHomeActive asks the studio context each time, and activateHome acts on the
 * answer. Entering also enables the home visuals and then places the keyboard focus.
 */
#include "HomeContextImpl.h"

#include "HomeQWidget.h"
#include "HomeWidget.h"

#include <Studio/MainView.h>
#include <Studio/StudioFeature.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <UIPlatform/API/Qt/TileWidgetQView.h>

#include <QWidget>

namespace kvon::uiplatform::studio {

HomeContextImpl::HomeContextImpl(widget::UIContext* context, StudioMainWindow* mainWindow)
    : homeWidget(std::make_shared<HomeWidget>(context, mainWindow))
{
}

HomeContextImpl::~HomeContextImpl() = default;

bool HomeContextImpl::isHomeActive() const
{
    const std::shared_ptr<StudioFeature> feature = StudioFeature::Get();
    const std::shared_ptr<StudioContext> studio = feature ? feature->getStudioContext() : nullptr;
    // Compares the identity of the shown item with the home widget. Without a feature or a studio
    // context the answer is false.
    return studio && studio->currentMainViewItem() == homeWidget;
}

void HomeContextImpl::activateHome(bool on)
{
    if (on == isHomeActive())
        return;
    const std::shared_ptr<StudioFeature> feature = StudioFeature::Get();
    const std::shared_ptr<StudioContext> studio = feature ? feature->getStudioContext() : nullptr;
    if (!studio)
        return;
    if (on) {
        // The widget is shown before the focus is placed, since focus is meant for content already
        // in the main view.
        studio->showInMainView(homeWidget);
        setHomeVisualEnabled(true);
        focusMainContent();
        return;
    }
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    // Checked before anything is switched off, so without a document view the home screen stays up
    // with its visuals enabled.
    if (!view)
        return;
    setHomeVisualEnabled(false);
    studio->showInMainView(std::make_shared<MainViewItem>(nullptr, view));
}

void HomeContextImpl::focusMainContent()
{
    // The keyboard starts on the models, not on the first control of the
    // window (the utility bar's account button): the first tile's first
    // control, or the tile view while no tile is there.
    QWidget* home = homeWidget->getQWidget();
    auto* tiles = home ? home->findChild<qt::TileWidgetQView*>(QStringLiteral("m_modelTilesView")) : nullptr;
    if (!tiles)
        return;
    QWidget* target = tiles;
    if (QWidget* contents = tiles->getContentsQWidget()) {
        QWidget* first = nullptr;
        QPoint firstPlace;
        for (QWidget* tile : contents->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (tile->isHidden())
                continue;
            const QPoint place = tile->pos();
            // Picks the topmost tile and, within a row, the leftmost, whatever the child order: of
            // (200, 0), (0, 150) and (0, 0) it takes the last.
            if (!first || place.y() < firstPlace.y() || (place.y() == firstPlace.y() && place.x() < firstPlace.x())) {
                first = tile;
                firstPlace = place;
            }
        }
        const QList<QWidget*> controls = first ? first->findChildren<QWidget*>() : QList<QWidget*>();
        // Visibility is judged relative to the tile, so a window not yet on screen does not
        // matter. Controls that take focus by click alone are passed over.
        for (QWidget* control : controls)
            if (control->isVisibleTo(first) && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus)) {
                target = control;
                break;
            }
    }
    target->setFocus(Qt::OtherFocusReason);
}

void HomeContextImpl::setHomeVisualEnabled(bool enabled)
{
    homeWidget->setHomeVisualEnabled(enabled);
}

std::vector<std::shared_ptr<widget::UIObject>> HomeContextImpl::getChildObjects() const
{
    return homeWidget->getChildObjects();
}

} // namespace kvon::uiplatform::studio
