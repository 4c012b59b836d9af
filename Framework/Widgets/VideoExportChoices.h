#pragma once

// What video export remembers for the rest of the process: the dialog's last
// choices, the folder of the last video, the one exporter, and the Windows
// Media encoder's codec and bit rate. Nothing here is saved to the settings.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kvon {

class VideoExporter;

namespace VideoExportChoices {

// VideoExportDialog's last accepted choices.
struct DialogChoices {
    uint64_t selectedEncoder = 0; // index in the exporter's encoder list
    double frameRate = 25.0;
    uint64_t videoWidth = 800;
    uint64_t videoHeight = 600;
    bool setResolution = true; // false: the size of the view
    bool keepAspect = true;
};
DialogChoices& Dialog();

// VideoExportController: the folder in which the next video is proposed, and
// the exporter made on the first export (empty until then).
QString& RecentVideoDir();
std::shared_ptr<VideoExporter>& Exporter();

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
