// A length or radius typed into a label of the line being drawn: the core
// applies it to the element (one undo step), refuses values it cannot take
// and keeps the drawing; the markup's points are published for its gizmo.

#include <Framework/FeaturePropertySystem/Annotation/AnnoEditingController.h>
#include <Framework/FeaturePropertySystem/Annotation/AnnotationUiHandler.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/CreationElementValueBindingHandler.h>
#include <Oriv_DesignGeometryCore/DesignGeometryCreationFeaturePropertyProvider.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/Qt/QElideLineEdit.h>
#include <UIPlatform/API/impl/InputWidget/InputWidgetField.h>
#include <UIPlatform/API/impl/InputWidget/SingleEditInputWidgetForDouble.h>

#include "../../FeaturePropertySystem/FeaturePropertyTestSupport.h"

#include <common/TestSupport.h>

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace dg = kvon::DesignGeometry;
namespace dgk = kvon::DesignGeom;
using kvon::Dom;
using kvon::Vec2d;
using kvon::Vec3d;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

namespace {

class TypedValueLabels : public dg::AnnotationUiHandler {
public:
    TypedValueLabels(kvon::ICanvas* canvas, QWidget* widget, std::shared_ptr<Dom> style)
        : AnnotationUiHandler(nullptr, nullptr, std::move(style)), m_canvas(canvas), m_widget(widget)
    {
    }
    kvon::ICanvas* canvas() const override { return m_canvas; }
    QWidget* labelWidget() const override { return m_widget; }

private:
    kvon::ICanvas* m_canvas;
    QWidget* m_widget;
};

// A line of three PIs on a real model: (0, 0), (300, 0), (300, 300) in the
// geometry's frame; the inner PI takes the default curve.
struct TypedValueDrawing {
    QTemporaryDir dir;
    std::unique_ptr<kvon::Database> db;
    std::shared_ptr<dg::DrawToolController> controller;
    std::shared_ptr<dg::DesignGeometryCreationFeaturePropertyProvider> provider;
    std::shared_ptr<dg::CreationElementValueBindingHandler> values;
    std::shared_ptr<PropertyList> list = std::make_shared<PropertyList>();
    dg::FeaturePropertyMgr core;

