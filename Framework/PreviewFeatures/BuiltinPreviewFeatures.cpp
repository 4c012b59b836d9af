#include "BuiltinPreviewFeatures.h"

#include "PreviewFeature.h"
#include "PreviewFeatureManager.h"

#include <QCoreApplication>

namespace kvon {

BuiltinPreviewFeatures::BuiltinPreviewFeatures(KvonApplication* application) : m_application(application) {}

bool BuiltinPreviewFeatures::registerPreviewFeatures()
{
    PreviewFeatureManager* manager = PreviewFeatureManager::Get();
    if (!manager)
        return false;
    auto landAreas = std::make_shared<PreviewFeature>(
        "LandAreas",
        QCoreApplication::translate("kvon::BuiltinPreviewFeatures", "Land Areas & Grading Behaviors").toStdString(),
        ":/Pictures/LandAreasPreview.png",
        QCoreApplication::translate(
            "kvon::BuiltinPreviewFeatures",
            "<p>Land Areas are a new asset type providing a focused set of terrain shaping tools and constructed to "
            "fully leverage grading behaviors.</p><p>Grading behaviors are reusable collections of grading methods, "
            "settings, and materials. They provide streamlined and expanded grading methods and data entry formats. "
            "The application of grading materials is more intuitive and powerful with grading behaviors.</p>")
            .toStdString());
    // Closing the open document when the switch changes joins with the
    // application's document handling (CloseDocument).
    return manager->registerPreviewFeature(landAreas);
}

} // namespace kvon
