#pragma once

// Qt side of a drop-down section: its rows stacked top to bottom and their
// style-sheet states, recomputed on every change and every hover.

#include <UIPlatform/API/ContainerWidgetImpl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownSection.h>

#include <QPointer>

class QVBoxLayout;

namespace kvon {

class DropdownSectionImpl : public ContainerWidgetImpl {
public:
    DropdownSectionImpl(const std::wstring& styleSheet, const std::wstring& configStyleSheet);
    ~DropdownSectionImpl() override;

    QWidget* getQWidget() const override;
    QLayout* getLayout() const override;
    void onChildAdded(const WidgetPtr& child) override;
    void onChildRemoved(const WidgetPtr& child) override;

    bool rowIndexPair() const { return m_rowIndexPair; }
    void setRowIndexPair(bool pair);
    void setAddedToCap(uiplatform::dropdown::DropdownSection::AddedToCap cap) { m_addedToCap = cap; }
    void refreshRowStates() { updateUI(); }

protected:
    void updateUI() override;

private:
    QPointer<QWidget> m_widget;
    QVBoxLayout* m_layout = nullptr;
    uiplatform::dropdown::DropdownSection::AddedToCap m_addedToCap = uiplatform::dropdown::DropdownSection::NoCap;
    bool m_rowIndexPair = true;
    std::map<const void*, signals::connection> m_hoverSubscriptions;
};

} // namespace kvon
