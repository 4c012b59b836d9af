/*
 * Shows a name and four column texts, with one property behind each column. The column setters go
 * through setOn to a property, and setWidgetValue turns that property's name into an index from 0
 * to 3 for the implementation. The column getters read the implementation and not the property.
 * The name label stands apart: setName keeps a copy and updates the implementation directly, with
 * no property involved.
 */
#include <UIPlatform/API/LabeledFourHeaders.h>

#include <UIPlatform/API/impl/Widget/LabeledFourHeadersImpl.h>

#include <Oriv_Platform/Properties/Property.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

const bool LabeledFourHeaders::RegisterSample =
    widget::Widget::RegisterClassName(typeid(LabeledFourHeaders), &LabeledFourHeaders::CreateSample);

LabeledFourHeaders::LabeledFourHeaders(const std::string& name, const std::wstring& styleSheet)
    : Widget(std::make_unique<kvon::LabeledFourHeadersImpl>(styleSheet))
{
    createProperty(PropertyProgressName, kvon::Dom(false), Property::ReadWrite);
    // The columns start without a value, while the progress flag above starts as false.
    for (const char* column : {PropertyOneName, PropertyTwoName, PropertyThreeName, PropertyFourName})
        createProperty(column, Property::ReadWrite);
    // Resolves to this class's setName, so the argument becomes the label text.
    setName(name);
}

LabeledFourHeaders::~LabeledFourHeaders() = default;

widget::Widget* LabeledFourHeaders::CreateSample()
{
    auto* sample = new LabeledFourHeaders("sample");
    sample->setNameAsProgress(true);
    sample->setColumnOne("0.1");
    sample->setColumnTwo("2%");
    sample->setColumnThree("33");
    sample->setColumnFour("-4");
    return sample;
}

std::string LabeledFourHeaders::getType() const
{
    return TypeName;
}

kvon::LabeledFourHeadersImpl* LabeledFourHeaders::getImpl() const
{
    return static_cast<kvon::LabeledFourHeadersImpl*>(Widget::getImpl());
}

bool LabeledFourHeaders::setOn(const char* property, const kvon::Dom& value)
{
    const std::shared_ptr<Property> target = getProperty(property);
    // A missing property gives false and is not dereferenced, because && stops at the null
    // pointer. Otherwise the result is that of the write.
    return target && target->setValue(value);
}

std::shared_ptr<LabeledFourHeaders::Property> LabeledFourHeaders::nameAsProgress() const
{
    return getProperty(PropertyProgressName);
}

bool LabeledFourHeaders::setNameAsProgress(bool progress)
{
    return setOn(PropertyProgressName, kvon::Dom(progress));
}

std::shared_ptr<LabeledFourHeaders::Property> LabeledFourHeaders::propertyOne() const
{
    return getProperty(PropertyOneName);
}

std::shared_ptr<LabeledFourHeaders::Property> LabeledFourHeaders::propertyTwo() const
{
    return getProperty(PropertyTwoName);
}

std::shared_ptr<LabeledFourHeaders::Property> LabeledFourHeaders::propertyThree() const
{
    return getProperty(PropertyThreeName);
}

std::shared_ptr<LabeledFourHeaders::Property> LabeledFourHeaders::propertyFour() const
{
    return getProperty(PropertyFourName);
}

bool LabeledFourHeaders::setColumnOne(const std::string& text)
{
    return setOn(PropertyOneName, kvon::Dom(text));
}

bool LabeledFourHeaders::setColumnTwo(const std::string& text)
{
    return setOn(PropertyTwoName, kvon::Dom(text));
}

bool LabeledFourHeaders::setColumnThree(const std::string& text)
{
    return setOn(PropertyThreeName, kvon::Dom(text));
}

bool LabeledFourHeaders::setColumnFour(const std::string& text)
{
    return setOn(PropertyFourName, kvon::Dom(text));
}

const std::string& LabeledFourHeaders::columnOne() const
{
    // Indexes count from zero, so "P1" is column 0 and "P4" is column 3. The caller gets a
    // reference and should copy the text to keep it beyond the control's life.
    return getImpl()->column(0);
}

const std::string& LabeledFourHeaders::columnTwo() const
{
    return getImpl()->column(1);
}

const std::string& LabeledFourHeaders::columnThree() const
{
    return getImpl()->column(2);
}

const std::string& LabeledFourHeaders::columnFour() const
{
    return getImpl()->column(3);
}

void LabeledFourHeaders::setName(const std::string& name)
{
    // The copy lets name() answer without asking the implementation, so both lines must stay
    // together.
    m_nameText = name;
    getImpl()->setName(name);
}

void LabeledFourHeaders::setNameTooltip(const std::string& tooltip)
{
    getImpl()->setNameTooltip(tooltip);
}

void LabeledFourHeaders::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    // Position in this array is the column index: "P3" matches at i = 2 and calls setColumn(2,
    // ...), which columnThree() reads back. Reordering the entries would put texts in the wrong
    // columns.
    const char* columns[4] = {PropertyOneName, PropertyTwoName, PropertyThreeName, PropertyFourName};
    for (int i = 0; i < 4; ++i)
        if (name == columns[i]) {
            // Returning at once keeps a column name from reaching the tooltip and not-implemented
            // handling below.
            getImpl()->setColumn(i, value.asString());
            return;
        }
    if (name == PropertyProgressName)
        getImpl()->setNameAsProgress(value.asBool(false));
    else if (!_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::controls
