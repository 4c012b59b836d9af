#pragma once

// Qt side of the SlideMenu control: hosts a SlideMenuQWidget and forwards
// the control's operations to it.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <map>
#include <string>

namespace kvon {

namespace uiplatform::qt {
class SlideMenuQWidget;
}
namespace uiplatform::widget {
class Widget;
}

class SlideMenuImpl : public QtHostWidgetImpl {
public:
    SlideMenuImpl(const std::string& name, const std::wstring& styleSheetFileName,
                  const std::wstring& configStyleSheetFileName, QWidget* host = nullptr);
    ~SlideMenuImpl() override;

    // Null once Qt destroyed it.
    uiplatform::qt::SlideMenuQWidget* menuWidget() const;

    void addButton(uiplatform::widget::Widget* button, int index);
    void removeButton(uiplatform::widget::Widget* button);
    void holdRefresh(bool hold);
    int buttonId(uiplatform::widget::Widget* button) const;
    void setActiveButton(uiplatform::widget::Widget* button);
    // 0 to the left, 1 to the right.
    int direction() const;
    void setDirection(int direction);
    bool isExpanded() const;
    void setExpanded(bool expanded);
    void setMultiSelect(bool multiSelect);
    void setTooltip(const std::string& text);
    void updateMenuButtonsGeometry();

    void applyStyle() override;

    signals::signal<void()> animationFinished;

private:
    std::map<std::string, std::string> m_imageMap;
};

} // namespace kvon
