/*
 * Turns a girder's place in its group into display text: an exterior label at either end,
 * otherwise the number with an ordinal suffix.
 */
#include "BridgeGirderNavigationDesignator.h"

namespace kvon {

BridgeGirderNavigationDesignator::BridgeGirderNavigationDesignator(const std::wstring& parentLabel,
                                                                   const std::wstring& siblingLabel)
    : BridgeNavigationDesignator(parentLabel, siblingLabel)
{
}

BridgeGirderNavigationDesignator::~BridgeGirderNavigationDesignator() = default;

std::wstring BridgeGirderNavigationDesignator::girderText(int position, int count)
{
    // Tested before the right end, so a lone girder (position 0, count 1) gets the left label.
    // With six girders, 0 and 5 are the ends and 1 to 4 are numbered.
    if (position == 0)
        return m_leftExterior;
    if (position == count - 1)
        return m_rightExterior;
    const int last = position % 10;
    // The range 4 to 20 is tested first, so 11, 12 and 13 take m_position4 in spite of their last
    // digit, while 21 takes m_position1 and 22 m_position2.
    const std::wstring& suffix = position >= 4 && position <= 20 ? m_position4
                                 : last == 1                     ? m_position1
                                 : last == 2                     ? m_position2
                                 : last == 3                     ? m_position3
                                                                 : m_position4;
    return std::to_wstring(position) + suffix;
}

} // namespace kvon
