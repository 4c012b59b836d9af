#pragma once

// The cloud-project filter of the home screen: a label with a drop-down
// button. The drop-down lists an all-models row, a sample-models row when
// the user has sample models, and one row per cloud project found among the
// user's models. Choosing a row makes it the application's active cloud
// project, clears the search text and tells the home screen. The choice is
// kept in the user settings. Main thread only.

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <signals.h>

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QPushButton;

namespace kvon {

namespace uiplatform::controls {
class SearchBox;
}
namespace uiplatform::dropdown {
class Dropdown;
class DropdownRow;
}
namespace uiplatform::qt {
class QElideLabel;
}

class FendraProjectFilterQWidget : public QWidget {
public:
    FendraProjectFilterQWidget();
    ~FendraProjectFilterQWidget() override;

    uiplatform::qt::QElideLabel* label() const { return m_label; }
    QPushButton* dropdownButton() const { return m_dropdownButton; }
    // The list of rows; not owned.
    uiplatform::dropdown::Dropdown* dropdown() const { return m_dropdown; }
    void setDropdown(uiplatform::dropdown::Dropdown* dropdown);

    void showDropdown();
    void hideDropdown();
    void setLabelText(const std::string& text);
    bool isEditable() const;
    void setEditable(bool editable);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void onDropdownDismissed();

    uiplatform::qt::QElideLabel* m_label = nullptr;
    QPushButton* m_dropdownButton = nullptr;
    uiplatform::dropdown::Dropdown* m_dropdown = nullptr;
    // The press that closed the open drop-down over the label must not
    // open it again.
    bool m_swallowNextPress = false;
    bool m_hiddenByFilter = false;
    int m_minimumDropdownWidth = 150;
    signals::connection m_dismissed;
};

class FendraProjectFilterWidget : public uiplatform::qt::QtHostWidget {
public:
    static constexpr const char* ALL_MODELS_KEY = "allModels";

    explicit FendraProjectFilterWidget(const std::string& name = std::string(),
                                       const std::wstring& styleSheet = std::wstring(),
                                       const std::wstring& dropdownStyleSheet = std::wstring(),
                                       uiplatform::widget::Widget* parent = nullptr,
                                       uiplatform::controls::SearchBox* searchBox = nullptr);
    ~FendraProjectFilterWidget() override;

    void addItem(const std::string& text, const std::string& key, bool special);
    void clearItems();
    std::shared_ptr<uiplatform::dropdown::Dropdown> getDropdown() const { return m_dropdown; }
    std::vector<std::string> getItems() const;
    bool hasItem(const std::string& key) const;
    bool getEditable() const;
    void setEditable(bool editable);
    // The selected key; empty for all models.
    std::string getSelectedProjectId() const;
    std::shared_ptr<uiplatform::dropdown::DropdownRow> getSelectedRow() const;
    // Selects the row and handles the choice as a click would.
    bool setSelectedRow(const std::string& key);
    void setDropDownStyleSheetFileName(const std::wstring& styleSheet);

    // The new selection key, empty for all models.
    signals::signal<void(const std::string&)> projectChanged;

protected:
    void setItems();
    void setSelectedItemLabelText(const std::string& text);

private:
    // What a row shows and is chosen by.
    struct ItemSpec {
        std::string text;
        std::string key;
        bool special = false;
        bool operator==(const ItemSpec& other) const
        {
            return text == other.text && key == other.key && special == other.special;
        }
    };

    struct ProjectRecord {
        std::wstring hubId;
        std::wstring hubName;
        std::wstring projectId;
        std::wstring projectName;
    };

    FendraProjectFilterQWidget* getWidgetUI() const;
    void onRowSelected(const uiplatform::dropdown::DropdownRow& row);
    bool loadSettings();
    void storeSettings() const;
    // Makes the rows those wanted, in order; rows already as wanted stay.
    void keepItems(const std::vector<ItemSpec>& wanted);

    std::shared_ptr<uiplatform::dropdown::Dropdown> m_dropdown;
    // The rows in their order, for clearing and listing them.
    std::vector<std::shared_ptr<uiplatform::dropdown::DropdownRow>> m_rows;
    // What each row of m_rows was made from.
    std::vector<ItemSpec> m_itemSpecs;
    std::string m_selectedKey;
    std::map<std::string, ProjectRecord> m_projects;
    bool m_populating = true;
    uiplatform::controls::SearchBox* m_searchBox = nullptr;
    signals::connection m_modelsConnection;
    signals::connection m_selectionConnection;
};

} // namespace kvon
