/*
 * The child widgets are created in the constructor and owned through Qt's parent links, whereas
 * the list is only borrowed. Whoever owns the list calls setDropdownWidget before the line can
 * open anything, and again with null before destroying it.
 */
#pragma once

// The labeled drop-down's line: title, selected text and the button that
// opens the list under itself.

#include <signals.h>

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace kvon::uiplatform::qt {
class QElideLabel;
}
namespace kvon::uiplatform::dropdown {
class Dropdown;
}

namespace kvon {

class LabeledDropdownQWidget : public QWidget {
    Q_OBJECT

public:
    LabeledDropdownQWidget();
    ~LabeledDropdownQWidget() override;

    void setDropdownWidget(uiplatform::dropdown::Dropdown* dropdown);
    void showDropdown();
    void hideDropdown();
    void setTitle(const std::string& title);
    std::string getTitle() const;
    void setSelectedItemLabelText(const std::string& text);
    void setEditable(bool editable);
    bool getEditable() const;

    QPushButton* dropdownButton() const { return m_button; }
    uiplatform::qt::QElideLabel* selectedItemLabel() const { return m_selected; }
    uiplatform::qt::QElideLabel* titleLabel() const { return m_title; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void onDropdownButtonPressed();
    void onFocusLost();
    void alignDropdownWidget();

    uiplatform::qt::QElideLabel* m_title = nullptr;
    uiplatform::qt::QElideLabel* m_selected = nullptr;
    QPushButton* m_button = nullptr;
    // Not owned. While it is null, showing, hiding and aligning do nothing.
    uiplatform::dropdown::Dropdown* m_dropdown = nullptr;
    signals::connection m_focusLost;
    // Set when the popup loses focus with the cursor over the selected text; the next press that
    // reaches the line clears it.
    bool m_swallowNextPress = false;
    // Set after hideDropdown has closed a visible list; the next focusLost or a newly attached
    // list clears it.
    bool m_hiddenByWidget = false;
};

} // namespace kvon
