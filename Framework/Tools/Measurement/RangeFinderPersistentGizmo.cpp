/*
 * Shows a stored range reading as a path whose segment label lists four values in place of the
 * plain length. PathGizmo does the building, positioning and visibility; the overrides here change
 * just the shape of the line and the text of the label.
 */
#include <Framework/Tools/Measurement/RangeFinderPersistentGizmo.h>

#include <Framework/Tools/Measurement/MeasurementData.h>

#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>

namespace kvon {

namespace {

// Differs from the base configuration in alignment mode alone: 0 in place of 2.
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
    // The base built its own line and wrote plain lengths while it was being
    // built, before this class's overrides could take part.
    updateSceneAndLabels();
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
    // Runs of tabs shrink to one space after translation, since the tabs are part of the keys.
    // "Distance:", two tabs and a value become "Distance: value".
    text.replace(QRegularExpression(QStringLiteral("(\t)+")), QStringLiteral(" "));
    return text.toStdWString();
}

std::shared_ptr<SceneGraph> RangeFinderPersistentGizmo::segmentScene(const Vec3f& from, const Vec3f& to) const
{
    auto line = std::make_shared<SceneGraph>();
    // The base is at the target and the tip at the eye, the reverse of the parameter names' order.
    // A sight line of 500 is 1.0 in radius at the target and narrows to nothing at the viewer.
    line->addShape(SimpleShapes::CreateCone(to, from, LineRadius((to - from).length()), Color::fromPacked(0xFFFFFFFF), 6));
    return line;
}

void RangeFinderPersistentGizmo::updateSegmentLabelText(int segment)
{
    AnnoAPI* anno = annoAPI();
    // data() is typed as a polyline, so the range values are reached by a cast; if the copy is not
    // a RangeData, the label is left as it was.
    const auto* range = dynamic_cast<const RangeData*>(data().get());
    if (!anno || !range || segment < 0 || size_t(segment) >= segmentLabels().size())
        return;
    anno->updateContent(segmentLabels()[size_t(segment)], ReadingText(*range));
}

} // namespace kvon
