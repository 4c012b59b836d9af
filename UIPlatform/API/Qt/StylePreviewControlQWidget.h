#pragma once

// The Qt side of the style preview control: title and value text on the
// left, the checkable manage button with the preview image on the right.
// Style sheets select on "m_Title", "m_Value", "m_LinkBtn" and the states
// "editEnabled", "hasOneValue" and "hasVariousValues".

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/BBox.h>
#include <signals.h>

#include <QIcon>
#include <QWidget>

#include <memory>
#include <string>

namespace kvon::uiplatform::widget {
class UIObject;
}

namespace kvon::uiplatform::qt {

class QElideLabel;
class QElidePushButton;

class StylePreviewControlQWidget : public QWidget {
    Q_OBJECT

public:
    explicit StylePreviewControlQWidget(widget::UIObject* owner = nullptr);
    ~StylePreviewControlQWidget() override;

    std::string getTitle() const;
    void setTitle(const std::string& title);
    // A string is one value (empty: none), an array various values.
    void setValue(const kvon::Dom& value);
    kvon::Dom getValue() const;
    void setValueVisible(bool visible);
    bool isValueVisible() const;
    void setLinkImage(const QIcon& icon);
    QIcon getLinkImage() const;
    void setLinkText(const std::string& text);
    std::string getLinkText() const;
    void setManageButtonChecked(bool checked);
    bool getManageButtonChecked() const;
    void setManageButtonToolTip(const std::string& toolTip);
    std::string getManageButtonToolTip() const;
    void setNoImageTitle(const std::string& title);
    void setNoImageTooltip(const std::string& toolTip);
    void setVariousValuesImageTitle(const std::string& title);
    void setVariousValuesImageTooltip(const std::string& toolTip);
    void setEditable(bool editable);
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    BBox<2, int> getManageButtonBounds() const;

    QElideLabel* titleLabel() const { return m_title; }
    QElideLabel* valueLabel() const { return m_value; }
    QElidePushButton* manageButton() const { return m_linkButton; }

    signals::signal<void(bool)> manageButtonClicked;

private:
    void updateEditWidgetStyleSheetState(const char* name, bool value);
    static void updateStyleSheetState(QWidget* widget, const char* name, bool value);

    QElideLabel* m_title = nullptr;
    QElideLabel* m_value = nullptr;
    QElidePushButton* m_linkButton = nullptr;
    std::string m_linkText;
    std::string m_noImageTitle;
    std::string m_noImageTooltip;
    std::string m_variousValuesTitle;
    std::string m_variousValuesTooltip;
    bool m_hasOneValue = false;
    bool m_hasVariousValues = false;
    bool m_notEditable = false;
    bool m_enabled = true;
};

} // namespace kvon::uiplatform::qt
