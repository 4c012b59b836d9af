#pragma once

// One entry of a search combo box: a fixed key and the properties
// "DisplayName", "Enabled" and "Checked". The setters store only a changed
// value, so an unchanged one notifies nobody.

#include <Oriv_Platform/Properties/PropertyList.h>

#include <memory>
#include <string>

namespace kvon::uiplatform {

class SearchComboBoxItem : public kvon::Platform::Properties::PropertyList {
public:
    using Property = kvon::Platform::Properties::Property;

    SearchComboBoxItem(const char* id, const std::string& displayName, bool enabled, bool checked);
    SearchComboBoxItem(const SearchComboBoxItem& other);
    SearchComboBoxItem& operator=(const SearchComboBoxItem& other);
    ~SearchComboBoxItem() override;

    const char* id() const { return m_id.c_str(); }

    std::weak_ptr<Property> displayName() const;
    std::weak_ptr<Property> enabled() const;
    std::weak_ptr<Property> checked() const;

    std::string getDisplayName() const;
    bool getEnabled() const;
    bool getChecked() const;

    void setDisplayName(const std::string& displayName);
    void setEnabled(bool enabled);
    void setChecked(bool checked);

private:
    std::string m_id;
};

} // namespace kvon::uiplatform
