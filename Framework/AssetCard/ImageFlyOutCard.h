#pragma once

// A card that shows one picture of a feature (the dimension drawing of a
// road component), nothing to edit. A picture that cannot be read leaves
// the row empty.

#include <Framework/AssetCard/AssetCard.h>

#include <QIcon>

namespace kvon {

class ImageFlyOutCardFeature;

class ImageFlyOutCard : public AssetCard {
    Q_DECLARE_TR_FUNCTIONS(kvon::ImageFlyOutCard)

public:
    ImageFlyOutCard(std::shared_ptr<ImageFlyOutCardFeature> feature, const ClassFeatureID& id,
                    const std::wstring& imageFile, const std::string& name);
    ImageFlyOutCard(std::shared_ptr<ImageFlyOutCardFeature> feature, const ClassFeatureID& id, const QIcon& picture,
                    const std::string& name);
    ~ImageFlyOutCard() override;

protected:
    bool initPanel() override;

private:
    QIcon m_picture;
};

} // namespace kvon
