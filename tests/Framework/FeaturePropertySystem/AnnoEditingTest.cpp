// An editable radius label: a click opens a value field over it, a
// positive value reaches the core, a value below 1 is refused with the
// reason, and Tab moves to the next editable label.

#include <Framework/FeaturePropertySystem/Annotation/AnnoEditingController.h>
#include <Framework/FeaturePropertySystem/Annotation/AnnotationUiHandler.h>

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Oriv_DesignGeometryCore/IFeaturePropertyProvider.h>
#include <Oriv_Platform/Properties/IValidator.h>
#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/ICanvas.h>
#include <UIPlatform/API/Qt/QElideLineEdit.h>
#include <UIPlatform/API/impl/InputWidget/InputWidgetField.h>
#include <UIPlatform/API/impl/InputWidget/SingleEditInputWidgetForDouble.h>
#include <UIPlatform/API/LabeledEditableText.h>

#include "FeaturePropertyTestSupport.h"

#include <common/TestSupport.h>

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace dg = kvon::DesignGeometry;
using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

namespace {

class EditTestHandler : public dg::AnnotationUiHandler {
public:
    EditTestHandler(kvon::ICanvas* canvas, QWidget* widget, std::shared_ptr<Dom> style)
        : AnnotationUiHandler(nullptr, nullptr, std::move(style)), m_canvas(canvas), m_widget(widget)
    {
    }
    kvon::ICanvas* canvas() const override { return m_canvas; }
    QWidget* labelWidget() const override { return m_widget; }
    auto positiveValidator() const { return createPositiveValueValidator(); }

private:
    kvon::ICanvas* m_canvas;
    QWidget* m_widget;
};

// The core's side of a typed radius: the property that takes it.
class EditTestTargets : public dg::FeaturePropertyActionBindingHandlerBaseAbstract {
public:
    bool runAction(const std::string&, const Dom&) override { return false; }
    std::shared_ptr<Property> getTargetProperty(const std::string& baseId, const std::string&) const override
    {
        return baseId.empty() ? nullptr : target;
    }
    std::shared_ptr<Property> target = std::make_shared<Property>(nullptr, "Radius", Dom(0), Property::ReadWrite);
};

Dom editTestValue(double value, double x)
{
    Dom out = Dom::Object();
    out["Value"] = value;
    Dom position = Dom::Array();
    position.append(x);
    position.append(2.0);
    position.append(0.0);
    out["Position"] = position;
    out["Element"] = "g" + std::to_string(static_cast<int>(x));
    return out;
}

kvon::uiplatform::qt::QElideLineEdit* editTestEdit(dg::AnnoEditingController& controller)
{
    return controller.inputWidget()->editor()->getQWidget()->findChild<kvon::uiplatform::qt::QElideLineEdit*>();
}

void editTestType(dg::AnnoEditingController& controller, const QString& text)
{
    auto* edit = editTestEdit(controller);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Radius labels of a core that publishes `properties`, each label made.
struct EditTestLabels {
    explicit EditTestLabels(std::vector<dg::FeatureProperty> properties)
    {
        (*custom)["RadiusAnnotation"] = {targets};
        provider->properties = std::move(properties);
        core.initParams(provider, list, std::make_shared<PropertyList>(), custom);
        canvas.paint(); // a first frame: the view's camera is known
        for (const auto& published : provider->properties) {
            const auto element = list->getProperty(published.name);
            handler.createUi(element->getBindingProperties().front(), element);
        }
    }

    fpstest::Canvas canvas;
    QWidget view;
    std::shared_ptr<EditTestTargets> targets = std::make_shared<EditTestTargets>();
    std::shared_ptr<dg::FeaturePropertyMgr::CustomBindingHandlers> custom =
        std::make_shared<dg::FeaturePropertyMgr::CustomBindingHandlers>();
    std::shared_ptr<fpstest::Provider> provider = std::make_shared<fpstest::Provider>();
    std::shared_ptr<PropertyList> list = std::make_shared<PropertyList>();
    dg::FeaturePropertyMgr core;
    EditTestHandler handler{&canvas, &view,
                            std::make_shared<Dom>(Dom::FromJson(R"({"RadiusAnnotation": {"_annoInfoStruct": )"
                                                                R"({"_annoInfo": {"_style": 1}, "_prefix": "R=", "_unitType": 1}}})"))};
};

} // namespace

TEST(AnnoEditing, AnEditableLabelOpensAFieldThatWritesPositiveValuesAndTabMovesOn)
{
    oriv::test::app();
    EditTestLabels labels({{"Radius_1", "RadiusAnnotation", dg::HT_Annotation, editTestValue(30, 1)},
                           {"Radius_2", "RadiusAnnotation", dg::HT_Annotation, editTestValue(40, 20)}});
    EditTestHandler& handler = labels.handler;
    fpstest::Canvas& canvas = labels.canvas;
    const auto& targets = labels.targets;
    const kvon::AnnoID first = handler.getAnnoID("Radius_1");
    const kvon::AnnoID second = handler.getAnnoID("Radius_2");
    dg::AnnoEditingController& controller = *handler.editingController();
    kvon::AnnoConfig config;
    ASSERT_TRUE(canvas.anno.getConfig(first, config));
    EXPECT_EQ(config.style, 1) << "an editable label";
    const std::wstring text = canvas.anno.content(first);

    // A click on the label opens the field over it and blanks the label.
    canvas.anno.click(first);
    ASSERT_TRUE(controller.isEditing(first));
    ASSERT_TRUE(controller.inputWidget());
    EXPECT_TRUE(controller.inputWidget()->getVisible());
    EXPECT_EQ(canvas.anno.content(first), L"");
    canvas.anno.getConfig(first, config);
    EXPECT_EQ(config.style, 2);

    // 25 reaches the core, wrapped for the element.
    editTestType(controller, QStringLiteral("25"));
    EXPECT_EQ(targets->target->getValue()["Radius"].asDouble(), 25.0);
    EXPECT_EQ(targets->target->getValue()["_elemId"]["BaseId"].asString(), "g1");

    // -1 is refused and the field says why.
    const Dom before = targets->target->getValue();
    editTestType(controller, QStringLiteral("-1"));
    EXPECT_EQ(targets->target->getValue(), before);
    EXPECT_EQ(controller.inputWidget()->field()->getMarker(), 4) << "the field shows the error";
    const auto validator = handler.positiveValidator();
    bool veto = false;
    EXPECT_NE(validator->check(Dom(-1.0), veto), kvon::Platform::Properties::IValidator::Valid);
    EXPECT_EQ(validator->getMessage(), "Enter a value greater than 0");
    EXPECT_EQ(validator->check(Dom(25.0), veto), kvon::Platform::Properties::IValidator::Valid);

    // Tab closes this field and opens one on the next label.
    EXPECT_TRUE(controller.tabManager().next());
    EXPECT_TRUE(controller.isEditing(second));
    EXPECT_FALSE(controller.isEditing(first));
    EXPECT_EQ(canvas.anno.content(first), text) << "the first label has its text back";

    controller.exitEditing();
    EXPECT_FALSE(controller.isEditing(second));
    canvas.anno.getConfig(second, config);
    EXPECT_EQ(config.style, 1);

    // A removed label takes its field with it.
    canvas.anno.click(first);
    ASSERT_TRUE(controller.isEditing(first));
    handler.removeUi({"Radius_1"});
    EXPECT_FALSE(controller.isEditing(first));
    EXPECT_FALSE(controller.inputWidget());
}

// The core publishes the elements again after every change; a label whose
// field is open takes the new value, the field keeps what the user is
// typing, and nothing reaches the core that the user did not type.
TEST(AnnoEditing, ALabelIsPublishedAgainWhileItsFieldIsOpen)
{
    oriv::test::app();
    EditTestLabels labels({{"Radius_1", "RadiusAnnotation", dg::HT_Annotation, editTestValue(30, 1)}});
    EditTestHandler& handler = labels.handler;
    fpstest::Canvas& canvas = labels.canvas;
    const auto& targets = labels.targets;
    const auto& provider = labels.provider;
    const auto element = labels.list->getProperty("Radius_1");
    const kvon::AnnoID id = handler.getAnnoID("Radius_1");
    dg::AnnoEditingController& controller = *handler.editingController();
    const std::wstring text30 = canvas.anno.content(id);

    canvas.anno.click(id);
    ASSERT_TRUE(controller.isEditing(id));
    auto* edit = editTestEdit(controller);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), QStringLiteral("30")) << "the field shows the label's number";

    provider->properties[0].value = editTestValue(35, 1);
    provider->propertiesChanged.emit(true);
    EXPECT_EQ(element->getValue()["Value"].asDouble(), 35.0) << "published again with the field open";
    EXPECT_EQ(edit->text(), QStringLiteral("30")) << "the field is the user's while it is open";
    EXPECT_EQ(targets->target->getValue(), Dom(0)) << "a published value is not a typed one";
    EXPECT_TRUE(controller.isEditing(id));

    editTestType(controller, QStringLiteral("25"));
    EXPECT_EQ(targets->target->getValue()["Radius"].asDouble(), 25.0);

    controller.exitEditing();
    const std::wstring text35 = canvas.anno.content(id);
    EXPECT_NE(text35, text30);
    EXPECT_NE(text35.find(L"35"), std::wstring::npos) << "the label reads the published value";
    provider->properties[0].value = editTestValue(40, 1);
    provider->propertiesChanged.emit(true);
    EXPECT_NE(canvas.anno.content(id).find(L"40"), std::wstring::npos) << "and follows it once the field is shut";
}
