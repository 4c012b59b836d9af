#pragma once

// The stack column's header: the asset type with the manage and auto-hide
// buttons, the asset name and the breadcrumb bar. It keeps the buttons'
// enabled states and tool tips; the column moves by the rest of it.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/BBox.h>

#include <QPoint>

#include <string>

class QPushButton;
class QWidget;

namespace kvon {

namespace uiplatform::qt {
class EditableTextQWidget;
class QElideLineEdit;
}

class NavigateBarWidgetImp;

class StackHeader {
public:
    // Builds the header's rows in `parent` and adds it to the parent's
    // layout; owned through Qt parentage.
    void build(QWidget* parent);
    void applyTexts();

    QWidget* widget() const { return m_header; }
    uiplatform::qt::EditableTextQWidget* assetNameEdit() const { return m_lineEditAssetName; }
    NavigateBarWidgetImp* breadCrumbs() const { return m_breadCrumbs; }
    QPushButton* manageButton() const { return m_stackManageButton; }
    QPushButton* autoHideButton() const { return m_stackAutoHideButton; }

    void setAssetType(const std::string& text);
    std::string assetType() const;
    void setAssetName(const kvon::Dom& value);
    std::string assetNameText() const;
    void setAssetNameEditable(bool editable);
    bool isAssetNameEditable() const;
    void refreshAssetNameToolTip();
    void setNavigationItems(const kvon::Dom& items);
    void setNavigationSelection(const kvon::Dom& selection);

    void setManageButtonChecked(bool checked);
    bool isManageButtonChecked() const;
    void setManageButtonEnabled(bool enabled);
    bool isManageButtonEnabled() const { return m_manageButtonEnabled; }
    void setManageButtonToolTip(const std::string& text);
    BBox<2, int> manageButtonBounds() const;

    // Checks the button without its toggled notification.
    void setAutohideChecked(bool checked);
    void setAutohideButtonEnabled(bool enabled);
    bool isAutohideButtonEnabled() const { return m_autohideButtonEnabled; }
    void refreshAutohideToolTip();

    // Whether `point` (in `column`'s coordinates) grabs the header to move
    // the column: inside it but not on an enabled button or a breadcrumb.
    bool grabsAt(const QWidget* column, const QPoint& point) const;

private:
    void refreshManageButtonToolTip();

    QWidget* m_header = nullptr;
    uiplatform::qt::QElideLineEdit* m_lineEditAssetType = nullptr;
    QPushButton* m_stackManageButton = nullptr;
    QPushButton* m_stackAutoHideButton = nullptr;
    uiplatform::qt::EditableTextQWidget* m_lineEditAssetName = nullptr;
    NavigateBarWidgetImp* m_breadCrumbs = nullptr;
    bool m_manageButtonEnabled = true;
    bool m_autohideButtonEnabled = true;
    std::string m_manageButtonToolTip;
};

} // namespace kvon
