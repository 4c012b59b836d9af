#pragma once

// The grips of a road's design-speed changes, one per key: dragged along
// the road, with the key's station and speed to type. A click on a grip
// without a drag opens the mini toolbars of every key; a release elsewhere
// closes them.

#include "DesignGeometryTransitionKeyGrips.h"

namespace kvon {

class DesignSpeedGrips : public DesignGeometryTransitionKeyGrips {
    Q_OBJECT
public:
    DesignSpeedGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                     const LocalCS* localCS, eViewVisibility visibility);
    // `colors` may name "DesignSpeedGrip" and "DesignSpeedCarpet".
    DesignSpeedGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                     const LocalCS* localCS, const ColorOverrides& colors, eViewVisibility visibility);
    ~DesignSpeedGrips() override;

    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    void Show() override;
    void onGripEditCanceled(bool canceled) override;

    // 3 when no pointer move was seen over the current grip since the
    // toolbars were last closed; 1 (0 with every toolbar shown) after one.
    int gripMoveState() const { return m_gripMoveState; }
    const Color& gripColor() const { return m_gripColor; }
    const Color& carpetColor() const { return m_carpetColor; }

    // A grip of the set has moved.
    mutable signals::signal<void()> gripMovedSignal;

protected:
    void signalGripMoved() const override;
    virtual void initColors(const ColorOverrides& colors);

private:
    void makeGrips(const ColorOverrides& colors);
    // A move to `station` would share a neighbouring key's whole station
    // unit without passing it.
    bool refusesStation(std::uint32_t key, double station) const;

    int m_gripMoveState = 3;
    Color m_gripColor;
    Color m_carpetColor;
};

} // namespace kvon
