#pragma once

// A feature being drawn or edited with its markup style (a new one has the
// default style: height offset 0.5, scales 1.0).

#include <Framework/Tools/DrawTools/FeatureInfo.h>

#include <Styles/LinearFeatureStyle.h>

namespace kvon {

struct MarkupInfo : FeatureInfo {
    ~MarkupInfo() override;

    MarkupStyle style;
};

} // namespace kvon
