#pragma once

// Maps between a value range and the integer positions of a slider, in two
// straight pieces that meet at a pivot: value `valuePivot` sits at slider
// position `sliderPivot` (a pivot at the range's end makes the mapping one
// straight line). Numbers outside a range are clamped into it; other values
// pass unchanged.

#include <Oriv_Platform/Properties/IModificator.h>

namespace kvon::Platform::Properties {

class RangeChanger : public IModificator {
public:
    enum Direction : int {
        ToValue = 0, // slider position -> value (a double)
        ToSlider = 1 // value -> slider position (an integer)
    };

    RangeChanger(int direction, double valueMinimum, double valueMaximum, int sliderMinimum, int sliderMaximum,
                 double valuePivot, int sliderPivot);
    ~RangeChanger() override;

    double toSlider(double value) const;
    double toValue(double position) const;

protected:
    void changing(const Property& source, const Property& target, const Dom& value, bool* veto,
                  const Dom*& newValue, std::unique_ptr<IContext>& context) override;

private:
    int m_direction;
    double m_valueMinimum;
    double m_valueMaximum;
    double m_sliderMinimum;
    double m_sliderMaximum;
    double m_valuePivot;
    double m_sliderPivot;
};

} // namespace kvon::Platform::Properties
