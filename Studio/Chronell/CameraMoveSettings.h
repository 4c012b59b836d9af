#pragma once

// What the editors of the camera moves share: below each move's own
// settings, where the camera goes once the move ends, the item's timing and
// its transition into the next item.

#include "StoryboardItemSettings.h"

namespace kvon {

class TransitionSettings;

class CameraMoveSettings : public StoryboardItemSettings {
    Q_OBJECT

public:
    ~CameraMoveSettings() override;

    void setCurrentItem(const TimelineID& itemId, TimelineModelQt* model) override;
    TransitionSettings* transitionSettings() const { return m_transition; }

protected:
    // Bounds the distance fields: farther than any view of a model reaches.
    static constexpr double FarthestMove = 100000.0;

    CameraMoveSettings(int itemType, TimelineView* view, QWidget* parent, Qt::WindowFlags flags);
    // After the move's own rows. `canReturn`: the move may put the camera
    // back where it started.
    void addMoveRows(bool canReturn);
    void showItem(StoryboardItem* item) override;
    // Overrides write their own rows and call the base.
    void applySettings(StoryboardItem* item) override;

private:
    QComboBox* m_afterwards = nullptr;
    TransitionSettings* m_transition = nullptr;
};

} // namespace kvon
