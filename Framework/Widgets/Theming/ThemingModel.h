#pragma once

// Feature themes of a document: themes that colour the features of a class
// (or of an explorer subset of it) by the values of a property. They live in
// the bound view's theme collection, which the view draws; this model keeps
// the rows and the files ("Theming/Feature/") in step with it.

#include <Framework/Widgets/Theming/AThemingModel.h>

#include <Oriv_Platform/ClassFeatureID.h>

#include <memory>
#include <vector>

namespace kvon {

namespace api {
class Themings;
}

class ThemingModel : public AThemingModel {
    Q_OBJECT

public:
    explicit ThemingModel(QObject* parent = nullptr);
    ~ThemingModel() override;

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

    using AThemingModel::updateTheme;
    // A subset theme takes its subset's filter again before it is recomputed;
    // one whose subset is gone is left as it is.
    virtual void updateTheme(const QModelIndex& index, bool updateVisualization, bool save);
    void removeThemeByName(const QString& name);

public Q_SLOTS:
    void onFeaturesChanged(kvon::ClassID classID);
    void onFeatureChanged(kvon::ClassID classID, int64_t featID);
    // The display units changed: the ranges are shown again in the new
    // units; nothing is recomputed, written or recorded.
    void onUnitsChanged();

private:
    std::shared_ptr<api::Themings> themings() const;

    std::weak_ptr<api::Themings> m_themings;
    std::vector<ClassID> m_themeableTables;
};

} // namespace kvon
