#pragma once

#include "FDOKeyframe.h"

#include <Oriv_Platform/Units/UnitTypes.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class SRSCoordSys;

// The point features of a feature file as camera keyframes: the position
// from the point, the other fields from expressions over the attributes.
// An expression is a number, a 'quoted text' or an attribute's name (bare
// or "double-quoted").
class FDO2Keyframes {
public:
    struct UserConfig {
        std::wstring fileName;
        std::shared_ptr<SRSCoordSys> coordSys; // empty: the file's
        // A quoted text, so that it parses for a file without attributes.
        std::wstring nameExpression = L"'Unnamed Shot'";
        // One value for all: ties keep the reading order, so the file's order.
        std::wstring orderExpression = L"0";
        std::wstring heightExpression = L"100"; // added to the point's height; empty: nothing added
        std::wstring tiltExpression = L"45";
        std::wstring rotationExpression = L"0";
        std::wstring timingExpression = L"3";
        std::wstring pauseExpression = L"0";
        bool isDuration = true;
        Unit speedUnit = UOM_None; // the unit of a speed expression
        bool addGeometryZ = false;
    };

    // Appends the keyframes of the file's first table to `keyframes` (passed
    // empty), ordered by the order expression, the reading order among equal
    // values. Throws Exception for an expression that does not parse, before
    // anything is read; a file that cannot be read gives nothing.
    static void LoadKeyframes(std::vector<FDOKeyframe>& keyframes, const UserConfig& config);
};

} // namespace kvon
