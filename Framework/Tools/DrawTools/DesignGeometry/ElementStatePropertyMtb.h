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
    // view's left or top edge.
    void setMtbLocation(const Vec2d& point);

protected:
    std::shared_ptr<BoundPropertyData> createBoundPropertyData(int index, PresentationProperty* property,
                                                               const BoundPropertyUiOptions& options) override;
    void doOnPropValueChanged(BoundPropertyData* record) override;
    void doOnPropDeleted(BoundPropertyData* record) override;
    void doOnPropLockChanged(BoundPropertyData* record) override;
    void doOnPropLocationChanged(const BoundPropertyData* record) override;
    void doOnPropVisibilityChanged(BoundPropertyData* record) override;

    bool autoFocus;
    std::vector<Qt::Key> ignoreKeys;
    QPointer<MiniToolBar> m_miniToolBar;
};

} // namespace kvon
