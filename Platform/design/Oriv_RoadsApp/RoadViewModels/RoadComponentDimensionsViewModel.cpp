/*
 * Shows a road decoration as five dimension rows, checks what is entered and hands confirmed
 * values to the owner's store function. m_decoration holds the last known stored state, and the
 * path, picture and description are read from it, so they do not follow an edit until it is saved.
 * A picked part has no row: it waits as a pending change under the Style key. On saving, the store
 * runs first and the held copy follows only if it succeeds.
 */
#include "RoadComponentDimensionsViewModel.h"

#include "RoadComponentPropertiesViewModel.h"

#include <QCoreApplication>
#include <QString>

#include <cmath>

namespace kvon {

using ComponentVM = RoadComponentPropertiesViewModel;

namespace {

// Looks the text up under this class's translation context and gives it back as UTF-8.
std::string rcdvmTr(const char* text)
{
    return QCoreApplication::translate("kvon::RoadComponentDimensionsViewModel", text).toUtf8().toStdString();
}

} // namespace

// The row names are the keys that reset, acceptsValue and saveValues compare with and that the
// store receives, so a new row has to be added in those places too.
RoadComponentDimensionsViewModel::RoadComponentDimensionsViewModel(const ComponentModel::RoadDecoration& decoration,
                                                                   Store store, PictureFile picture)
    : m_decoration(decoration), m_store(std::move(store)), m_picture(std::move(picture))
{
    const int group = addGroup("DecorationDimensions", "Decoration Dimensions");
    const auto row = [&](const char* name, const char* displayName, const char* tooltip, UnitType unit, double value) {
        DimensionPropertyInfo info;
        info.groupIndex = group;
        info.name = name;
        info.displayName = displayName;
        info.tooltip = tooltip;
        info.unitType = unit;
        addDimension(info, Dom(value), true);
    };
    row(ComponentVM::Size, "Size", "Scale of the decoration's part", UT_Dimensionless, decoration.size);
    row(ComponentVM::Offset, "Offset", "Distance of the decoration from the road's edge", UT_Length, decoration.offset);
    row(ComponentVM::Spacing, "Spacing", "Distance between the decoration's instances along the road", UT_Length,
        decoration.spacing);
    row(ComponentVM::SpacingOffset, "Spacing Offset", "Distance of the first instance from the decoration's start",
        UT_Length, decoration.spacingOffset);
    // Just the third rotation component is shown and edited; the other two stay as they came.
    row(ComponentVM::Rotation, "Rotation", "Turn of the decoration's part about its vertical axis", UT_Angle,
        decoration.rotation[2]);
}

RoadComponentDimensionsViewModel::~RoadComponentDimensionsViewModel() = default;

// Pending changes go first, so an edit meant for the earlier decoration can't be saved onto this
// one.
void RoadComponentDimensionsViewModel::reset(const ComponentModel::RoadDecoration& decoration)
{
    discardPendingChanges();
    m_decoration = decoration;
    setDimensionValue(ComponentVM::Size, Dom(decoration.size));
    setDimensionValue(ComponentVM::Offset, Dom(decoration.offset));
    setDimensionValue(ComponentVM::Spacing, Dom(decoration.spacing));
    setDimensionValue(ComponentVM::SpacingOffset, Dom(decoration.spacingOffset));
    setDimensionValue(ComponentVM::Rotation, Dom(decoration.rotation[2]));
}

std::string RoadComponentDimensionsViewModel::thumbnailPath() const
{
    // The picture function may be empty and is called only for a style that is set; otherwise the
    // path is empty.
    return m_picture && !m_decoration.style.empty() ? m_picture(m_decoration.style) : std::string();
}

std::string RoadComponentDimensionsViewModel::descriptionText() const
{
    // Takes the last piece of the style: "a/b" gives "b", and a style without a slash is used
    // whole.
    const size_t slash = m_decoration.style.find_last_of('/');
    const std::string name = slash == std::string::npos ? m_decoration.style : m_decoration.style.substr(slash + 1);
    return QString::fromStdString(rcdvmTr("%1, from station %2 to %3"))
        .arg(QString::fromStdString(name))
        .arg(m_decoration.start, 0, 'f', 2)
        .arg(m_decoration.end, 0, 'f', 2)
        .toStdString();
}

// Joins catalogue and part with a slash, or takes the catalogue alone when no part is named. An
// empty result or the style already held adds no change.
void RoadComponentDimensionsViewModel::setPart(const std::string& catalogPath, const std::string& partName)
{
    const std::string style = partName.empty() ? catalogPath : catalogPath + "/" + partName;
    if (style.empty() || style == m_decoration.style)
        return;
    addPendingChange(ComponentVM::Style, Dom(style));
}

bool RoadComponentDimensionsViewModel::acceptsValue(const std::string& name, const Dom& value, std::wstring& why) const
{
    // Anything that is no number becomes NaN, so one finite check refuses it together with
    // infinity. Offset, spacing offset and rotation have no further limit and may be negative.
    const double v = value.isNumber() ? value.asDouble() : NAN;
    if (!std::isfinite(v)) {
        why = L"Enter a number.";
        return false;
    }
    if (name == ComponentVM::Size && v <= 0.0) {
        why = L"The size of a decoration must be greater than zero.";
        return false;
    }
    // The message spells out the 0.5 m, so it has to be changed along with
    // MinimumDecorationSpacing.
    if (name == ComponentVM::Spacing && v < ComponentModel::ComponentRoadModel::MinimumDecorationSpacing) {
        why = L"The spacing of a decoration must be at least 0.5 m.";
        return false;
    }
    return true;
}

bool RoadComponentDimensionsViewModel::saveValues(const Values& values)
{
    std::wstring why;
    if (!m_store || !m_store(values, why))
        return false;
    // Reached only after the store took the values; a failed save leaves the held decoration as it
    // was. Only the keys passed in are copied, the rest keep their values.
    for (const auto& [name, value] : values) {
        if (name == ComponentVM::Style)
            m_decoration.style = value.asString();
        else if (name == ComponentVM::Size)
            m_decoration.size = value.asDouble();
        else if (name == ComponentVM::Offset)
            m_decoration.offset = value.asDouble();
        else if (name == ComponentVM::Spacing)
            m_decoration.spacing = value.asDouble();
        else if (name == ComponentVM::SpacingOffset)
            m_decoration.spacingOffset = value.asDouble();
        else if (name == ComponentVM::Rotation)
            m_decoration.rotation[2] = value.asDouble();
    }
    return true;
}

} // namespace kvon
