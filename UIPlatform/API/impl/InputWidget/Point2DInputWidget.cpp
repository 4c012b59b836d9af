#include <UIPlatform/API/impl/InputWidget/Point2DInputWidget.h>

#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/UITooltipManager.h>
#include <UIPlatform/API/impl/InputWidget/InputWidgetField.h>
#include <UIPlatform/API/impl/InputWidget/InstantEditingValidator.h>

#include <Oriv_Platform/Properties/NumberFormatter.h>
#include <Oriv_Platform/Properties/NumberParser.h>
#include <Oriv_Platform/Properties/SimpleModificator.h>
#include <Oriv_Platform/Units/LocaleSettings.h>

namespace kvon::uiplatform::inputwidget {

using kvon::Platform::Properties::IValidator;
using kvon::Platform::Properties::NumberFormatter;
using kvon::Platform::Properties::NumberParser;
using kvon::Platform::Properties::SimpleModificator;

namespace {
kvon::Dom point2DCoordinate(const kvon::Dom& value, int index)
{
    if (!value.isArray() || value.size() != 2)
        return kvon::Dom(0.0);
    return kvon::Dom(value[index].asDouble(0.0));
}

std::string point2DText(double value)
{
    return NumberFormatter(kvon::LocaleSettings::AppLocale()).format(value, -1, false);
}
} // namespace

Vec<2, double> Point2DInputWidget::ReadPoint(const kvon::Dom& value)
{
    if (!value.isArray() || value.size() != 2)
        return Vec<2, double>(0.0, 0.0);
    return Vec<2, double>(value[0].isNumber() ? value[0].asDouble(0.0) : 0.0,
                          value[1].isNumber() ? value[1].asDouble(0.0) : 0.0);
}

kvon::Dom Point2DInputWidget::WritePoint(const Vec<2, double>& point)
{
    kvon::Dom array = kvon::Dom::Array();
    array.append(kvon::Dom(point[0]));
    array.append(kvon::Dom(point[1]));
    return array;
}

Point2DInputWidget::Point2DInputWidget(widget::UIContext* context, const Vec<2, double>& point,
                                       const std::string& name, const std::wstring& styleSheet)
    : InputWidget(context, name, styleSheet)
{
    Point2DInputWidget::setupUi(point, name);
}

Point2DInputWidget::~Point2DInputWidget()
{
    signals::disconnect_all(m_connections, true);
    if (m_validator)
        m_validator->state()->unbind(this);
}

void Point2DInputWidget::setupUi(const Vec<2, double>& point, const std::string& name)
{
    m_validator = std::make_shared<InstantEditingValidator>();
    addProperty("value", WritePoint(point), Property::ReadWrite);
    addProperty("internalValue", WritePoint(point), Property::ReadWrite);
    m_validator->state()->bindChanged(this, [this](const Property*, const kvon::Dom& state) {
        onInstantValidatorStateChanged(static_cast<int>(state.asInt(0)));
    });

    const std::wstring sheet = L"inputwidget/LabeledEditableText.qss";
    m_xEditor = std::make_shared<controls::LabeledEditableText>("X", point2DText(point[0]), true, name + "_x", sheet);
    m_field = addWidget(m_xEditor);
    m_yEditor = std::make_shared<controls::LabeledEditableText>("Y", point2DText(point[1]), true, name + "_y", sheet);
    m_field->addWidget(m_yEditor);

    m_connections += m_field->returnPressed.connect([this](bool& handled) {
        if (onReturnPressed())
            handled = true;
    });
    m_connections += m_xEditor->textEdited.connect([this](const std::string& text) { onXEdited(text); });
    m_connections += m_yEditor->textEdited.connect([this](const std::string& text) { onYEdited(text); });

    auto parser = std::make_shared<NumberParser>(kvon::LocaleSettings::AppLocale(), 23);
    parser->mode = 22;
    const std::shared_ptr<Property> valueProperty = value();
    const std::shared_ptr<Property> internal = internalValue();
    valueProperty->bindOneWay(m_xEditor->value(), true, SimpleModificator::Create(&Point2DInputWidget::vec2dToX));
    valueProperty->bindOneWay(m_yEditor->value(), true, SimpleModificator::Create(&Point2DInputWidget::vec2dToY));
    valueProperty->bindOneWay(internal, true);
    m_xEditor->value()->bindOneWay(
        internal, false,
        Handlers{parser, SimpleModificator::Create([this](const kvon::Dom& x) { return xToVec2d(x); }), m_validator});
    m_yEditor->value()->bindOneWay(
        internal, false,
        Handlers{parser, SimpleModificator::Create([this](const kvon::Dom& y) { return yToVec2d(y); }), m_validator});
    m_connections += valueProperty->valueChanged.connect(
        [this](const Property*, const kvon::Dom&) { evaluateAllMarkers(false); });
}

kvon::Dom Point2DInputWidget::vec2dToX(const kvon::Dom& point)
{
    return point2DCoordinate(point, 0);
}

kvon::Dom Point2DInputWidget::vec2dToY(const kvon::Dom& point)
{
    return point2DCoordinate(point, 1);
}

kvon::Dom Point2DInputWidget::xToVec2d(const kvon::Dom& x) const
{
    return WritePoint(Vec<2, double>(x.asDouble(0.0), getInternalValue()[1]));
}

kvon::Dom Point2DInputWidget::yToVec2d(const kvon::Dom& y) const
{
    return WritePoint(Vec<2, double>(getInternalValue()[0], y.asDouble(0.0)));
}

void Point2DInputWidget::onInstantValidatorStateChanged(int state)
{
    if (!m_field)
        return;
    if (state != IValidator::Valid) {
        m_field->resetMarker(static_cast<IValidator::State>(state));
        m_field->displayHints();
    } else if (m_field->getMarker() != 0) {
        service::UITooltipManager::HideErrortip(nullptr);
        m_field->setMarker(0);
    }
}

void Point2DInputWidget::onXEdited(const std::string& text)
{
    judgeTyped(text, true);
}

void Point2DInputWidget::onYEdited(const std::string& text)
{
    judgeTyped(text, false);
}

void Point2DInputWidget::judgeTyped(const std::string& text, bool isX)
{
    const auto& editorValue = isX ? m_xEditor->value() : m_yEditor->value();
    const Handlers chain = editorValue->getBindingHandlers(internalValue().get());
    Property typed(nullptr, isX ? "x" : "y", kvon::Dom(text), Property::ReadWrite);
    Property combined(nullptr, "xy", Property::ReadWrite);
    typed.bindOneWay(&combined, true, chain);
}

bool Point2DInputWidget::onReturnPressed()
{
    setPropertyValue("value", getPropertyValue("internalValue"));
    return true;
}

std::shared_ptr<Point2DInputWidget::Property> Point2DInputWidget::value() const
{
    return getProperty("value");
}

std::shared_ptr<Point2DInputWidget::Property> Point2DInputWidget::internalValue() const
{
    return getProperty("internalValue");
}

Vec<2, double> Point2DInputWidget::getValue() const
{
    return ReadPoint(getPropertyValue("value"));
}

bool Point2DInputWidget::setValue(const Vec<2, double>& point)
{
    return setPropertyValue("value", WritePoint(point));
}

Vec<2, double> Point2DInputWidget::getInternalValue() const
{
    return ReadPoint(getPropertyValue("internalValue"));
}

void Point2DInputWidget::bindValueSource(Property* source, int displayPrecision, int editPrecision,
                                         const Handlers& handlers)
{
    if (!source)
        return;
    const std::shared_ptr<Property> valueProperty = value();
    for (const auto& editor : {m_xEditor, m_yEditor}) {
        valueProperty->unbind(editor->value());
        valueProperty->unbind(editor->displayValue());
    }
    source->bindOneWay(valueProperty.get(), true, handlers);
    auto display = std::make_shared<NumberFormatter>(kvon::LocaleSettings::AppLocale());
    display->precision = displayPrecision;
    display->fixedDecimals = false;
    auto edit = std::make_shared<NumberFormatter>(kvon::LocaleSettings::AppLocale());
    edit->precision = editPrecision;
    edit->fixedDecimals = false;
    for (size_t index = 0; index < 2; ++index) {
        const auto& editor = index == 0 ? m_xEditor : m_yEditor;
        const auto coordinate = index == 0 ? &Point2DInputWidget::vec2dToX : &Point2DInputWidget::vec2dToY;
        valueProperty->bindOneWay(editor->value(), true, Handlers{SimpleModificator::Create(coordinate), edit});
        valueProperty->bindOneWay(editor->displayValue(), true,
                                  Handlers{SimpleModificator::Create(coordinate), display});
    }
}

void Point2DInputWidget::bindValueTarget(Property* target, const Handlers& handlers)
{
    if (!target)
        return;
    {
        Property evaluation(nullptr, "evaluationProperty", Property::ReadWrite);
        value()->bindOneWay(&evaluation, false, handlers);
        evaluateAllMarkers(true);
        value()->unbind(&evaluation);
    }
    value()->bindOneWay(target, false, handlers);
    if (!handlers.empty())
        m_validator->addTargetHandlers(handlers);
}

} // namespace kvon::uiplatform::inputwidget
