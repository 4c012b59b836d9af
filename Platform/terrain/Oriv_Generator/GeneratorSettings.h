#pragma once

namespace kvon {

// How much of a building's facades the generator builds.
enum FacadeLOD : int { FacadeLOD_None = 0, FacadeLOD_Low = 1, FacadeLOD_Medium = 2, FacadeLOD_High = 3 };

// Process-wide options of the model generator. The application sets them from
// the user's preferences; generation threads read them, so every value is
// read and written atomically.
class GeneratorSettings {
public:
    static void SetTerrainSimplification(double value);
    static double GetTerrainSimplification();

    static void SetCoverageSearchRadius(double radius);
    static double GetCoverageSearchRadius();

    static void SetRoadSearchRadius(double radius);
    static double GetRoadSearchRadius();

    static void SetWaterAreaSearchRadius(double radius);
    static double GetWaterAreaSearchRadius();

    // Shading of generated buildings without a real ambient-occlusion pass.
    static void SetFakeAOEnabled(bool enabled);
    static bool IsFakeAOEnabled();

    // Most facade textures packed into one texture atlas.
    static void SetFacadeAtlasLimit(int limit);
    static int GetFacadeAtlasLimit();

    static void SetGeneratorLOD(FacadeLOD lod);
    static FacadeLOD GetGeneratorLOD();

    GeneratorSettings() = delete;
};

} // namespace kvon
