#pragma once

// The grips of a road's design-speed changes, one per key: dragged along
// the road, with the key's station and speed to type. A click on a grip
// without a drag opens the mini toolbars of every key; a release elsewhere
// closes them.

#include "DesignGeometryTransitionKeyGrips.h"
#include "DesignSpeedCarpet.h"

#include <optional>

namespace kvon {

namespace Gizmos {
class PlaygroundSceneGraphicsGizmo;
}
namespace ModelCore {
class IRoadModel;
}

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

    // Where the pointer lies on the road and the stations of the current
    // grip's neighbouring transitions; 0 for what is not found.
    struct DesignSpeedTransitionStationInfo {
        double station = 0.0;
        double previousStation = 0.0;
        double nextStation = 0.0;
    };
    virtual bool getDesignSpeedTranstionStationInfo(const MouseEvent& event,
                                                    DesignSpeedTransitionStationInfo& info) const;
    // The smallest lateral offset the road's assemblies reach (never above 0).
    static double getDesignSpeedGripOffset(const ModelCore::IRoadModel* road);
    // The road whose design speeds the set shows: the active road model.
    std::shared_ptr<ModelCore::IRoadModel> roadModel() const;
    const DesignSpeedCarpet& carpet() const { return m_carpet; }
    Gizmos::PlaygroundSceneGraphicsGizmo* getPlaygroundGraphicsGizmo();
    // The neighbour a drag reached, removed when the gesture ends.
    std::optional<std::uint32_t> pendingNeighbourRemoval() const { return m_pendingRemoval; }

protected:
    void signalGripMoved() const override;
    virtual void initColors(const ColorOverrides& colors);

    void onDesignSpeedGripMove();
    void createPlaygroundGraphicsGizmo();

private:
    void makeGrips(const ColorOverrides& colors);
    void drawCarpet();
    // A move to `station` would share a neighbouring key's whole station
    // unit without passing it.
    bool refusesStation(std::uint32_t key, double station) const;

    int m_gripMoveState = 3;
    Color m_gripColor;
    Color m_carpetColor;
    DesignSpeedCarpet m_carpet;
    std::optional<std::uint32_t> m_pendingRemoval;
    signals::connections m_connections;
};

} // namespace kvon
