/*
 * Holds one panel's rows, its two string properties and its current view behind a private data
 * object. onRegistered has the factory make the view and onUnregistered destroys it, while rows
 * and properties stay. setRows replaces the row list and emits rowsSet, through which a connected
 * view learns of the change.
 */
#include "SharedPanel.h"

namespace kvon {

using Platform::Properties::Property;

class SharedPanel::Data : public Platform::Properties::PropertyList {
public:
    Data(const std::string& tag, const std::string& displayName, ViewFactory factory)
        : tag(tag), viewFactory(std::move(factory))
    {
        addProperty("display_name", Dom(displayName), Property::ReadWrite);
        addProperty("tag_default_position_after", Dom(std::string()), Property::ReadWrite);
    }
    ~Data() override = default;

    std::string tag;
    ViewFactory viewFactory;
    Rows rows;
    // Declared last and so destroyed first, while the properties that a view may have bound to
    // still exist.
    std::unique_ptr<IPanelView> panelView;
};

SharedPanel::SharedPanel(const std::string& tag, const std::string& displayName, ViewFactory viewFactory)
    : m_data(std::make_unique<Data>(tag, displayName, std::move(viewFactory)))
{
}

// Defaulted here because deleting Data through the unique_ptr needs its full definition.
SharedPanel::~SharedPanel() = default;

std::shared_ptr<Property> SharedPanel::displayName() const
{
    return m_data->getProperty("display_name");
}

std::string SharedPanel::getDisplayName() const
{
    return m_data->getPropertyValue("display_name").asString();
}

void SharedPanel::setDisplayName(const std::string& name)
{
    displayName()->setValue(Dom(name));
}

std::shared_ptr<Property> SharedPanel::tagDefaultPositionAfter() const
{
    return m_data->getProperty("tag_default_position_after");
}

std::string SharedPanel::getTagDefaultPositionAfter() const
{
    return m_data->getPropertyValue("tag_default_position_after").asString();
}

void SharedPanel::setTagDefaultPositionAfter(const std::string& tag)
{
    tagDefaultPositionAfter()->setValue(Dom(tag));
}

const std::string& SharedPanel::tag() const
{
    return m_data->tag;
}

IPanelView* SharedPanel::getPanelView() const
{
    return m_data->panelView.get();
}

const SharedPanel::Rows& SharedPanel::getRows() const
{
    return m_data->rows;
}

bool SharedPanel::hasData() const
{
    return !m_data->rows.empty();
}

void SharedPanel::onRegistered(StackFeature& feature)
{
    // The old view goes first, so that its panel is hidden before the new one exists.
    m_data->panelView.reset();
    // With an empty factory the panel has no view and getPanelView returns null.
    if (m_data->viewFactory)
        m_data->panelView = m_data->viewFactory(*this, feature);
}

void SharedPanel::onUnregistered(StackFeature&)
{
    m_data->panelView.reset();
}

void SharedPanel::setRows(Rows rows)
{
    // The previous rows live until every observer has seen them.
    Rows previous = std::move(m_data->rows);
    m_data->rows = std::move(rows);
    // Emitted even when both lists are equal, so observers have to compare them if they want to
    // skip needless work.
    rowsSet.emit(true, RowsSetArguments{*this, previous});
}

} // namespace kvon
