#pragma once

// The small flat button beside a labelled value that invites editing; the
// style sheet sizes and shows it by "editIndicatorButtonVisible" and by the
// owner's "editIndicatorVisible".

#include <UIPlatform/API/Qt/QElidePushButton.h>

#include <signals.h>

namespace kvon::uiplatform::qt {

class EditIndicator : public QElidePushButton {
    Q_OBJECT
    Q_PROPERTY(bool editIndicatorButtonVisible READ editIndicatorButtonVisible WRITE setEditIndicatorButtonVisible)

public:
    explicit EditIndicator(QWidget* parent = nullptr);
    ~EditIndicator() override;

    bool editIndicatorButtonVisible() const { return m_buttonVisible; }
    void setEditIndicatorButtonVisible(bool visible);

    // Clicked while enabled.
    signals::signal<void()> indicatorClicked;

private:
    bool m_buttonVisible = false;
};

} // namespace kvon::uiplatform::qt
