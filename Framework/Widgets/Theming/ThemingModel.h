#pragma once

// Feature themes of a document: themes that colour the features of a class
// by the values of a property. Stored in "Theming/Feature/".

#include <Framework/Widgets/Theming/AThemingModel.h>

#include <Oriv_Platform/ClassFeatureID.h>

namespace kvon {

class ThemingModel : public AThemingModel {
    Q_OBJECT

public:
    explicit ThemingModel(QObject* parent = nullptr);
    ~ThemingModel() override;

    ThemingType themingType() const override;
    std::wstring getThemingFile() const override;
    std::wstring getThemingSubDirName() const override;

public Q_SLOTS:
    // Features of a class changed: themes of that class need computing
    // again. Without a bound theme collection there is nothing to recompute.
    void onFeaturesChanged(kvon::ClassID classID);
    void onFeatureChanged(kvon::ClassID classID, int64_t featID);
};

} // namespace kvon
