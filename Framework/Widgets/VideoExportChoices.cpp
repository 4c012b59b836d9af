/*
 * Holds the codec index and bit rate for the life of the process and checks remembered values
 * before they are used again.
 */
#include "VideoExportChoices.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace kvon {

namespace VideoExportChoices {

namespace {
int videoExportChoicesBitRate = 1500;
uint32_t videoExportChoicesCodec = 0;
} // namespace

const QString WMVCodecNames[WMVCodecCount] = {
    QStringLiteral("Windows Media Video 9"),
    QStringLiteral("Windows Media Video 9 Advanced Profile"),
};

// Callers write through the returned reference; there is no setter.
int& WMVBitRate()
{
    return videoExportChoicesBitRate;
}

uint32_t& WMVSelectedCodec()
{
    return videoExportChoicesCodec;
}

QString ProposedFolder(const QString& remembered)
{
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// With 3 encoders, a remembered 2 stays 2 and a remembered 3 becomes 0.
uint64_t EncoderIndex(uint64_t remembered, std::size_t encoderCount)
{
    return remembered < encoderCount ? remembered : 0;
}

} // namespace VideoExportChoices
} // namespace kvon
