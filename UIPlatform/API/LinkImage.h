#pragma once

// An image button with a link and an optional info text beside it and two
// optional action buttons beneath it. It reports clicks on each; the
// caller decides what they do. Properties: "link" (the caller's value,
// shown nowhere), "editable", "enabled" (no effect), "linkEnabled",
// "imageEnabled". The image, texts and action buttons are set directly.

#include <UIPlatform/API/Widget.h>

#include <QColor>
#include <QIcon>

#include <signals.h>

#include <memory>
#include <string>

namespace kvon {
class LinkImageImpl;
}

namespace kvon::uiplatform::controls {

class LinkImage : public widget::Widget {
public:
    static constexpr const char* TypeName = "LinkImage";
    static constexpr const char* PropertyLink = "link";
    static constexpr const char* PropertyEditable = "editable";
    static constexpr const char* PropertyEnabled = "enabled";
    static constexpr const char* PropertyLinkEnabled = "linkEnabled";
    static constexpr const char* PropertyImageEnabled = "imageEnabled";

    explicit LinkImage(const std::wstring& styleSheet = std::wstring(), const std::string& name = std::string());
    ~LinkImage() override;

    std::string getType() const override;
    // "link".
    std::shared_ptr<Property> value() const override;

    std::shared_ptr<Property> linkProperty() const;
    std::string linkValue() const;
    bool setLinkValue(const std::string& value);
    std::shared_ptr<Property> editable() const;
    // "editable", as editable() is.
    std::shared_ptr<Property> enabled() const;
    std::shared_ptr<Property> linkEnabled() const;
    std::shared_ptr<Property> imageEnabled() const;
    bool getEditable() const;
    bool setEditable(bool editable);

    void setImage(const QColor& color);
    void setImage(const QIcon& icon);
    void setImagePath(const std::string& path);
    const std::string& imagePath() const;
    void setImageToolTip(const std::string& text);
    void setLinkText(const std::string& text);
    std::string linkText() const;
    void setLinkInfo(const std::string& text);
    std::string linkInfo() const;
    void setLinkInfoVisible(bool visible);
    bool getLinkInfoVisible() const;
    void setActionOneIconPath(const std::string& path);
    const std::string& actionOneIconPath() const;
    void setActionOneToolTip(const std::string& text);
    void setActionOneVisible(bool visible);
    bool getActionOneVisible() const;
    void setActionTwoIconPath(const std::string& path);
    const std::string& actionTwoIconPath() const;
    void setActionTwoToolTip(const std::string& text);
    void setActionTwoVisible(bool visible);
    bool getActionTwoVisible() const;

    static widget::Widget* CreateSample();

    signals::signal<void()> actionOneClicked;
    signals::signal<void()> actionTwoClicked;
    signals::signal<void()> linkClicked;
    signals::signal<void()> imageClicked;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    kvon::LinkImageImpl* getImpl() const;
};

} // namespace kvon::uiplatform::controls
