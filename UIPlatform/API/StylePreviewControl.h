#pragma once

// One style value of the selected features with a title, its text and a
// preview image on the manage button, from which the handler's picker
// opens. The handler draws the image of each value and hears of every new
// non-empty value. "value" holds a string (one value, "" for none) or an
// array (various values).

#include <UIPlatform/API/Widget.h>

#include <QIcon>

#include <memory>
#include <string>

namespace kvon {
class StylePreviewControlImpl;
}

namespace kvon::uiplatform::controls {

class IStylePreviewControlCallbackHandler;

class StylePreviewControl : public widget::Widget {
public:
    // `unused` is ignored; an empty style sheet stands for
    // "StylePreviewControl.qss".
    StylePreviewControl(std::shared_ptr<IStylePreviewControlCallbackHandler> handler, const std::string& title,
                        const kvon::Dom& value, const std::string& unused = std::string(),
                        const std::string& name = std::string(), const std::wstring& styleSheet = std::wstring(),
                        const std::wstring& configStyleSheet = std::wstring());
    ~StylePreviewControl() override;

    std::string getType() const override;
    bool setToolTip(const std::string& text) override;
    std::shared_ptr<Property> value() const override;

    std::shared_ptr<Property> title() const;
    std::shared_ptr<Property> editable() const;
    std::shared_ptr<Property> enabled() const;
    std::shared_ptr<Property> manageButtonChecked() const;
    std::shared_ptr<Property> manageButtonTooltip() const;
    std::shared_ptr<Property> noImageTitle() const;
    std::shared_ptr<Property> noImageTooltip() const;
    std::shared_ptr<Property> variousValuesImageTitle() const;
    std::shared_ptr<Property> variousValuesImageTooltip() const;

    std::string getTitle() const;
    // The text of a string value; "" for none and for various values.
    std::string getValue() const;
    bool getEditable() const;
    bool getEnabled() const;
    bool getManageButtonChecked() const;
    std::string getManageButtonToolTip() const;
    std::string getNoImageTitle() const;
    std::string getNoImageTooltip() const;
    std::string getVariousValuesImageTitle() const;
    std::string getVariousValuesImageTooltip() const;

    bool setTitle(const std::string& title);
    bool setEditable(bool editable);
    bool setManageButtonToolTip(const std::string& toolTip);
    bool setNoImageTitle(const std::string& title);
    bool setNoImageTooltip(const std::string& toolTip);
    bool setVariousValuesImageTitle(const std::string& title);
    bool setVariousValuesImageTooltip(const std::string& toolTip);
    void setEnabled(bool enabled);
    void setManageButtonChecked(bool checked);
    void setValue(const kvon::Dom& value);
    void setValue(const std::string& value);

    QIcon getLinkImage() const;
    void setLinkImage(const QIcon& icon);
    std::string getLinkText() const;
    void setLinkText(const std::string& text);
    bool isValueVisible() const;
    void setValueVisible(bool visible);
    BBox<2, int> getManageButtonBounds() const;

    std::shared_ptr<IStylePreviewControlCallbackHandler> getCallbackHandler() const;
    kvon::StylePreviewControlImpl* getImpl() const;

    // The user toggled the manage button (new checked state).
    signals::signal<void(bool)> manageButtonToggled;

    static widget::Widget* CreateSample();

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    void onManageButtonToggled(bool checked);
};

} // namespace kvon::uiplatform::controls
