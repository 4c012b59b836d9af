#include <UIPlatform/API/Section.h>

#include <UIPlatform/API/Panel.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/impl/Panel/SectionImpl.h>

namespace kvon::uiplatform::panel {

using kvon::Platform::Properties::Property;

namespace {
constexpr int kSectionMarkerWarnings = 3;
constexpr int kSectionMarkerErrors = 4;

bool sectionMarkerNeedsAttention(int marker)
{
    return marker == kSectionMarkerWarnings || marker == kSectionMarkerErrors;
}
} // namespace

Section::Section(const std::string& title, bool collapsed, bool showTitleBar, const std::string& name,
                 const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : ContainerWidget(std::make_unique<kvon::SectionImpl>(styleSheet, configStyleSheet))
{
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    createProperty("collapsed", kvon::Dom(collapsed), Property::ReadWrite);
    createProperty("collapsedButtonToolTip", Property::ReadWrite);
    createProperty("showTitleBar", kvon::Dom(showTitleBar), Property::ReadWrite);
    m_implSubscriptions += getImpl()->collapsing.connect([this](bool c) { onCollapsing(c); });
    m_implSubscriptions += getImpl()->collapsed.connect([this](bool c) { onCollapsed(c); });
    setName(name);
}

Section::~Section()
{
    signals::disconnect_all(m_implSubscriptions, false);
}

std::string Section::getType() const
{
    return "Section";
}

kvon::SectionImpl* Section::getImpl() const
{
    return static_cast<kvon::SectionImpl*>(ContainerWidget::getImpl());
}

void Section::addRow(const RowPtr& row)
{
    addChild(row);
    if (row)
        row->buildURI();
}

void Section::addRows(const std::vector<RowPtr>& rows)
{
    addChildren(std::vector<WidgetPtr>(rows.begin(), rows.end()));
    for (const RowPtr& row : rows)
        if (row)
            row->buildURI();
}

void Section::insertRow(int index, const RowPtr& row)
{
    insertChild(index, row);
    if (row)
        row->buildURI();
}

Section::RowPtr Section::createRow(const WidgetPtr& widget, const std::string& name, const std::wstring& styleSheet,
                                   const std::wstring& configStyleSheet)
{
    auto row = std::make_shared<Row>(widget, name, styleSheet, configStyleSheet);
    addRow(row);
    return row;
}

void Section::addAsRow(const WidgetPtr& widget, const std::wstring& styleSheet)
{
    if (!widget || dynamic_cast<Row*>(widget.get()) || dynamic_cast<Section*>(widget.get())
        || dynamic_cast<Panel*>(widget.get()))
        return;
    addRow(std::make_shared<Row>(widget, std::string(), styleSheet, std::wstring()));
}

void Section::addAsRows(const std::vector<WidgetPtr>& widgets, const std::wstring& styleSheet)
{
    std::vector<RowPtr> rows;
    rows.reserve(widgets.size());
    for (const WidgetPtr& widget : widgets)
        rows.push_back(std::make_shared<Row>(widget, std::string(), styleSheet, std::wstring()));
    addRows(rows);
}

void Section::removeRow(const RowPtr& row)
{
    removeChild(row);
    getImpl()->polish();
}

void Section::removeRows(const std::vector<RowPtr>& rows)
{
    removeChildren(std::vector<WidgetPtr>(rows.begin(), rows.end()));
}

Section::RowPtr Section::getLastRow() const
{
    const std::vector<WidgetPtr> children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto row = std::dynamic_pointer_cast<Row>(*it))
            return row;
    return nullptr;
}

std::string Section::getTitle() const
{
    return getPropertyValue("title").asString();
}

bool Section::getCollapsed() const
{
    return getPropertyValue("collapsed").asBool(false);
}

std::string Section::getCollapsedButtonToolTip() const
{
    return getPropertyValue("collapsedButtonToolTip").asString();
}

bool Section::getShowTitleBar() const
{
    return getPropertyValue("showTitleBar").asBool(false);
}

bool Section::setTitle(const std::string& title)
{
    return setPropertyValue("title", kvon::Dom(title));
}

bool Section::setCollapsed(bool collapsed)
{
    return setPropertyValue("collapsed", kvon::Dom(collapsed));
}

bool Section::setCollapsedButtonToolTip(const std::string& toolTip)
{
    return setPropertyValue("collapsedButtonToolTip", kvon::Dom(toolTip));
}

bool Section::setShowTitleBar(bool show)
{
    return setPropertyValue("showTitleBar", kvon::Dom(show));
}

void Section::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    kvon::SectionImpl* impl = getImpl();
    if (name == "title")
        impl->setTitle(value.asString());
    else if (name == "collapsed")
        impl->setCollapsed(value.asBool(false));
    else if (name == "collapsedButtonToolTip")
        impl->setCollapsedButtonToolTip(value.asString());
    else if (name == "showTitleBar")
        impl->setShowTitleBar(value.asBool(false));
    else
        _setToolTipValue(name, value);
}

void Section::onCollapsing(bool collapsed)
{
    onWidgetValueChanged("collapsed", kvon::Dom(collapsed));
}

void Section::onCollapsed(bool collapsed)
{
    if (collapsed || !sectionMarkerNeedsAttention(getMarker()))
        return;
    for (const WidgetPtr& child : getChildren()) {
        auto* row = dynamic_cast<Row*>(child.get());
        if (row && sectionMarkerNeedsAttention(row->getMarker())) {
            getImpl()->ensureChildVisible(child);
            return;
        }
    }
}

} // namespace kvon::uiplatform::panel
