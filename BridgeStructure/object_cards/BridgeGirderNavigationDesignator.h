#pragma once

// The designator of girder cards: an unnamed girder is named by its place in
// its group (left or right exterior, or its number and an ordinal suffix).

#include "BridgeNavigationDesignator.h"

namespace kvon {

class BridgeGirderNavigationDesignator : public BridgeNavigationDesignator {
public:
    BridgeGirderNavigationDesignator(const std::wstring& parentLabel, const std::wstring& siblingLabel);
    BridgeGirderNavigationDesignator(const BridgeGirderNavigationDesignator&) = default;
    BridgeGirderNavigationDesignator& operator=(const BridgeGirderNavigationDesignator&) = default;
    ~BridgeGirderNavigationDesignator() override;

    const std::wstring& leftExteriorLabel() { return m_leftExterior; }
    const std::wstring& rightExteriorLabel() { return m_rightExterior; }
    const std::wstring& position1InteriorLabel() { return m_position1; }
    const std::wstring& position2InteriorLabel() { return m_position2; }
    const std::wstring& position3InteriorLabel() { return m_position3; }
    const std::wstring& position4InteriorLabel() { return m_position4; }
    void setLeftExteriorLabel(const std::wstring& label) { m_leftExterior = label; }
    void setRightExteriorLabel(const std::wstring& label) { m_rightExterior = label; }
    void setPosition1InteriorLabel(const std::wstring& label) { m_position1 = label; }
    void setPosition2InteriorLabel(const std::wstring& label) { m_position2 = label; }
    void setPosition3InteriorLabel(const std::wstring& label) { m_position3 = label; }
    void setPosition4InteriorLabel(const std::wstring& label) { m_position4 = label; }

    // The link text of the girder at `position` (from 0) of a group of
    // `count`: the exterior labels at either end, else the number and the
    // suffix its ordinal takes (4 to 20 and 11-13 take position 4's).
    std::wstring girderText(int position, int count);

private:
    std::wstring m_leftExterior, m_rightExterior;
    std::wstring m_position1, m_position2, m_position3, m_position4;
};

} // namespace kvon
