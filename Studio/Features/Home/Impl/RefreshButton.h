#pragma once

// The home screen's refresh button: a labelled icon button that F5 presses
// too, while it is visible and enabled.

#include <UIPlatform/API/LabeledIconButton.h>

class QAction;

namespace kvon {

class RefreshButton : public uiplatform::controls::LabeledIconButton {
public:
    explicit RefreshButton(uiplatform::widget::UIObject* parent);
    ~RefreshButton() override;

    QAction* refreshAction() const { return m_refreshAction; }

private:
    // Owned by the button's Qt widget.
    QAction* m_refreshAction = nullptr;
};

} // namespace kvon
