// What the end-to-end plug-ins that check drainage networks share: the
// pipes' falls and cover against the model's structures, and a pipe's panel
// showing its size as the file has it. Inline, as E2eFlow.h.

#pragma once

#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eView.h"

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownQWidget.h>
#include <UIPlatform/API/impl/Stack/Stack.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QDir>
#include <QImage>
#include <QLabel>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace oriv::e2e {

// Every pipe of the network whose rows have `parentGuid` as parent falls at
// least `minSlope`; at every structure it meets, its crown lies `minCover`
// below the rim (both within 1 mm). Notes "checked <n> structure ends";
// a failure ends `flow`. False also when no pipe meets a structure.
inline bool drainageFallsAndCover(Flow& flow, const std::wstring& parentGuid, double minCover, double minSlope)
{
    const auto fail = [&flow](const QString& message) {
        flow.finish(false, message);
        return false;
    };
    kvon::Database* db = activeView()->Db();
    const kvon::ClassID connectorClass = db->GetClassID(L"PipeConnector"), pipeClass = db->GetClassID(L"Pipeline");
    const fdo::Expression ours =
        fdo::Expression::CreateValueFilter(kvon::CityObject::_ParentGuid(), fdo::Expression::Op_Equal, parentGuid);
    std::vector<std::pair<kvon::Vec3d, double>> rims;
    kvon::DatabaseTable connectors(db, connectorClass);
    for (int64_t id : connectors.queryIDs(ours)) {
        kvon::GeometryBuffer g;
        if (!connectors.queryID(id) || !connectors.getGeometryBuffer(g) || g.point_count() != 1)
            return fail(QStringLiteral("structure %1 has no point").arg(id));
        rims.emplace_back(g.GetPoint(0), connectors.get(L"RimElevation").AsReal());
    }
    kvon::DatabaseTable pipes(db, pipeClass);
    int ends = 0;
    for (int64_t id : pipes.queryIDs(ours)) {
        kvon::GeometryBuffer g;
        if (!pipes.queryID(id) || !pipes.getGeometryBuffer(g) || g.point_count() != 2)
            return fail(QStringLiteral("pipe %1 is no line").arg(id));
        const kvon::Vec3d start = g.GetPoint(0), end = g.GetPoint(1);
        const double diameter = pipes.get(L"Diameter").AsReal();
        const double length = std::hypot(end.x - start.x, end.y - start.y);
        if (end.z > start.z - minSlope * length + 0.001)
            return fail(QStringLiteral("pipe %1 falls %2 over %3 m").arg(id).arg(start.z - end.z).arg(length));
        for (const kvon::Vec3d& p : {start, end})
            for (const auto& [at, rim] : rims)
                if (std::hypot(p.x - at.x, p.y - at.y) < 0.01) {
                    ++ends;
                    if (rim - (p.z + diameter) < minCover - 0.001)
                        return fail(QStringLiteral("pipe %1 has %2 m of cover").arg(id).arg(rim - p.z - diameter));
                }
    }
    flow.note(QStringLiteral("checked %1 structure ends").arg(ends));
    return ends > 0 || fail(QStringLiteral("no pipe of the network meets a structure"));
}

// Polled: true once the stack shows pipe `pipe`'s panel with its size as
// the file has it (noted "pipe panel <size>", the window saved as
// pipe.png); a different size ends `flow`.
inline bool drainagePipePanelShowsSize(Flow& flow, int64_t pipe)
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column || stack->getAssetType() != "Pipe")
        return false;
    QString shown;
    for (auto* dropdown : column->findChildren<kvon::LabeledDropdownQWidget*>())
        if (QString::fromStdString(dropdown->getTitle()) == QLatin1String("Pipe size") && dropdown->isVisibleTo(column))
            shown = dropdown->selectedItemLabel()->text();
    const std::optional<double> diameter =
        modelFileValue(flow.model, "SELECT \"Diameter\" FROM \"Pipeline\" WHERE \"ID\" = ?", pipe);
    if (!diameter || shown.isEmpty())
        return false;
    const QString expected = QStringLiteral("%1 mm").arg(std::lround(*diameter * 1000.0));
    if (shown != expected) {
        flow.finish(false, QStringLiteral("the pipe's panel shows '%1', the file %2").arg(shown, expected));
        return false;
    }
    flow.note(QStringLiteral("pipe panel %1").arg(shown));
    mainWindow()->grab().toImage().save(QDir(flow.out).filePath(QStringLiteral("pipe.png")));
    return true;
}

} // namespace oriv::e2e
