#pragma once

// The binding handler of helper gizmos (guide lines, markups): besides the
// core's operations it carries how the helper-gizmo UI handlers draw the
// lines: an elevation offset, a line width, a style option, a colour (all
// zero: the property's draw colour), a dashed flag and a symbol file.

#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_Platform/Math/Color.h>

#include <string>
#include <vector>

namespace kvon::DesignGeometry {

class HelperGizmoBindingHandlerBase : public FeaturePropertyBindingHandlerBase {
public:
    HelperGizmoBindingHandlerBase(eHandlerType type, ePropertylevel level, double offset, bool styleOption,
                                  Color colour, double lineWidth, bool dashed, std::wstring symbolFile);
    ~HelperGizmoBindingHandlerBase() override;

    // The points and the element's status come from the core's base.

    // The scale is not used: the offset is in model units.
    virtual double getElevationOffset(double scale) const;
    virtual double getLineWidth() const { return m_lineWidth; }
    virtual bool getStyleOption() const { return m_styleOption; }
    virtual Color getColor() const { return m_colour; }
    virtual bool isDashed() const { return m_dashed; }
    virtual std::wstring getSymbolFile() const { return m_symbolFile; }
    virtual std::string getGizmoName() const { return std::string(); }

private:
    double m_offset;
    double m_lineWidth;
    bool m_styleOption;
    Color m_colour;
    bool m_dashed;
    std::wstring m_symbolFile;
};

} // namespace kvon::DesignGeometry
