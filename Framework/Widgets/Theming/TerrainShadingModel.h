#pragma once

// Terrain shading themes of a document (by elevation, slope or aspect).
// Stored in "Theming/Terrain/".

#include <Framework/Widgets/Theming/AThemingModel.h>

namespace kvon {

class TerrainShadingModel : public AThemingModel {
    Q_OBJECT

public:
    explicit TerrainShadingModel(QObject* parent = nullptr);
    ~TerrainShadingModel() override;

    ThemingType themingType() const override;
    std::wstring getThemingFile() const override;
    std::wstring getThemingSubDirName() const override;
};

} // namespace kvon
