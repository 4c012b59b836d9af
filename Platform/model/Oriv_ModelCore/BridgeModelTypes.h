#pragma once

// Enumerated attributes of the bridge model, with the numbers stored in
// features.

namespace kvon::ModelCore::BridgeModel {

enum BridgeDesignStandardType {
    AASHTO_LRFD = 0,
    Australian = 1,
    British = 2,
    Eurocode = 3,
    Eurocode_FR = 4,
    Eurocode_IE = 5,
    Eurocode_SE = 6,
    Eurocode_UK = 7,
};

enum GirderContinuityType {
    DeckOnly = 0,
    SimplySupported = 1,
    DeckAndGirders = 2,
};

enum GirderType {
    GirderParametric = 0,
    GirderSteelPlate = 1,
};

// How a girder is designed: pre-tensioned, post-tensioned, steel composite
// or reinforced concrete; 0 for none.
enum GirderDesignType {
    GirderDesignNone = 0,
    PO_BEAM = 1,
    PT_BEAM = 2,
    SC_BEAM = 3,
    RC_BEAM = 4,
};

} // namespace kvon::ModelCore::BridgeModel
