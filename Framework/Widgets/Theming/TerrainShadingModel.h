#pragma once

// Terrain shading themes of a document, stored in "Theming/Terrain/". At
// most one theme is enabled at a time: the one the ground is shaded with.

#include <Framework/Widgets/Theming/AThemingModel.h>

#include <Oriv_Platform/Units/UnitTypes.h>

namespace kvon {

namespace api {
class TerrainShading;
}

class TerrainShadingModel : public AThemingModel {
    Q_OBJECT

public:
    explicit TerrainShadingModel(QObject* parent = nullptr);
    ~TerrainShadingModel() override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    ThemingType themingType() const override;
    void setModel(KvonView* view) override;
    void getThemes(const std::function<bool(const Theme&)>& f) const override;
    QModelIndex addTheme(const Theme& theme, bool updateVisualization, bool save) override;
    using AThemingModel::removeTheme;
    void removeTheme(const QModelIndex& index, bool undo) override;
    void swapPriority(const QModelIndex& first, const QModelIndex& second) override;
    bool themingPossible() const override;
    bool ensureUniqueName(std::wstring& name) const override;
    void updateVisualization(const api::ATheme* theme) const override;
    void clearData() override;
    std::wstring getThemingFile() const override;
    std::wstring getThemingSubDirName() const override;
    uint32_t maxPriority() const override;

    // The theme shown: the first enabled one; null for none.
    std::shared_ptr<api::TerrainShading> shownTheme() const;

protected Q_SLOTS:
    // Length units changed: the ranges are shown in the new unit; nothing
    // is recomputed, written or recorded.
    void onUnitChanged(kvon::UnitType unitType);

protected:
    void sortShadings();

    std::vector<std::shared_ptr<api::TerrainShading>> m_shadings;

private:
    QMetaObject::Connection m_unitConnection;
};

} // namespace kvon
