/*
 * Reads and writes one face material across component kinds that share no common accessor, by
 * trying each kind in turn with dynamic_cast; the first match decides. The two functions are not
 * exact mirrors: a fixed slope is read through its cut material but written to both cut and fill,
 * so setting back a value just read also overwrites a differing fill material.
 */
#include <Oriv_Tin/GradingMaterial.h>

#include <Oriv_Tin/GradingComponent.h>

namespace kvon {

std::wstring gradingMaterial(const GradingComponent& component)
{
    if (const auto* c = dynamic_cast<const FixedSlopeGrading*>(&component))
        return c->cutMaterial();
    if (const auto* c = dynamic_cast<const RetainingWall*>(&component))
        return c->slopeMaterial();
    if (const auto* c = dynamic_cast<const SequentialBench*>(&component))
        return c->slopeMaterial();
    if (const auto* c = dynamic_cast<const FixedWidthGrading*>(&component))
        return c->material();
    if (const auto* c = dynamic_cast<const Transition*>(&component))
        return c->material();
    // An empty result can mean an unlisted kind or a listed one whose material is empty;
    // setGradingMaterial's return value tells the kinds apart.
    return std::wstring();
}

bool setGradingMaterial(GradingComponent& component, const std::wstring& material)
{
    if (auto* c = dynamic_cast<FixedSlopeGrading*>(&component))
        c->setCutMaterial(material), c->setFillMaterial(material);
    else if (auto* c = dynamic_cast<RetainingWall*>(&component))
        c->setSlopeMaterial(material);
    else if (auto* c = dynamic_cast<SequentialBench*>(&component))
        c->setSlopeMaterial(material);
    else if (auto* c = dynamic_cast<FixedWidthGrading*>(&component))
        c->setMaterial(material);
    else if (auto* c = dynamic_cast<Transition*>(&component))
        c->setMaterial(material);
    else
        return false;
    return true;
}

} // namespace kvon
