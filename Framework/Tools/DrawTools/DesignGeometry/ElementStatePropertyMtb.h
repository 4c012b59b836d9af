#pragma once

// Presentation properties shown as a mini toolbar with one caption and
// field per property, centred on the first property's place (or with its
// top-left corner there). Return in a field sets its property. The toolbar
// is a child window of the main window over the view: held weakly, as the
// window may close it first.

#include "PresentatonPropertyUIComponent.h"

#include <Oriv_UiComponents/MiniToolBar.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace kvon {

class ElementStatePropertyMtb : public QObject, public PresentatonPropertyUIComponent {
    Q_OBJECT
public:
    ElementStatePropertyMtb(NavToolBase* tool, int x, int y, bool autoFocus, bool alignTopLeft, bool readOnly,
                            const std::vector<Qt::Key>* ignoreKeys = nullptr);
    ~ElementStatePropertyMtb() override;

    using PresentatonPropertyUIComponent::initialize;
    void initialize(const PropertyList& properties) override;

    MiniToolBar* miniToolBar() const { return m_miniToolBar.data(); }
    // Puts the keyboard into the toolbar.
    void setFocus();
    // Centres the toolbar on the view's pixel unless that pushes it past the
    // view's left or top edge; once placed beside, beside the pixel.
    void setMtbLocation(const Vec2d& point);
    // From now on placed beside its point, clear of a square `clearance`
    // pixels either side of it (MiniToolBar::setScreenPosBeside). `anchor`
    // gives that point's pixel where the owner knows the point itself (the
    // properties' places are plan points dropped onto the ground, which is
    // not known where its tiles are still loading); false: out of sight.
    using Anchor = std::function<bool(Vec2d&)>;
    void placeBeside(int clearance, Anchor anchor)
    {
        besideClearance = clearance;
        besideAnchor = std::move(anchor);
    }

protected:
    std::shared_ptr<BoundPropertyData> createBoundPropertyData(int index, PresentationProperty* property,
                                                               const BoundPropertyUiOptions& options) override;
    void doOnPropValueChanged(BoundPropertyData* record) override;
    void doOnPropDeleted(BoundPropertyData* record) override;
    void doOnPropLockChanged(BoundPropertyData* record) override;
    void doOnPropLocationChanged(const BoundPropertyData* record) override;
    void doOnPropVisibilityChanged(BoundPropertyData* record) override;

    bool autoFocus;
    int besideClearance = -1;
    Anchor besideAnchor;
    std::vector<Qt::Key> ignoreKeys;
    QPointer<MiniToolBar> m_miniToolBar;
};

} // namespace kvon
