#pragma once

// The face of a utility-bar selector: an icon button and the active item's
// name, elided to the room there is. A click anywhere on it flips its checked
// state; the style sheets read "hover" and "toggled" on its two children.
//
// Main thread only.

#include <Oriv_Platform/Math/BBox.h>

#include <QWidget>

#include <string>

class QPushButton;

namespace kvon::uiplatform {

namespace qt {
class QElideLabel;
}

class UtilityBarDropdownQWidget : public QWidget {
    Q_OBJECT

public:
    explicit UtilityBarDropdownQWidget(QWidget* parent = nullptr);
    ~UtilityBarDropdownQWidget() override;

    bool isChecked() const { return m_checked; }
    // Emits clicked with the new state when it changes.
    void setChecked(bool checked);
    void setActiveItem(const std::string& text);
    // Global screen box of the icon button.
    BBox<2, int> getAnchorObjectBounds() const;

Q_SIGNALS:
    void clicked(bool checked = false);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateSpecialStyleSheetState(const char* name, bool value);

    bool m_pressed = false;
    bool m_checked = false;
    QPushButton* m_activeItemIcon = nullptr;
    qt::QElideLabel* m_activeItem = nullptr;
};

} // namespace kvon::uiplatform
