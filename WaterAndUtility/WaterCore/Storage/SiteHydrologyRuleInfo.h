#pragma once

// A site's runoff coefficients and times of concentration (minutes) before
// and after development. Built with our defaults; `loadClp` replaces them
// from "SiteHydrology_Imperial", all or nothing.

namespace kvon::storage::core {

class SiteHydrologyRuleInfo {
public:
    static constexpr double PreDevelopmentRunoffCoefficient = 0.2;
    static constexpr int PreDevelopmentTimeOfConcentration = 30;
    static constexpr int PostDevelopmentTimeOfConcentration = 5;
    static constexpr double PostDevelopmentRunoffCoefficient = 0.7;
    static const wchar_t* const DesignStandards_Imperial;

    SiteHydrologyRuleInfo() { init(); }

    double getPreDevelopmentRunoffCoefficient() const { return preDevelopmentRunoffCoefficient; }
    double getPostDevelopmentRunoffCoefficient() const { return postDevelopmentRunoffCoefficient; }
    int getPreDevelopmentTimeOfConcentration() const { return preDevelopmentTimeOfConcentration; }
    int getPostDevelopmentTimeOfConcentration() const { return postDevelopmentTimeOfConcentration; }

    // True when every value was read; times are truncated to whole minutes.
    bool loadClp();

protected:
    void init();

private:
    double preDevelopmentRunoffCoefficient;
    int preDevelopmentTimeOfConcentration;
    double postDevelopmentRunoffCoefficient;
    int postDevelopmentTimeOfConcentration;
};

} // namespace kvon::storage::core
