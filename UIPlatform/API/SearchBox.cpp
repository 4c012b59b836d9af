/*
 * Keeps the field's text in one property that connects program code and the inner widget. A user
 * entry arrives from the inner widget as textCommitted, is offered to the property, and is
 * announced through textChanged only if accepted. In the other direction, setWidgetValue carries a
 * property value into the inner widget. Reads of the text and the search condition go to the
 * property, while the hint text lives in the inner widget alone.
 */
#include "SearchBox.h"

#include <UIPlatform/API/impl/Widget/SearchBoxImpl.h>

namespace kvon::uiplatform::controls {

namespace {
const char kSearchBoxTextProperty[] = "SearchBox.text";
}

SearchBox::SearchBox(const std::string& name, const std::wstring& styleSheetFileName, widget::Widget* parent)
    : Widget(std::make_unique<kvon::SearchBoxImpl>(styleSheetFileName))
{
    createProperty(kSearchBoxTextProperty, Property::ReadWrite);
    // The callback captures this, so it relies on the inner widget not committing text once this
    // object is gone.
    impl()->textCommitted.connect([this](const std::string& text) { onTextChanged(text); });
    setParent(parent);
    setName(name);
    buildURI();
}

SearchBox::~SearchBox()
{
    textChanged.disconnect_all(true);
}

// The downcast holds because the constructor hands the base class a SearchBoxImpl.
kvon::SearchBoxImpl* SearchBox::impl() const
{
    return static_cast<kvon::SearchBoxImpl*>(getImpl());
}

std::string SearchBox::getText() const
{
    return getPropertyValue(kSearchBoxTextProperty).asString();
}

bool SearchBox::setText(const std::string& text)
{
    return setPropertyValue(kSearchBoxTextProperty, Dom(text));
}

void SearchBox::resetText()
{
    setText(std::string());
}

// A plain pointer without ownership; it does not keep the property alive.
SearchBox::Property* SearchBox::text() const
{
    return getProperty(kSearchBoxTextProperty).get();
}

// Parsed afresh on each call, so the result carries no match progress and does not follow later
// edits.
SearchCondition SearchBox::getSearchCondition(const std::locale& locale) const
{
    return SearchCondition::ParseSearchString(getText(), locale);
}

std::string SearchBox::getHintText() const
{
    return impl()->getHintText();
}

void SearchBox::setHintText(const std::string& text)
{
    impl()->setHintText(text);
}

std::string SearchBox::getType() const
{
    return "SearchBox";
}

void SearchBox::onTextChanged(const std::string& text)
{
    if (onWidgetValueChanged(kSearchBoxTextProperty, Dom(text)))
        textChanged.emit(true, text);
}

// Any name other than the text property is passed on as a possible tool tip value.
void SearchBox::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == kSearchBoxTextProperty)
        impl()->setText(value.asString());
    else
        _setToolTipValue(name, value);
}

} // namespace kvon::uiplatform::controls
