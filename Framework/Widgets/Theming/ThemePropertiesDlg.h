#pragma once

// The dialog of a feature theme: colours the features of a class, or of a
// model-explorer subset of it, by the values of one property. It offers the
// classes and subsets that hold features, the class's properties and the
// distributions that suit the property, shows the value range, proposes the
// number of rules and hands it all to the theme's settings.

#include <Framework/Widgets/Theming/NewThemeDlg.h>

#include <QPointer>

namespace kvon {

class Database;
class ModelExplorerModel;

class ThemePropertiesDlg : public NewThemeDlg {
    Q_OBJECT

public:
    ThemePropertiesDlg(KvonDocument* document, AThemingModel* model, ModelExplorerModel* explorer,
                       QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ThemePropertiesDlg() override;

    bool setConfig(const api::ThemingConfig& config) override;
    void getConfig(api::ThemingConfig& out) const override;

protected Q_SLOTS:
    void onFeatureClassChanged(int index) override;
    void onPropertyChanged(int index) override;
    void onDistributionChanged(int index) override;

private:
    void addSubsetEntries(const QModelIndex& parent, int depth, QList<QPair<QString, QModelIndex>>& entries) const;
    bool hasFeatures(const QString& className, const QString& filter) const;
    QString formatValue(const QVariant& value, int unitType) const;

    QPointer<ModelExplorerModel> m_explorer;
    const Database* m_db = nullptr;
    std::wstring m_className;
    std::wstring m_filter;
    int m_unitType = 0;
};

} // namespace kvon
