#pragma once

// Qt side of the LabeledIconButton control.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <string>

namespace kvon {

namespace uiplatform::qt {
class LabeledIconButtonQWidget;
}

class LabeledIconButtonImpl : public QtHostWidgetImpl {
public:
    // An empty style sheet picks "LabeledIconButton_PanelStyle.qss" for a
    // panel drop-down style (non-zero), else "LabeledIconButton.qss".
    LabeledIconButtonImpl(const std::string& iconName, int dropdownStyle, const std::wstring& styleSheetFileName);
    ~LabeledIconButtonImpl() override;

    // Null once Qt destroyed it.
    uiplatform::qt::LabeledIconButtonQWidget* buttonWidget() const;

    void setText(const std::string& text);
    void setIcon(const std::string& iconName);
    void setRightAligned(bool rightAligned);
    void setElideMode(bool elide);
    void setEnabled(bool enabled);
    void setDistributed(bool distributed);
    void setSelected(bool selected);
    void setLabelClickable(bool clickable);

    void applyStyle() override;

    signals::signal<void()> clicked;
    signals::signal<void()> toolTipRequested;

private:
    std::string m_iconName;
};

} // namespace kvon
