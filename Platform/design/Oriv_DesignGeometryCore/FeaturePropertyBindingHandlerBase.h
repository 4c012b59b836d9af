#pragma once

// The binding handler that tells the framework which kind of property UI
// handler shows a property: the core binds each published property's
// binding property to it one way through this handler, and the framework
// asks FeaturePropertyMgr::getHandlerType for the kind.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Properties/IPropertyBindingHandler.h>

#include <cstdint>
#include <map>
#include <vector>

namespace kvon::DesignGeometry {

// Property UI handler kinds; 0 is no UI.
enum eHandlerType : std::int32_t {
    HT_None = 0,
    HT_Annotation = 1,
    HT_MultiAnnotation = 2,
    HT_HelperGizmo = 3,
    HT_Clue = 4,
    HT_MiniToolBar = 5,
    HT_MiniToolBarWithAnno = 6,
    HT_Theming = 7,
    HT_Dimension = 8,
    HT_CrossHair = 9,
    HT_Panel = 10,
    HT_Markup = 11,
    HT_ContextMenu = 12,
    HT_Grip = 13,
    HT_InputWidget = 14,
    HT_CompositeInputWidget = 15,
    HT_StatusLine = 16,
    HT_UserNotification = 17,
    HT_ProfileViewGrip = 19,
    HT_ProfileViewMarkup = 20,
    HT_ProfileViewAnnotation = 21,
};

// Display: the UI shows the value and cannot write it (a write is vetoed);
// Editable: the UI's writes reach the property.
enum ePropertylevel : std::int32_t { PL_Display = 0, PL_Editable = 1 };

class FeaturePropertyBindingHandlerBase : public Platform::Properties::IPropertyBindingHandler {
public:
    FeaturePropertyBindingHandlerBase(eHandlerType type, ePropertylevel level);
    ~FeaturePropertyBindingHandlerBase() override;

    eHandlerType handlerType() const { return m_type; }
    ePropertylevel propertyLevel() const { return m_level; }

    // What a UI element shows of its binding property's value, as the core
    // publishes it: {"Value": number, "Position": [x, y, z] or "Points":
    // [[x, y, z], ...] in the tool's frame, "Element": element GUID,
    // "ElementType": int, "AnnoStyle": int}. A missing z is NaN (drape).
    virtual Dom getElementIdDom(const Platform::Properties::Property& bindingProperty) const;
    virtual double getAnnoTextDoubleValue(const Platform::Properties::Property& bindingProperty) const;
    virtual std::vector<Vec3d> getAnnoPoints(const Platform::Properties::Property& bindingProperty) const;
    // The points a grip or helper line stands on: "Point" [x, y, z], else
    // the annotation points.
    virtual std::vector<Vec3d> getGeometryPoints(const Platform::Properties::Property& bindingProperty) const;
    virtual int getElementType(const Platform::Properties::Property& bindingProperty) const;
    // The colour of the element's geometry type (getElementType) in the
    // map; all zero bytes when the map has none.
    virtual Color getDrawColor(const Platform::Properties::Property& bindingProperty,
                               std::map<int, Color> colorMap) const;
    // "StatusState" of the value (2 warning, 3 error); 0 when absent.
    virtual int getElementStatusState(const Platform::Properties::Property& bindingProperty) const;
    // The annotation style the core asks for; 255 (none) by default.
    virtual int getOverrideAnnoStyle() const;
    // An angle, shown in the arc between its arms: the annotation points
    // are the start of the first arm, the vertex and the end of the second
    // arm, and the value is the angle in degrees. False by default.
    virtual bool isAngleAnnotation() const { return false; }

protected:
    void changing(const Platform::Properties::Property& source, const Platform::Properties::Property& target,
                  const Dom& value, bool* veto, const Dom*& newValue,
                  std::unique_ptr<IContext>& context) override;

private:
    eHandlerType m_type;
    ePropertylevel m_level;
};

} // namespace kvon::DesignGeometry
