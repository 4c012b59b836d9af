#pragma once

// Helpers of video export's remembered choices, and the Windows Media
// encoder's codec and bit rate (no such encoder is built here). The dialog's
// last choices are VideoExportDialog's static members, the last folder and
// the exporter VideoExportController's. Nothing is saved to the settings.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace kvon {

namespace VideoExportChoices {

// WMVPropertiesDialog: the bit rate shown when it opens (1500) and the index
// of the codec last chosen (0).
int& WMVBitRate();
uint32_t& WMVSelectedCodec();

// Codec names by the index WMVDetails and WMVPropertiesDialog use:
// 0 "Windows Media Video 9" (WMV3), 1 "Windows Media Video 9 Advanced Profile" (WVC1).
constexpr std::size_t WMVCodecCount = 2;
extern const QString WMVCodecNames[WMVCodecCount];

// The remembered folder when it names an existing folder, else the user's
// documents folder.
QString ProposedFolder(const QString& remembered);
// A remembered encoder index that is not below the number of encoders selects 0.
uint64_t EncoderIndex(uint64_t remembered, std::size_t encoderCount);

} // namespace VideoExportChoices
} // namespace kvon
