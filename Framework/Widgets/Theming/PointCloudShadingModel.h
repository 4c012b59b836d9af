#pragma once

// Point-cloud shading themes of a document, and the process-wide point-cloud
// display parameters. Stored in "Theming/PointCloud/".

#include <Framework/Widgets/Theming/TerrainShadingModel.h>

#include <Oriv_Generator/PointCloudMesher.h>
#include <Oriv_Platform/Math/Color.h>

#include <QModelIndex>

#include <memory>
#include <vector>

namespace kvon {

class TileMeshGenerator;

class PointCloudShadingModel : public TerrainShadingModel {
    Q_OBJECT

public:
    // How every point cloud is drawn.
    struct Parameters {
        int lodReduction = 0; // level-of-detail reduction
        int pointSize = 1;    // pixels
    };

    explicit PointCloudShadingModel(QObject* parent = nullptr);
    ~PointCloudShadingModel() override;

    ThemingType themingType() const override;
    std::wstring getThemingFile() const override;
    std::wstring getThemingSubDirName() const override;
    // The view's point clouds take the colours of the theme handed in (a
    // dialog's preview) when it is enabled, else of the shown theme; with
    // neither, their files' own colours.
    void updateVisualization(const api::ATheme* theme) const override;

    // The colours a theme draws with: a strip over the range (elevation,
    // intensity, both), one per code from the first (classification) or
    // one (single colour); none where the points keep their own colours.
    static std::vector<Color> ShadingTable(const api::TerrainShading& theme);
    // The colour of each point for that table over lo..hi; null for none.
    static PointCloudMesher::ColorProvider PointColors(uint32_t analysis, std::vector<Color> table, double lo,
                                                       double hi);

    // One opaque colour per classification code 0-255.
    static std::vector<Color> GetUserDefinedClassificationColors();

    // Classification themes. A range of codes first..last gets a bucket per
    // code in the codes' colours; with `hideBetween` the inner codes are
    // transparent and the last bucket has the rest colour. A single code
    // gets one bucket in the rest colour. Added enabled and shown; an
    // invalid index for codes out of order or below 0.
    QModelIndex addClassificationTheming(double first, double last, bool hideBetween);
    QModelIndex addSingleClassificationTheming(double code);
    // The same settings given to the first enabled theme, recomputed, shown
    // and saved; nothing without an enabled theme.
    void updateClassificationTheming(double code);
    void updateClassificationTheming(double first, double last, bool hideBetween);
    // Red 0, green 0, blue 127.
    static Color ClassificationRestColor();
    static std::vector<Color> ClassificationColors(double first, double last, bool hideBetween);

    // Change one member of the process-wide parameters; the bound view
    // draws its clouds again with them.
    void setLODReduction(int reduction);
    void setPointSize(int size);
    static Parameters GetParameters();

private:
    QModelIndex addClassification(double first, double last, std::vector<Color> colors);
    void updateClassification(double first, double last, std::vector<Color> colors);

    // What the view's generator was last given, so that an unchanged theme
    // makes no tiles again (nor asks a view that is not shown yet for them).
    mutable std::weak_ptr<TileMeshGenerator> m_coloured;
    mutable std::vector<Color> m_colouredTable;
    mutable uint32_t m_colouredAnalysis = 0;
    mutable double m_colouredRange[2] = {0.0, 0.0};
};

} // namespace kvon
