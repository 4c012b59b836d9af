/*
 * Builds a card panel with a single image row. Either constructor stores the picture first, from a
 * file or a ready icon, and then calls initPanel(), which hands it to the row.
 */
#include "ImageFlyOutCard.h"

#include <Framework/AssetCard/ImageFlyOutCardFeature.h>

#include <Oriv_Image/ImageIO.h>
#include <UIPlatform/API/RowImage.h>
#include <UIPlatform/API/Section.h>

#include <QImage>
#include <QPixmap>

namespace kvon {

ImageFlyOutCard::ImageFlyOutCard(std::shared_ptr<ImageFlyOutCardFeature> feature, const ClassFeatureID& id,
                                 const std::wstring& imageFile, const std::string& name)
    : AssetCard(std::move(feature), id, name, L"FlyoutImagePanel.qss")
    , m_picture(QPixmap::fromImage(ImageIO::ReadCheckedFile(imageFile)))
{
    // Virtual dispatch in a constructor stops at this class, so an initPanel() override in a
    // derived class would not run here.
    initPanel();
}

ImageFlyOutCard::ImageFlyOutCard(std::shared_ptr<ImageFlyOutCardFeature> feature, const ClassFeatureID& id,
                                 const QIcon& picture, const std::string& name)
    : AssetCard(std::move(feature), id, name, L"FlyoutImagePanel.qss"), m_picture(picture)
{
    initPanel();
}

ImageFlyOutCard::~ImageFlyOutCard()
{
    tryStoreSettings();
}

bool ImageFlyOutCard::initPanel()
{
    // The base panel comes first; if it fails, no section or row is added.
    if (!AssetCard::initPanel())
        return false;
    auto row = std::make_shared<uiplatform::panel::RowImage>(L"FlyoutImageRow.qss", "FLYOUTIMAGEROW");
    row->setImage(m_picture);
    const auto section =
        createSection(std::string(), false, false, "FLYOUTIMAGESECTION", L"FlyoutImageSection.qss", std::wstring());
    section->addRow(row);
    return true;
}

} // namespace kvon
