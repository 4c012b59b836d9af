/*
 * Keeps the title, the selected key and the editable flag of a combo box as properties and hands
 * their values to the implementation, which drives the line widget and the popup list. Setters
 * write a property; setWidgetValue turns a property value into what the line shows. A pick travels
 * the other way: the implementation emits entryPicked, and the handler stores the row's key
 * through setSelectedItemKey, the same entry that callers use. Keys are matched as text, so
 * numeric values go through KeyText first.
 */
#include <UIPlatform/API/impl/Dropdown/LabeledDropdown.h>

#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownImpl.h>

#include <Oriv_Platform/CleanupGuard.h>

#include <QString>

#include <typeinfo>

namespace kvon::uiplatform::dropdown {

namespace {
// The constant exists for its initializer, which ties the type to CreateSample during static
// initialization, before any explicit call into this code.
const bool g_labeledDropdownSampleRegistered =
    widget::Widget::RegisterClassName(typeid(LabeledDropdown), &LabeledDropdown::CreateSample);
} // namespace

LabeledDropdown::LabeledDropdown(const std::string& title, const std::string& name, Dropdown::Style style,
                                 const std::wstring& configStyleSheet)
    : Widget(std::make_unique<kvon::LabeledDropdownImpl>(style, configStyleSheet))
{
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    createProperty("selectedItemKey", Property::ReadWrite);
    createProperty("editable", kvon::Dom(true), Property::ReadWrite);
    m_picked = getImpl()->entryPicked.connect([this](const DropdownRow& row) { setSelectedItemKey(row.getKey()); });
    setName(name);
}

LabeledDropdown::~LabeledDropdown()
{
    // The handler captures this, so it is cut off here, while the implementation that emits the
    // signal still exists; the base class releases that later.
    m_picked.disconnect(false);
}

widget::Widget* LabeledDropdown::CreateSample()
{
    auto* sample = new LabeledDropdown("Select one", "sample");
    sample->addItem("kOne", "One");
    sample->addItem("kTwo", "two");
    sample->addItem("kThree", "three");
    return sample;
}

kvon::LabeledDropdownImpl* LabeledDropdown::getImpl() const
{
    return static_cast<kvon::LabeledDropdownImpl*>(Widget::getImpl());
}

Dropdown* LabeledDropdown::getDropdown() const
{
    return getImpl()->getDropdown();
}

std::string LabeledDropdown::getType() const
{
    return "LabeledDropdown";
}

std::shared_ptr<LabeledDropdown::Property> LabeledDropdown::value() const
{
    return selectedItemKey();
}

void LabeledDropdown::update(const std::function<void()>& function, bool adjustSize)
{
    // The popup's update is nested inside the control's own, so one function fills both under a
    // single batch. The inner call passes true whatever adjustSize says: the list may change size
    // even when the line must not, as in setItems.
    Widget::update([&] { getDropdown()->update(function, true); }, adjustSize);
}

void LabeledDropdown::addItem(const std::string& text, const std::string& key)
{
    // An entry without a key uses its text as the key, so addItem("One") is found by
    // hasItem("One"). The overload that takes a widget passes its key on unchanged.
    getImpl()->addItem(text, key.empty() ? text : key);
}

void LabeledDropdown::addItem(const std::shared_ptr<widget::Widget>& widget, const std::string& text,
                              const std::string& key)
{
    getImpl()->addItem(widget, text, key);
}

void LabeledDropdown::clearItems()
{
    getDropdown()->clear();
}

void LabeledDropdown::setItems(const kvon::Dom& items, const Filler& filler)
{
    // Without a filler the call ends here and the existing entries stay. With one, nothing is
    // cleared beforehand; the filler receives this control and decides what to remove or add.
    if (!filler)
        return;
    Dropdown* dropdown = getDropdown();
    dropdown->setShowSelected(false);
    // The guard is declared before update runs, so showing the selection is switched back on after
    // the whole batch has ended, also when the filler throws.
    const kvon::cleanup_guard restore([dropdown] { dropdown->setShowSelected(true); });
    update([&] { filler(this, items); }, false);
}

std::vector<std::string> LabeledDropdown::getItems() const
{
    return getImpl()->getItemTexts();
}

std::string LabeledDropdown::KeyText(const kvon::Dom& key)
{
    if (key.isInt())
        return std::to_string(key.asInt());
    // Twelve significant digits hide binary rounding noise: 0.1 + 0.2 becomes "0.3" and 45.0
    // becomes "45", equal to the text of the integer 45. From 1e12 upwards the 'g' format switches
    // to an exponent, "1e+12".
    if (key.isDouble())
        return QString::number(key.asDouble(), 'g', 12).toStdString();
    return key.asString("");
}

bool LabeledDropdown::hasItem(const std::string& key) const
{
    return getDropdown()->getRow(key) != nullptr;
}

std::string LabeledDropdown::getSelectedItemKey() const
{
    return KeyText(getPropertyValue("selectedItemKey"));
}

bool LabeledDropdown::setSelectedItemKey(const std::string& key)
{
    // The property is written first, and a refused write leaves the list's selection alone. After
    // an accepted write the result is that of the row selection, so false can also come from the
    // list.
    if (!setPropertyValue("selectedItemKey", kvon::Dom(key)))
        return false;
    return getImpl()->setSelectedRow(key);
}

std::string LabeledDropdown::getTitle() const
{
    return getPropertyValue("title").asString("");
}

bool LabeledDropdown::setTitle(const std::string& title)
{
    return setPropertyValue("title", kvon::Dom(title));
}

bool LabeledDropdown::getEditable() const
{
    return getPropertyValue("editable").asBool(false);
}

bool LabeledDropdown::setEditable(bool editable)
{
    return setPropertyValue("editable", kvon::Dom(editable));
}

std::shared_ptr<LabeledDropdown::Property> LabeledDropdown::title() const
{
    return getProperty("title");
}

std::shared_ptr<LabeledDropdown::Property> LabeledDropdown::selectedItemKey() const
{
    return getProperty("selectedItemKey");
}

std::shared_ptr<LabeledDropdown::Property> LabeledDropdown::editable() const
{
    return getProperty("editable");
}

void LabeledDropdown::setDropDownStyleSheetFileName(const std::wstring& name)
{
    getImpl()->setDropdownStyleSheetFileName(name);
}

void LabeledDropdown::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "title") {
        getImpl()->setTitle(value.asString(""));
    } else if (name == "editable") {
        getImpl()->setEditable(value.asBool(false));
    } else if (name == "selectedItemKey") {
        // The label shows the row's text when the key selects a row, otherwise the key itself.
        // With an entry of key "2" and text "Two", the number 2 shows "Two", while 7 without such
        // an entry shows "7".
        std::string shown = KeyText(value);
        if (getImpl()->setSelectedRow(shown))
            if (auto row = getImpl()->getSelectedRow())
                shown = row->getText();
        getImpl()->setSelectedItemLabelText(shown);
    } else {
        _setToolTipValue(name, value);
    }
}

} // namespace kvon::uiplatform::dropdown
