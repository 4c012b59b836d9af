#pragma once

// Qt side of a drop-down: owns the popup (unless Qt destroyed it first),
// places it at an anchor box, keeps the caps and the rows' style-sheet
// states, the list height and the owner's "visible" property in step.

#include <UIPlatform/API/ContainerWidgetImpl.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>

#include <QPointer>

#include <memory>

namespace kvon {

class DropdownQWidget;

class DropdownImpl : public ContainerWidgetImpl {
public:
    DropdownImpl(QWidget* parent, uiplatform::dropdown::Dropdown::Style style, const std::wstring& configStyleSheet);
    ~DropdownImpl() override;

    // The public drop-down whose "visible" the popup writes back.
    void setOwner(uiplatform::dropdown::Dropdown* owner) { m_owner = owner; }

    QWidget* getQWidget() const override;
    QLayout* getLayout() const override;
    void show() override;
    void hide() override;
    void onChildAdded(const WidgetPtr& child) override;
    void onChildInserted(int index, const WidgetPtr& child) override;
    void onChildRemoved(const WidgetPtr& child) override;

    DropdownQWidget* popup() const;
    void showAnchored(const BBox<2, int>& anchorBox);
    void ensureRowVisible(QWidget* row);
    void showAnchor(bool show);
    std::shared_ptr<uiplatform::dropdown::DropdownRow> getTopCap();
    std::shared_ptr<uiplatform::dropdown::DropdownRow> getBottomCap();
    void setTopBottomCapDisableHover(bool disable);
    void setFlatCap(bool flat) { m_flatCap = flat; }
    bool getFlatCap() const { return m_flatCap; }
    void setTopCapVisible(bool visible);
    bool getTopCapVisible() const { return m_topCapVisible; }
    void setBottomCapVisible(bool visible);
    bool getBottomCapVisible() const { return m_bottomCapVisible; }
    void setOverrideTopCapsVisibilityOnScrollbar(bool override);
    bool getOverrideTopCapsVisibilityOnScrollbar() const { return m_overrideTopCaps; }
    void setCustomScrollAreaHeight(int height) { m_maxListHeight = height; }
    int getCustomScrollAreaHeight() const { return m_maxListHeight; }
    // Cap visibility, the rows' style-sheet states and the list height.
    void refresh();

    signals::signal<void()> resized;

protected:
    void updateUI() override;

private:
    std::shared_ptr<uiplatform::dropdown::DropdownRow> makeCap(QLayout* layout);
    void onVisibilityChanging(bool visible, bool* cancel);
    void onHeightDragged(int height);

    QPointer<DropdownQWidget> m_popup;
    uiplatform::dropdown::Dropdown* m_owner = nullptr;
    bool m_visibilitySync = false;
    std::shared_ptr<uiplatform::dropdown::DropdownRow> m_topCap;
    std::shared_ptr<uiplatform::dropdown::DropdownRow> m_bottomCap;
    uiplatform::dropdown::Dropdown::Style m_style;
    std::wstring m_configStyleSheet;
    int m_maxListHeight = -1;
    bool m_flatCap = false;
    bool m_topCapVisible = false;
    bool m_bottomCapVisible = false;
    bool m_overrideTopCaps = true;
    bool m_capsHoverDisabled = false;
    bool m_scrollBarShown = false;
    signals::connections m_popupSubscriptions;
};

} // namespace kvon
