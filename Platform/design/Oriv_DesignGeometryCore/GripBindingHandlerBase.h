#pragma once

// The binding handler of a grip property: what kind of grip it is (the key
// of the grip's message properties), which design elements it moves and
// what it looks like, drawn through the framework's shape creator.

#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>

#include <string>
#include <vector>

namespace kvon::DesignGeometry {

class IFeaturePropertyGripShapeCreator;

class GripBindingHandlerBase : public FeaturePropertyBindingHandlerBase {
public:
    explicit GripBindingHandlerBase(std::string gripType, ePropertylevel level = PL_Display,
                                    Color color = Color(0x1C, 0x32, 0x4A));
    ~GripBindingHandlerBase() override;

    virtual std::string getGripType() const;
    // "ElementIds" (strings) of the value, else its "Key" as text.
    virtual std::vector<std::string> getGripElementIds(const Platform::Properties::Property& bindingProperty) const;
    // A box around the grip's point, half a screen scale wide; answers the
    // shape key (empty: no shape).
    virtual std::string createShape(const Platform::Properties::Property& bindingProperty,
                                    IFeaturePropertyGripShapeCreator& creator, float scale) const;
    virtual bool updateShape(const std::string& key, const Platform::Properties::Property& bindingProperty,
                             IFeaturePropertyGripShapeCreator& creator, float scale) const;
    // Guide lines drawn with the grip, each a run of local points; none here.
    virtual std::vector<std::vector<Vec3d>> getHelperLines(const Platform::Properties::Property& bindingProperty) const;

private:
    std::string placeBox(const std::string& key, const Platform::Properties::Property& bindingProperty,
                         IFeaturePropertyGripShapeCreator& creator, float scale) const;

    std::string m_gripType;
    Color m_color;
};

} // namespace kvon::DesignGeometry
