#pragma once

// A bridge's girder lines marked by their girder-line analysis: each girder's
// line a little above the deck top, red when failing, amber near the limit,
// green when passing, blue for code two, grey without results, with its
// governing ratio beside it. The view of BridgeGirderLineGadgetController;
// owned by the edit tool like the bridge's grips.

#include <BridgeStructure/editors/BridgeGirderLineGadgetController.h>

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_VisAPI/Gizmo3D.h>

#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class QLabel;
class QTimer;
class QWidget;

namespace kvon {

class EditTool;
class KvonDocument;

class GirderLineGadget : public Gizmo3D, public IBridgeGirderLineGadgetView {
public:
    // How far above the deck top the lines run (metres).
    static constexpr double LiftM = 0.05;

    // False (nothing added) when the bridge shows no girder lines.
    static bool addTo(EditTool* tool, KvonDocument* document, QWidget* view, const ClassFeatureID& bridge);

    GirderLineGadget(EditTool* tool, int64_t context, const ClassFeatureID& bridge, QWidget* view);
    ~GirderLineGadget() override;

    void reset() override;
    void setLocalTransforms(LocalCSTransforms* transforms) override;
    void setGirderClassId(short classId) override;
    void setFailingGirders(const std::vector<long long>& girders) override;
    void setNearLimitGirders(const std::vector<long long>& girders) override;
    void setPassingGirders(const std::vector<long long>& girders) override;
    void setCodeTwoGirders(const std::vector<long long>& girders) override;
    void setGirdersWithoutResults(const std::vector<long long>& girders) override;
    void setGirderRatios(const std::map<long long, std::pair<int, double>>& ratios) override;

    // Draws the lines and their ratios from what the controller passed.
    void build();
    // The colour a girder's line is drawn in; transparent for none.
    Color girderColour(long long girder) const;

    // Shown only: a click on a line reaches the part under it.
    bool hitTest(const Vec2f& screen, int filter, ObjectInfo& object) override;

    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool OnMouseWheel(const MouseEvent& event, int delta) override;
    void Show() override;
    void Hide() override;

private:
    void colour(const std::vector<long long>& girders, const Color& colour);
    void placeLabels();

    int64_t m_context = 0;
    ClassFeatureID m_bridge;
    short m_girderClass = -1;
    std::map<long long, Color> m_colours;
    std::map<long long, std::pair<int, double>> m_ratios;
    QPointer<QWidget> m_view;
    struct Label {
        QPointer<QLabel> label;
        Vec3f anchor;
    };
    std::vector<Label> m_labels;
    // The camera also moves without the mouse (a bookmark's flight): the
    // labels follow it.
    QPointer<QTimer> m_follow;
};

} // namespace kvon
