#include "RoadComponentDimensionsViewModel.h"

#include "RoadComponentPropertiesViewModel.h"

#include <QCoreApplication>
#include <QString>

#include <cmath>

namespace kvon {

using ComponentVM = RoadComponentPropertiesViewModel;

namespace {

std::string rcdvmTr(const char* text)
{
    return QCoreApplication::translate("kvon::RoadComponentDimensionsViewModel", text).toUtf8().toStdString();
}

} // namespace

RoadComponentDimensionsViewModel::RoadComponentDimensionsViewModel(const ComponentModel::RoadDecoration& decoration,
                                                                   Store store, PictureFile picture)
    : m_decoration(decoration), m_store(std::move(store)), m_picture(std::move(picture))
{
    const int group = addGroup("DecorationDimensions", "Decoration Dimensions");
    DimensionPropertyInfo size;
    size.groupIndex = group;
    size.name = ComponentVM::Size;
    size.displayName = "Size";
    size.tooltip = "Scale of the decoration's part";
    size.unitType = UT_Dimensionless;
    addDimension(size, Dom(decoration.size), true);
    DimensionPropertyInfo offset;
    offset.groupIndex = group;
    offset.name = ComponentVM::Offset;
    offset.displayName = "Offset";
    offset.tooltip = "Distance of the decoration from the road's edge";
    offset.unitType = UT_Length;
    addDimension(offset, Dom(decoration.offset), true);
}

RoadComponentDimensionsViewModel::~RoadComponentDimensionsViewModel() = default;

void RoadComponentDimensionsViewModel::reset(const ComponentModel::RoadDecoration& decoration)
{
    discardPendingChanges();
    m_decoration = decoration;
    setDimensionValue(ComponentVM::Size, Dom(decoration.size));
    setDimensionValue(ComponentVM::Offset, Dom(decoration.offset));
}

std::string RoadComponentDimensionsViewModel::thumbnailPath() const
{
    return m_picture && !m_decoration.style.empty() ? m_picture(m_decoration.style) : std::string();
}

std::string RoadComponentDimensionsViewModel::descriptionText() const
{
    const size_t slash = m_decoration.style.find_last_of('/');
    const std::string name = slash == std::string::npos ? m_decoration.style : m_decoration.style.substr(slash + 1);
    return QString::fromStdString(rcdvmTr("%1, from station %2 to %3"))
        .arg(QString::fromStdString(name))
        .arg(m_decoration.start, 0, 'f', 2)
        .arg(m_decoration.end, 0, 'f', 2)
        .toStdString();
}

void RoadComponentDimensionsViewModel::setPart(const std::string& catalogPath, const std::string& partName)
{
    const std::string style = partName.empty() ? catalogPath : catalogPath + "/" + partName;
    if (style.empty() || style == m_decoration.style)
        return;
    addPendingChange(ComponentVM::Style, Dom(style));
}

bool RoadComponentDimensionsViewModel::acceptsValue(const std::string& name, const Dom& value, std::wstring& why) const
{
    const double v = value.isNumber() ? value.asDouble() : NAN;
    if (!std::isfinite(v)) {
        why = L"Enter a number.";
        return false;
    }
    if (name == ComponentVM::Size && v <= 0.0) {
        why = L"The size of a decoration must be greater than zero.";
        return false;
    }
    return true;
}

bool RoadComponentDimensionsViewModel::saveValues(const Values& values)
{
    std::wstring why;
    if (!m_store || !m_store(values, why))
        return false;
    for (const auto& [name, value] : values) {
        if (name == ComponentVM::Style)
            m_decoration.style = value.asString();
        else if (name == ComponentVM::Size)
            m_decoration.size = value.asDouble();
        else if (name == ComponentVM::Offset)
            m_decoration.offset = value.asDouble();
    }
    return true;
}

} // namespace kvon
