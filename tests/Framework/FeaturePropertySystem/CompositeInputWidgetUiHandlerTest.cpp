// A composite input (an angle and a radius): one value is the input field,
// the others labels; a value of higher rank takes the focus and the field
// it leaves becomes a label again; a value whose element offers no input
// is not shown at all.

#include "FeaturePropertyTestSupport.h"

#include <Framework/FeaturePropertySystem/Annotation/AnnotationUiHandler.h>
#include <Framework/FeaturePropertySystem/CompositeInputWidgetUiHandler.h>
#include <Framework/FeaturePropertySystem/InputWidgetUiHandler.h>
#include <Framework/FeaturePropertySystem/InputWidgetUiManager.h>

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Oriv_DesignGeometryCore/InputWidgetBindingHandlerBase.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <set>

namespace compositetest {

namespace dg = kvon::DesignGeometry;
using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

// Inputs for every binding name but those listed as without one or as
// shown only.
class CiActions : public dg::FeaturePropertyActionBindingHandlerBaseAbstract {
public:
    bool runAction(const std::string&, const Dom&) override { return false; }
    bool hasElementAction(const std::string&, const std::string& name) const override { return !none.count(name); }
    std::shared_ptr<Property> getElementActionProperty(const std::string&, const std::string& name) const override
    {
        return shownOnly.count(name) ? nullptr : target;
    }
    std::shared_ptr<Property> getTargetProperty(const std::string&, const std::string&) const override
    {
        return target;
    }
    std::set<std::string> none;
    std::set<std::string> shownOnly;
    std::shared_ptr<Property> target = std::make_shared<Property>(nullptr, "Target", Dom(0), Property::ReadWrite);
};

template <typename Handler>
class CiOnCanvas : public Handler {
public:
    explicit CiOnCanvas(kvon::ICanvas* canvas) : Handler(nullptr, nullptr, nullptr), m_canvas(canvas) {}
    kvon::ICanvas* canvas() const override { return m_canvas; }

private:
    kvon::ICanvas* m_canvas;
};

class CiHandler : public dg::CompositeInputWidgetUiHandler {
public:
    explicit CiHandler(kvon::ICanvas* canvas)
        : CompositeInputWidgetUiHandler(nullptr, nullptr, nullptr,
                                        std::make_unique<CiOnCanvas<dg::AnnotationUiHandler>>(canvas),
                                        std::make_unique<CiOnCanvas<dg::InputWidgetUiHandler>>(canvas))
    {
    }
    bool isField(const std::string& name) const { return static_cast<bool>(inputHandler()->widget(name)); }
    bool isLabel(const std::string& name) const
    {
        return annotationHandler()->getAnnoID(name) != kvon::AnnoAPI::InvalidID;
    }
};

struct CiFeature {
    std::shared_ptr<fpstest::Provider> provider = std::make_shared<fpstest::Provider>();
    std::shared_ptr<PropertyList> list = std::make_shared<PropertyList>();
    std::shared_ptr<CiActions> actions = std::make_shared<CiActions>();
    dg::FeaturePropertyMgr core;

    CiFeature()
    {
        auto custom = std::make_shared<dg::FeaturePropertyMgr::CustomBindingHandlers>();
        for (const char* binding : {"_angle", "_radius", "_length", "_offset"}) {
            provider->properties.push_back({std::string("Value") + binding, binding, dg::HT_CompositeInputWidget,
                                            Dom::FromJson(R"({"Value": 25, "Position": [1, 2, 3], "Points": [[0, 0, 0], [10, 0, 0]], "Element": "g1"})")});
            (*custom)[binding] = {std::make_shared<dg::InputWidgetBindingHandlerBase>(), actions};
        }
        actions->none = {"_offset"};
        actions->shownOnly = {"_length"};
        core.initParams(provider, list, std::make_shared<PropertyList>(), custom);
    }
    std::shared_ptr<Property> element(const std::string& binding) const { return list->getProperty("Value" + binding); }
    void show(CiHandler& handler, const std::string& binding) const
    {
        handler.createUi(element(binding)->getBindingProperties().front(), element(binding));
    }
};

TEST(CompositeInputWidgetUiHandler, OneValueIsTheFieldTheOthersLabels)
{
    oriv::test::app();
    fpstest::Canvas canvas;
    CiFeature feature;
    CiHandler handler(&canvas);

    feature.show(handler, "_offset");
    EXPECT_FALSE(handler.isField("Value_offset"));
    EXPECT_FALSE(handler.isLabel("Value_offset")) << "no input for its element: not shown";

    feature.show(handler, "_length");
    EXPECT_FALSE(handler.isField("Value_length"));
    EXPECT_TRUE(handler.isLabel("Value_length")) << "shown, not editable";

    feature.show(handler, "_angle");
    EXPECT_TRUE(handler.isField("Value_angle")) << "the first editable value takes the focus";
    EXPECT_FALSE(handler.isLabel("Value_angle"));

    // The radius ranks higher: it takes the focus, the angle is a label again.
    feature.show(handler, "_radius");
    EXPECT_EQ(handler.inputManager()->currentName(), "Value_radius");
    EXPECT_TRUE(handler.isField("Value_radius"));
    EXPECT_FALSE(handler.isLabel("Value_radius"));
    EXPECT_FALSE(handler.isField("Value_angle"));
    EXPECT_TRUE(handler.isLabel("Value_angle"));

    handler.clearAll();
    for (const char* name : {"Value_angle", "Value_radius", "Value_length"}) {
        EXPECT_FALSE(handler.isField(name)) << name;
        EXPECT_FALSE(handler.isLabel(name)) << name;
    }
}

} // namespace compositetest
