#include <Framework/Tools/Measurement/RangeFinderPersistentGizmo.h>

#include <Framework/Tools/Measurement/MeasurementData.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>

namespace kvon {

namespace {

AnnoConfig rangeFinderSegmentLabel()
{
    AnnoConfig config = PathGizmo::SegmentLabelConfig();
    config.alignmentMode = 0;
    return config;
}

} // namespace

RangeFinderPersistentGizmo::RangeFinderPersistentGizmo(ICanvas* canvas, const LocalCS* localCS,
                                                       const std::shared_ptr<const RangeData>& data,
                                                       const SymbolConfig& endSymbol)
    : PathGizmo(canvas, localCS, data, SymbolConfig{0.0f, Color::fromPacked(0xFFFFFFFF)}, endSymbol,
                rangeFinderSegmentLabel(), EndLabelConfig())
{
    // The base wrote plain lengths while it was being built.
    updateLabelsText();
}

RangeFinderPersistentGizmo::~RangeFinderPersistentGizmo() = default;

std::wstring RangeFinderPersistentGizmo::ReadingText(const RangeData& data)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("RangeFinderPersistentGizmo", text); };
    std::wstring distance, altitude, heading, inclination;
    data.lengthStr(distance);
    data.verticalDistanceStr(altitude);
    data.headingStr(heading);
    data.inclinationStr(inclination);
    QString text = tr("Distance:\t\t") + QString::fromStdWString(distance) + QLatin1Char('\n') + tr("Altitude:\t\t")
                   + QString::fromStdWString(altitude) + QLatin1Char('\n') + tr("Heading:\t\t")
                   + QString::fromStdWString(heading) + QLatin1Char('\n') + tr("Inclination:\t")
                   + QString::fromStdWString(inclination);
    text.replace(QRegularExpression(QStringLiteral("(\t)+")), QStringLiteral(" "));
    return text.toStdWString();
}

void RangeFinderPersistentGizmo::updateSegmentLabelText(int segment)
{
    AnnoAPI* anno = annoAPI();
    const auto* range = dynamic_cast<const RangeData*>(data().get());
    if (!anno || !range || segment < 0 || size_t(segment) >= segmentLabels().size())
        return;
    anno->updateContent(segmentLabels()[size_t(segment)], ReadingText(*range));
}

} // namespace kvon
