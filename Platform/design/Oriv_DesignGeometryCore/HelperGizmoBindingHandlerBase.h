#pragma once

// The binding handler of a helper line (guide and construction lines): its
// points and how it is drawn. The value may carry "Points", "LineWidth",
// "HeightOffset", "StyleFlag", "Color" ([r, g, b, a]), "Dashed" and
// "SymbolPath"; absent entries take the defaults below.

#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>

#include <string>

namespace kvon::DesignGeometry {

class HelperGizmoBindingHandlerBase : public FeaturePropertyBindingHandlerBase {
public:
    explicit HelperGizmoBindingHandlerBase(eHandlerType type = HT_HelperGizmo, ePropertylevel level = PL_Display);
    ~HelperGizmoBindingHandlerBase() override;

    virtual double getHeightOffset(const Platform::Properties::Property& bindingProperty) const; // 0.5
    virtual float getLineWidth(const Platform::Properties::Property& bindingProperty) const;     // 1
    virtual bool getStyleFlag(const Platform::Properties::Property& bindingProperty) const;      // false
    // All zero bytes: the framework picks the colour of the geometry type.
    virtual Color getColor(const Platform::Properties::Property& bindingProperty) const;
    virtual bool isDashed(const Platform::Properties::Property& bindingProperty) const;          // false
    virtual std::wstring getSymbolPath(const Platform::Properties::Property& bindingProperty) const; // empty
    // The key of the element actions' message properties: "MarkupGimzo" for
    // markup, empty for other helper lines.
    virtual std::string getActionKey() const;
};

} // namespace kvon::DesignGeometry
