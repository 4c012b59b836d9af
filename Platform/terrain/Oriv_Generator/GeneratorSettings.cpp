/*
 * Keeps each option in its own file-local atomic, which a static setter stores and the matching
 * getter loads, so callers need no lock and a getter called before its setter returns the initial
 * value. The options are independent of one another: a thread that reads two of them while they
 * are being changed may get one new value and one old. Values are stored as given, without a range
 * check.
 */
#include "GeneratorSettings.h"

#include <atomic>

namespace kvon {

namespace {

// Until the application applies the user's preferences the generator works
// with the same values the preferences default to.
std::atomic<double> s_generatorTerrainSimplification{0.0};
std::atomic<double> s_generatorCoverageSearchRadius{500.0};
std::atomic<double> s_generatorRoadSearchRadius{100.0};
std::atomic<double> s_generatorWaterAreaSearchRadius{100.0};
std::atomic<bool> s_generatorFakeAO{true};
std::atomic<int> s_generatorFacadeAtlasLimit{200};
std::atomic<int> s_generatorFacadeLOD{FacadeLOD_Low};

} // namespace

void GeneratorSettings::SetTerrainSimplification(double value)
{
    s_generatorTerrainSimplification = value;
}

double GeneratorSettings::GetTerrainSimplification()
{
    return s_generatorTerrainSimplification;
}

void GeneratorSettings::SetCoverageSearchRadius(double radius)
{
    s_generatorCoverageSearchRadius = radius;
}

double GeneratorSettings::GetCoverageSearchRadius()
{
    return s_generatorCoverageSearchRadius;
}

void GeneratorSettings::SetRoadSearchRadius(double radius)
{
    s_generatorRoadSearchRadius = radius;
}

double GeneratorSettings::GetRoadSearchRadius()
{
    return s_generatorRoadSearchRadius;
}

void GeneratorSettings::SetWaterAreaSearchRadius(double radius)
{
    s_generatorWaterAreaSearchRadius = radius;
}

double GeneratorSettings::GetWaterAreaSearchRadius()
{
    return s_generatorWaterAreaSearchRadius;
}

void GeneratorSettings::SetFakeAOEnabled(bool enabled)
{
    s_generatorFakeAO = enabled;
}

bool GeneratorSettings::IsFakeAOEnabled()
{
    return s_generatorFakeAO;
}

void GeneratorSettings::SetFacadeAtlasLimit(int limit)
{
    s_generatorFacadeAtlasLimit = limit;
}

int GeneratorSettings::GetFacadeAtlasLimit()
{
    return s_generatorFacadeAtlasLimit;
}

void GeneratorSettings::SetGeneratorLOD(FacadeLOD lod)
{
    s_generatorFacadeLOD = lod;
}

FacadeLOD GeneratorSettings::GetGeneratorLOD()
{
    // The atomic holds a plain int, so the value is cast back here; int is the enum's underlying
    // type, so each value survives the round trip.
    return static_cast<FacadeLOD>(s_generatorFacadeLOD.load());
}

} // namespace kvon
