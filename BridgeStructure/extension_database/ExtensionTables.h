#pragma once

// The ten tables of the bridge extension database and their row classes.

#include "ExtensionComponentRecord.h"
#include "ExtensionSliceDefinition.h"
#include "ExtensionStructureRecord.h"
#include "ExtensionVolumeRecord.h"

namespace kvon {

#define KVON_EXTENSION_NAMES(Class, Table)                                                                            \
    struct Class##Names {                                                                                              \
        static constexpr const wchar_t* TableName = Table;                                                             \
        static constexpr const wchar_t* ClassName = L"" #Class;                                                        \
    };

KVON_EXTENSION_NAMES(ExtensionAbutment, L"EXTENSIONABUTMENTS")
KVON_EXTENSION_NAMES(ExtensionDeck, L"EXTENSIONDECKS")
KVON_EXTENSION_NAMES(ExtensionFoundation, L"EXTENSIONFOUNDATIONS")
KVON_EXTENSION_NAMES(ExtensionPier, L"EXTENSIONPIERS")
KVON_EXTENSION_NAMES(ExtensionTunnelSegment, L"EXTENSIONTUNNELSEGMENTS")
KVON_EXTENSION_NAMES(ExtensionGirder, L"EXTENSIONGIRDERS")
KVON_EXTENSION_NAMES(ExtensionGirderGroup, L"EXTENSIONGIRDERGROUPS")
#undef KVON_EXTENSION_NAMES

struct ExtensionBridgeNames {
    static constexpr const wchar_t* TableName = L"EXTENSIONBRIDGES";
    static constexpr const wchar_t* ClassName = L"ExtensionBridge";
    static constexpr bool HasDimensionsFirst = false;
};
struct ExtensionTunnelNames {
    static constexpr const wchar_t* TableName = L"EXTENSIONTUNNELS";
    static constexpr const wchar_t* ClassName = L"ExtensionTunnel";
    static constexpr bool HasDimensionsFirst = true;
};

using ExtensionAbutment = ExtensionComponentRecord<ExtensionAbutmentNames>;
using ExtensionDeck = ExtensionComponentRecord<ExtensionDeckNames>;
using ExtensionFoundation = ExtensionComponentRecord<ExtensionFoundationNames>;
using ExtensionPier = ExtensionComponentRecord<ExtensionPierNames>;
using ExtensionTunnelSegment = ExtensionComponentRecord<ExtensionTunnelSegmentNames>;
using ExtensionGirder = ExtensionVolumeRecord<ExtensionGirderNames>;
using ExtensionGirderGroup = ExtensionVolumeRecord<ExtensionGirderGroupNames>;
using ExtensionBridge = ExtensionStructureRecord<ExtensionBridgeNames>;
using ExtensionTunnel = ExtensionStructureRecord<ExtensionTunnelNames>;

} // namespace kvon
