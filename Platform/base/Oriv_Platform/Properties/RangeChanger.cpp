#include <Oriv_Platform/Properties/RangeChanger.h>

#include <algorithm>
#include <cmath>

namespace kvon::Platform::Properties {

namespace {

// Maps x from the pieces [a0, ap] and [ap, a1] onto [b0, bp] and [bp, b1].
double rangeChangerMap(double x, double a0, double ap, double a1, double b0, double bp, double b1)
{
    x = std::clamp(x, std::min(a0, a1), std::max(a0, a1));
    if ((x - ap) * (a1 - a0) <= 0) // on the first piece
        return ap == a0 ? bp : b0 + (x - a0) / (ap - a0) * (bp - b0);
    return a1 == ap ? bp : bp + (x - ap) / (a1 - ap) * (b1 - bp);
}

} // namespace

RangeChanger::RangeChanger(int direction, double valueMinimum, double valueMaximum, int sliderMinimum,
                           int sliderMaximum, double valuePivot, int sliderPivot)
    : m_direction(direction)
    , m_valueMinimum(valueMinimum)
    , m_valueMaximum(valueMaximum)
    , m_sliderMinimum(sliderMinimum)
    , m_sliderMaximum(sliderMaximum)
    , m_valuePivot(std::clamp(valuePivot, std::min(valueMinimum, valueMaximum), std::max(valueMinimum, valueMaximum)))
    , m_sliderPivot(std::clamp(double(sliderPivot), double(std::min(sliderMinimum, sliderMaximum)),
                               double(std::max(sliderMinimum, sliderMaximum))))
{
}

RangeChanger::~RangeChanger() = default;

double RangeChanger::toSlider(double value) const
{
    return rangeChangerMap(value, m_valueMinimum, m_valuePivot, m_valueMaximum, m_sliderMinimum, m_sliderPivot,
                           m_sliderMaximum);
}

double RangeChanger::toValue(double position) const
{
    return rangeChangerMap(position, m_sliderMinimum, m_sliderPivot, m_sliderMaximum, m_valueMinimum, m_valuePivot,
                           m_valueMaximum);
}

void RangeChanger::changing(const Property&, const Property&, const Dom& value, bool*, const Dom*& newValue,
                            std::unique_ptr<IContext>& context)
{
    if (!value.isNumber() || std::isnan(value.asDouble()))
        return;
    const Dom mapped = m_direction == ToSlider ? Dom(static_cast<long long>(std::llround(toSlider(value.asDouble()))))
                                               : Dom(toValue(value.asDouble()));
    auto replacement = std::make_unique<DomContext>(mapped);
    newValue = &replacement->value;
    context = std::move(replacement);
}

} // namespace kvon::Platform::Properties
