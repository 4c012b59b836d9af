/*
 * Holds a site's runoff figures, first from the class constants and then, on request, from the
 * design standard. loadClp reads four slots into locals, checks them and assigns the fields
 * together, so a caller may ignore a false result and still hold a complete set.
 */
#include "SiteHydrologyRuleInfo.h"

#include "StorageRuleSlots.h"

namespace kvon::storage::core {

const wchar_t* const SiteHydrologyRuleInfo::DesignStandards_Imperial = L"SiteHydrology_Imperial";

void SiteHydrologyRuleInfo::init()
{
    preDevelopmentRunoffCoefficient = PreDevelopmentRunoffCoefficient;
    preDevelopmentTimeOfConcentration = PreDevelopmentTimeOfConcentration;
    postDevelopmentRunoffCoefficient = PostDevelopmentRunoffCoefficient;
    postDevelopmentTimeOfConcentration = PostDevelopmentTimeOfConcentration;
}

bool SiteHydrologyRuleInfo::loadClp()
{
    using detail::SlotUnit;
    try {
        const auto standards = detail::openStorageStandards(DesignStandards_Imperial, "SiteHydology");
        if (!standards)
            return false;
        double preC = 0, preToC = 0, postC = 0, postToC = 0;
        bool ok = detail::readSlot(*standards, 17, SlotUnit::Ratio, preC);
        // The read stands before "&& ok" so that it still runs after an earlier slot failed; the
        // failure is carried along.
        ok = detail::readSlot(*standards, 18, SlotUnit::Minutes, preToC) && ok;
        ok = detail::readSlot(*standards, 19, SlotUnit::Ratio, postC) && ok;
        ok = detail::readSlot(*standards, 20, SlotUnit::Minutes, postToC) && ok;
        // Whole minutes must fit an int.
        for (double minutes : {preToC, postToC})
            ok = ok && minutes >= 0.0 && minutes <= 1.0e6;
        if (!ok)
            return false;
        preDevelopmentRunoffCoefficient = preC;
        // The cast drops the fraction, so 12.9 minutes becomes 12.
        preDevelopmentTimeOfConcentration = static_cast<int>(preToC);
        postDevelopmentRunoffCoefficient = postC;
        postDevelopmentTimeOfConcentration = static_cast<int>(postToC);
        return true;
    } catch (const std::exception&) {
        // A throw can't leave a half-loaded rule, because the fields are assigned after the last
        // read.
        return false;
    }
}

} // namespace kvon::storage::core
