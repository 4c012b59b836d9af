/*
 * Stores an entry's changeable state in named properties, so that others can bind to a single
 * value and hear of its changes. Getters and setters convert between plain types and the Dom
 * values held there. The property names are repeated as literals and must agree between the
 * constructor and the accessors.
 */
#include <UIPlatform/API/SearchComboBoxItem.h>

namespace kvon::uiplatform {

// A null id becomes an empty key.
SearchComboBoxItem::SearchComboBoxItem(const char* id, const std::string& displayName, bool enabled, bool checked)
    : m_id(id ? id : "")
{
    addProperty("DisplayName", kvon::Dom(displayName), Property::ReadWrite);
    addProperty("Enabled", kvon::Dom(enabled), Property::ReadWrite);
    addProperty("Checked", kvon::Dom(checked), Property::ReadWrite);
}

SearchComboBoxItem::SearchComboBoxItem(const SearchComboBoxItem& other) = default;
SearchComboBoxItem& SearchComboBoxItem::operator=(const SearchComboBoxItem& other) = default;
SearchComboBoxItem::~SearchComboBoxItem() = default;

// The caller must lock the result before use; it does not keep the property alive.
std::weak_ptr<SearchComboBoxItem::Property> SearchComboBoxItem::displayName() const
{
    return getProperty("DisplayName");
}

std::weak_ptr<SearchComboBoxItem::Property> SearchComboBoxItem::enabled() const
{
    return getProperty("Enabled");
}

std::weak_ptr<SearchComboBoxItem::Property> SearchComboBoxItem::checked() const
{
    return getProperty("Checked");
}

std::string SearchComboBoxItem::getDisplayName() const
{
    return getPropertyValue("DisplayName").asString();
}

// False is also the fallback handed to the conversion.
bool SearchComboBoxItem::getEnabled() const
{
    return getPropertyValue("Enabled").asBool(false);
}

bool SearchComboBoxItem::getChecked() const
{
    return getPropertyValue("Checked").asBool(false);
}

void SearchComboBoxItem::setDisplayName(const std::string& displayName)
{
    if (getPropertyValue("DisplayName") != kvon::Dom(displayName))
        setPropertyValue("DisplayName", kvon::Dom(displayName));
}

void SearchComboBoxItem::setEnabled(bool enabled)
{
    if (getPropertyValue("Enabled") != kvon::Dom(enabled))
        setPropertyValue("Enabled", kvon::Dom(enabled));
}

// The comparison matters when a combo box applies, since it writes every entry back: with three
// entries and one changed tick, only that one tick is stored.
void SearchComboBoxItem::setChecked(bool checked)
{
    if (getPropertyValue("Checked") != kvon::Dom(checked))
        setPropertyValue("Checked", kvon::Dom(checked));
}

} // namespace kvon::uiplatform