    TypedValueDrawing()
    {
        QString error;
        db = kvon::Database::Create(dir.filePath(QStringLiteral("Lines.sqlite")).toStdWString(), L"EPSG:32633",
                                    &error);
        EXPECT_TRUE(db) << error.toStdString();
        const kvon::ClassID road = db->AddClass(L"Road", kvon::ClassType_Road,
                                                {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                                 {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                                                &error);
        controller = std::make_shared<dg::DrawToolController>(
            std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get()));
        EXPECT_TRUE(controller->initialize({Vec3d(500000.0, 4000000.0, 12.0), Vec3d(0, 0, -1)}, road));
        EXPECT_TRUE(controller->addPoint(Vec3d(300.0, 0.0, 0.0)));
        EXPECT_TRUE(controller->addPoint(Vec3d(300.0, 300.0, 0.0)));
        provider = std::make_shared<dg::DesignGeometryCreationFeaturePropertyProvider>(controller);
        values = std::make_shared<dg::CreationElementValueBindingHandler>(controller);
        auto custom = std::make_shared<dg::FeaturePropertyMgr::CustomBindingHandlers>();
        (*custom)["RadiusAnnotation"] = {values};
        (*custom)["LengthAnnotation"] = {values};
        core.initParams(provider, list, std::make_shared<PropertyList>(), custom);
    }

    const dgk::HAlignment& alignment() const
    {
        return controller->designGeometry()->getConstraintManager()->horizontal();
    }
    // The published label of that kind ("Length_", "Radius_") for an element.
    std::shared_ptr<Property> label(const std::string& prefix, const dgk::HCurve& element) const
    {
        for (const auto& [name, p] : list->getProperties())
            if (name.rfind(prefix, 0) == 0 && p->getValue()["Element"].asString() == element.getGuid())
                return p;
        return nullptr;
    }
};

void typedValueType(dg::AnnoEditingController& controller, const QString& text)
{
    auto* edit = controller.inputWidget()->editor()->getQWidget()->findChild<kvon::uiplatform::qt::QElideLineEdit*>();
    ASSERT_TRUE(edit);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

TEST(DesignGeometryTypedValue, TwentyFiveTypedIntoTheLastLengthMovesTheEndAlongItAndNegativesAreRefused)
{
    oriv::test::app();
    TypedValueDrawing d;
    const dgk::HCurve last = d.alignment().elements().back();
    ASSERT_EQ(last.getHCurveType(), dgk::HCurveType::Line);
    const Vec2d start = last.getStartPoint();
    const Vec2d along = (last.getEndPoint() - start) * (1.0 / last.getLength());

    fpstest::Canvas canvas;
    QWidget view;
    auto style = std::make_shared<Dom>(Dom::FromJson(
        R"({"LengthAnnotation": {"_annoInfoStruct": {"_annoInfo": {"_style": 1}, "_prefix": "L=", "_unitType": 1}}})"));
    TypedValueLabels labels(&canvas, &view, style);
    canvas.paint();
    const auto element = d.label("Length_", last);
    ASSERT_TRUE(element);
    labels.createUi(element->getBindingProperties().front(), element);
    const kvon::AnnoID id = labels.getAnnoID(element->getName());
    kvon::AnnoConfig config;
    ASSERT_TRUE(canvas.anno.getConfig(id, config));
    EXPECT_EQ(config.style, 1) << "the last tangent's length is editable";

    dg::AnnoEditingController& editing = *labels.editingController();
    canvas.anno.click(id);
    ASSERT_TRUE(editing.isEditing(id));
    typedValueType(editing, QStringLiteral("25"));
    const dgk::HAlignment& h = d.alignment();
    ASSERT_EQ(h.vertexCount(), 3u);
    EXPECT_NEAR(h.elements().back().getLength(), 25.0, 1e-6);
    EXPECT_EQ(h.elements().back().getGuid(), last.getGuid()) << "the element keeps its identity";
    const Vec2d end = h.vertex(2).point;
    EXPECT_NEAR(end.x, start.x + 25.0 * along.x, 1e-6);
    EXPECT_NEAR(end.y, start.y + 25.0 * along.y, 1e-6);
    // The open field holds the label's old value; once closed, it is published anew.
    editing.exitEditing();
    d.core.refresh();
    EXPECT_NEAR(d.label("Length_", last)->getValue()["Value"].asDouble(), 25.0, 1e-6);
    const auto markup = d.list->getProperty("_markupDataPoints");
    ASSERT_TRUE(markup);
    ASSERT_EQ(markup->getValue().size(), 3u);
    EXPECT_NEAR(markup->getValue()[2][1].asDouble(), end.y, 1e-6) << "the markup follows";

    // A negative value is refused in the field and reaches nothing.
    canvas.anno.click(id);
    ASSERT_TRUE(editing.isEditing(id));
    typedValueType(editing, QStringLiteral("-1"));
    EXPECT_EQ(editing.inputWidget()->field()->getMarker(), 4) << "the field shows the error";
    EXPECT_NEAR(d.alignment().elements().back().getLength(), 25.0, 1e-6);

    // One undo step gives the drawn end back.
    editing.exitEditing();
    EXPECT_TRUE(d.controller->undo());
    EXPECT_NEAR(d.alignment().vertex(2).point.y, 300.0, 1e-6);
}

TEST(DesignGeometryTypedValue, OnlyElementsThatCanTakeAValueHaveATargetAndRefusalsChangeNothing)
{
    TypedValueDrawing d;
    const auto elements = d.alignment().elements();
    ASSERT_GE(elements.size(), 3u);
    const dgk::HCurve* arc = nullptr;
    for (const auto& e : elements)
        if (e.getHCurveType() == dgk::HCurveType::Arc)
            arc = &e;
    ASSERT_TRUE(arc);
    struct Case {
        const char* what;
        std::string guid;
        const char* binding;
        bool editable;
    };
    const Case cases[] = {
        {"first tangent length", elements.front().getGuid(), "LengthAnnotation", true},
        {"last tangent length", elements.back().getGuid(), "LengthAnnotation", true},
        {"arc radius", arc->getGuid(), "RadiusAnnotation", true},
        {"arc length", arc->getGuid(), "LengthAnnotation", true},
        {"tangent radius", elements.front().getGuid(), "RadiusAnnotation", false},
        {"unknown element", "{none}", "LengthAnnotation", false},
        {"no element", "", "LengthAnnotation", false},
        {"other binding", elements.front().getGuid(), "StatusLine", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.values->getTargetProperty(c.guid, c.binding) != nullptr, c.editable) << c.what;

    // A typed radius changes the arc; one it cannot carry changes nothing.
    const auto radius = d.values->getTargetProperty(arc->getGuid(), "RadiusAnnotation");
    Dom value = Dom::Object();
    value["_elemId"] = Dom::Object();
    value["_elemId"]["BaseId"] = arc->getGuid();
    value["Radius"] = 60.0;
    radius->setValue(value);
    auto radiusOf = [&d, guid = arc->getGuid()] {
        for (const auto& e : d.alignment().elements())
            if (e.getGuid() == guid)
                return e.getRadius();
        return -1.0;
    };
    EXPECT_NEAR(radiusOf(), 60.0, 1e-6);
    value["Radius"] = 1e6;
    radius->setValue(value);
    EXPECT_NEAR(radiusOf(), 60.0, 1e-6) << "too large for its tangents";
    for (double bad : {0.0, -5.0})
        EXPECT_EQ(d.controller->setElementValue(arc->getGuid(), true, bad), dgk::StatusCode::InvalidValue) << bad;
    EXPECT_TRUE(d.controller->undo());
    EXPECT_NEAR(radiusOf(), 100.0, 1e-6) << "one step back to the default curve";
}
