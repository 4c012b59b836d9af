#pragma once

// A compact menu of buttons behind one root button: closed it shows the root
// button and a label naming the chosen button; a click on the root button
// slides the row of menu buttons out (or back in) with an animation. The
// buttons are Button controls that the caller creates and adds; they form
// one button group, exclusive unless the menu is multi-select. The open
// state is the root button's checked state. Main thread only.

#include <UIPlatform/API/Widget.h>

#include <signals.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {
class SlideMenuImpl;
}

namespace kvon::uiplatform::controls {

class Button;

class SlideMenu : public widget::Widget {
public:
    enum Direction { toTheLeft = 0, toTheRight = 1 };

    // Buttons added or removed while a batch lives are marked and measured
    // once, when it ends (batches nest): a menu filled at once styles each
    // button once, with its checked state and properties set before that.
    class ButtonBatch {
    public:
        explicit ButtonBatch(const std::shared_ptr<SlideMenu>& menu);
        ~ButtonBatch();
        ButtonBatch(const ButtonBatch&) = delete;
        ButtonBatch& operator=(const ButtonBatch&) = delete;

    private:
        std::shared_ptr<SlideMenu> m_menu;
    };

    // `host`, when given, is the widget that will hold the menu: made under
    // it, the menu is styled there once, not alone and again when it joins.
    SlideMenu(const widget::UIObject* owner, const std::string& name, const std::wstring& styleSheetFileName,
              const std::wstring& configStyleSheetFileName, QWidget* host = nullptr);
    ~SlideMenu() override;

    // Index -1 appends. The list keeps the order of the calls.
    void addButton(const std::shared_ptr<Button>& button, int index);
    void removeButton(const std::shared_ptr<Button>& button);
    std::vector<std::shared_ptr<Button>> getButtons() const;
    // The widget that holds the buttons: a button made under it is styled
    // there once.
    QWidget* buttonHost() const;
    // -1 when the button is not in the menu.
    int getButtonId(const std::shared_ptr<Button>& button) const;
    // Checks the button and names it on the label of the closed menu.
    bool setButtonActive(const std::shared_ptr<Button>& button);

    Direction direction() const;
    void setDirection(Direction direction);
    bool isExpanded() const;
    // Opens or closes at once, without animation.
    void setExpanded(bool expanded);
    // Re-applies the open or closed state without animation.
    void updateMenuButtonsGeometry();

    std::shared_ptr<Property> multiSelect() const;
    bool isMultiSelect() const;
    bool setMultiSelect(bool multiSelect);
    std::shared_ptr<Property> tooltip() const;
    std::string getTooltip() const;
    bool setTooltip(const std::string& text);

    std::string getType() const override;

    // Each time the open or close animation has finished.
    signals::signal<void()> animationFinished;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::SlideMenuImpl* getImpl() const;

private:
    std::vector<std::shared_ptr<Button>> m_buttons;
};

} // namespace kvon::uiplatform::controls
