#pragma once

// The drop-down of the search combo box: a frameless tool window under the
// search field with the checkable items (groups "Available" and
// "Selected"), filtered by the field's text, and Apply and Cancel. It never
// takes focus, so the field keeps the keyboard.

#include <UIPlatform/API/Qt/UIPlatformShadedQWidget.h>

#include <Oriv_Json/Dom.h>
#include <signals.h>

#include <string>

class QPushButton;

namespace kvon::uiplatform {

class SearchItemViewModel;
class SearchItemViewProxyModel;
class SearchTreeView;

class SearchDropdownQWidget : public qt::UIPlatformShadedQWidget {
    Q_OBJECT

public:
    explicit SearchDropdownQWidget(QWidget* parent);
    ~SearchDropdownQWidget() override;

    void setItems(const kvon::Dom& items);
    void addItem(const kvon::Dom& item);
    void removeItem(const std::string& id);
    kvon::Dom getItems() const;
    void setFilterText(const std::string& text);

    SearchItemViewModel* model() const { return m_model; }
    SearchItemViewProxyModel* proxyModel() const { return m_proxy; }
    SearchTreeView* treeView() const { return m_tree; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    signals::signal<void(const char*, bool)> itemCheckChanged;
    signals::signal<void()> applied;
    signals::signal<void()> cancelled;

private:
    void sortAndFit();

    SearchTreeView* m_tree = nullptr;
    SearchItemViewModel* m_model = nullptr;
    SearchItemViewProxyModel* m_proxy = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

} // namespace kvon::uiplatform
