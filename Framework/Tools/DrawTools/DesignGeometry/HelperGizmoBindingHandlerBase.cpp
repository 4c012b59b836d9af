/*
 * Passes the handler type and property level to the core's base and keeps the drawing settings
 * unchanged for the life of the object, so a subclass whose setting must vary overrides the
 * virtual getter instead.
 */
#include "HelperGizmoBindingHandlerBase.h"

namespace kvon::DesignGeometry {

HelperGizmoBindingHandlerBase::HelperGizmoBindingHandlerBase(eHandlerType type, ePropertylevel level, double offset,
                                                             bool styleOption, Color colour, double lineWidth,
                                                             bool dashed, std::wstring symbolFile)
    : FeaturePropertyBindingHandlerBase(type, level)
    , m_offset(offset)
    , m_lineWidth(lineWidth)
    , m_styleOption(styleOption)
    , m_colour(colour)
    , m_dashed(dashed)
    , m_symbolFile(std::move(symbolFile))
{
}

HelperGizmoBindingHandlerBase::~HelperGizmoBindingHandlerBase() = default;

double HelperGizmoBindingHandlerBase::getElevationOffset(double) const
{
    return m_offset;
}

} // namespace kvon::DesignGeometry
