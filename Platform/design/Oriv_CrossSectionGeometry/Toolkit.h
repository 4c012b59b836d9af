#pragma once

// The entry point of the cross-section engine that builds component roads
// from assemblies. The engine is not part of this build: a toolkit here has
// no implementation and reports itself not valid, so callers take their
// classic-street paths.

namespace vrex::api::ComponentModel {

class Toolkit {
public:
    // Whether the toolkit can build cross sections.
    bool valid() const;
};

} // namespace vrex::api::ComponentModel
