/*
 * Judges whether the selected features can form one unit or leave the units they are in, and
 * writes the unit name and index into their rows. checkCombine and checkSeparate work on
 * m_selection and leave a state and a list of features; combine and separate act on those lists,
 * so the matching check has to run first for the current selection. The geometric tests read each
 * feature's points from the database and compare them in two dimensions. Both writers collect the
 * changed classes and the region for the caller and end by synchronising the units they touched.
 */
#include "FeatureCombineEdit.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>

#include <Oriv_CoreAPI/TransportationUnitSupport.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Flarex/Label2D.h>
#include <Oriv_Visualization/ICanvas.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvon {

namespace featurecombine {

using Points2 = std::vector<Vec2d>;

// An invalid table, a missing row and a row without geometry all give an empty list, which each
// caller has to handle. The points of all contours come back as one list, without their z.
Points2 featurePoints(const Database* db, const ClassFeatureID& id)
{
    Points2 points;
    DatabaseTable table(db, id.classID);
    GeometryBuffer geometry;
    if (!table.isValid() || !table.queryID(id.featureID) || !table.getGeometryBuffer(geometry))
        return points;
    for (size_t i = 0; i < geometry.point_count(); ++i) {
        const Vec3d p = geometry.GetPoint(i);
        points.emplace_back(p.x, p.y);
    }
    return points;
}

// Coincident points give the zero vector instead of a division by zero; signedAngle then returns 0
// for it.
Vec2d unitVector(const Vec2d& from, const Vec2d& to)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    return length > 0.0 ? Vec2d(dx / length, dy / length) : Vec2d(0.0, 0.0);
}

// From the first point towards the first following point that differs.
Vec2d startDirection(const Points2& points)
{
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].x != points[0].x || points[i].y != points[0].y)
            return unitVector(points[0], points[i]);
    return Vec2d(0.0, 0.0);
}

// From the last point back into the line.
Vec2d endDirection(const Points2& points)
{
    if (points.empty())
        return Vec2d(0.0, 0.0);
    const Vec2d& last = points.back();
    // The decrement inside the condition visits size - 2 down to 0: with 4 points it looks at 2, 1
    // and 0, with a single point at none.
    for (size_t i = points.size() - 1; i-- > 0;)
        if (points[i].x != last.x || points[i].y != last.y)
            return unitVector(last, points[i]);
    return Vec2d(0.0, 0.0);
}

double dot(const Vec2d& a, const Vec2d& b) { return a.x * b.x + a.y * b.y; }

// Degrees from the reference to the direction; counter-clockwise is negative.
double signedAngle(const Vec2d& reference, const Vec2d& direction)
{
    // Rounding can carry the dot product of two unit vectors slightly past 1, where acos gives
    // NaN, hence the clamp. The factor turns radians into degrees.
    const double angle = std::acos(std::clamp(dot(reference, direction), -1.0, 1.0)) * 57.29577951308232;
    // Reference (1, 0) and direction (0, 1) give 0 * 0 - 1 * 1 = -1, so the quarter turn to the
    // left comes out as -90.
    const double cross = reference.y * direction.x - reference.x * direction.y;
    return cross > 0.0 ? angle : cross < 0.0 ? -angle : 0.0;
}

// Orders the ids across the direction of travel of the first (or last) one.
void orderByLateralOffset(const Database* db, std::vector<ClassFeatureID>& ids, bool fromStart)
{
    if (ids.size() < 2)
        return;
    const ClassFeatureID reference = fromStart ? ids.front() : ids.back();
    const Points2 referencePoints = featurePoints(db, reference);
    if (referencePoints.empty())
        return;
    const Vec2d origin = fromStart ? referencePoints.front() : referencePoints.back();
    // endDirection points back into the line, so it is reversed below. Both ends then use the
    // direction of travel, and the two orders can be compared.
    Vec2d along = fromStart ? startDirection(referencePoints) : endDirection(referencePoints);
    if (!fromStart)
        along = Vec2d(-along.x, -along.y);
    // The normal points to the right of travel, so the ids end up sorted from left to right.
    // Travelling along (0, 1) from (0, 0) the normal is (1, 0): a track starting at (-4, 0) gets
    // -4 and comes before the reference at 0, one at (4, 0) comes after it.
    const Vec2d normal(along.y, -along.x);
    std::vector<std::pair<double, ClassFeatureID>> offsets;
    for (const ClassFeatureID& id : ids) {
        // The reference itself and a feature without points keep offset 0.
        double offset = 0.0;
        if (!(id == reference)) {
            const Points2 points = featurePoints(db, id);
            if (!points.empty()) {
                const Vec2d& p = fromStart ? points.front() : points.back();
                offset = dot(Vec2d(p.x - origin.x, p.y - origin.y), normal);
            }
        }
        offsets.emplace_back(offset, id);
    }
    // Equal offsets keep the order they came in, so the result does not vary between calls with
    // the same input.
    std::stable_sort(offsets.begin(), offsets.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = offsets[i].second;
}

bool haveSameDirection(const Database* db, const std::vector<ClassFeatureID>& ids)
{
    if (ids.empty())
        return false;
    // The angles are measured from the middle feature of the list, but the verdict rests on the
    // spread between the smallest and the largest angle, at the starts and at the ends separately.
    // Angles of -8, 0 and 6 spread over 14 and pass; -8, 0 and 7 spread over 15 and fail.
    const Points2 reference = featurePoints(db, ids[ids.size() / 2]);
    const Vec2d referenceStart = startDirection(reference), referenceEnd = endDirection(reference);
    double minStart = 0.0, maxStart = 0.0, minEnd = 0.0, maxEnd = 0.0;
    bool first = true;
    for (const ClassFeatureID& id : ids) {
        const Points2 points = featurePoints(db, id);
        const double start = signedAngle(referenceStart, startDirection(points));
        const double end = signedAngle(referenceEnd, endDirection(points));
        minStart = first ? start : std::min(minStart, start);
        maxStart = first ? start : std::max(maxStart, start);
        minEnd = first ? end : std::min(minEnd, end);
        maxEnd = first ? end : std::max(maxEnd, end);
        first = false;
    }
    return maxStart - minStart < 15.0 && maxEnd - minEnd < 15.0;
}

// The unit order is the same seen from the end: the tracks do not cross.
bool keepsOrderAtEnd(const Database* db, const std::vector<ClassFeatureID>& ids)
{
    // Expects ids already ordered by their start points. The copy is sorted again by the end
    // points, with the last id as reference; two tracks that change sides on the way swap places
    // there and the lists differ.
    std::vector<ClassFeatureID> fromEnd = ids;
    orderByLateralOffset(db, fromEnd, false);
    return fromEnd == ids;
}

// Writes the unit fields of one row (null name and index when `unit` is
// null); false when the row is gone.
bool writeUnitFields(Database* db, const ClassFeatureID& id, const fdo::Value& unit, const fdo::Value& index,
                     std::set<short>& changed, BBox2d& region)
{
    DatabaseTable table(db, id.classID);
    if (!table.isValid() || !table.queryID(id.featureID))
        return false;
    table.set(TransportationUnitSupport::_TransportationUnitName(), unit);
    table.set(TransportationUnitSupport::_TransportationUnitIndex(), index);
    if (!table.update())
        return false;
    // Only a row that was really updated adds its class and extent, so changed and region describe
    // what was written.
    changed.insert(static_cast<short>(id.classID));
    const BBox2d extent = table.getExtent();
    if (extent.isValid())
        region.extend(extent);
    return true;
}

// Lets the unit support bring the named units up to date after their
// members were written; the classes of the rows it rewrote join `changed`.
void synchronizeUnits(Database* db, const std::vector<std::wstring>& units, std::set<short>& changed)
{
    const KvonApplication* app = KvonApplication::Instance();
    std::vector<ClassFeatureID> rewritten;
    TransportationUnitSupport::SynchronizeUnits(
        db, app ? app->GetResourceDataPath().toStdWString() : std::wstring(), units, &rewritten);
    for (const ClassFeatureID& id : rewritten)
        changed.insert(static_cast<short>(id.classID));
}

} // namespace featurecombine

bool checkLineFeaturesAreCloseEnough(const Database* db, const LocalCSTransforms*, const ClassFeatureID& a,
                                     const ClassFeatureID& b, double tolerance)
{
    // Start is compared with start and end with end, so the direction in which a line was drawn
    // matters. A distance equal to the tolerance still passes.
    const featurecombine::Points2 pa = featurecombine::featurePoints(db, a), pb = featurecombine::featurePoints(db, b);
    if (pa.empty() || pb.empty()) {
        KVON_LOG(Log::Warning, "Feature found with no geometry.");
        return true;
    }
    const auto distance = [](const Vec2d& p, const Vec2d& q) { return std::hypot(p.x - q.x, p.y - q.y); };
    if (distance(pa.front(), pb.front()) > tolerance)
        return false;
    return distance(pa.back(), pb.back()) <= tolerance;
}

FeatureCombineEdit::FeatureCombineEdit(const LocalCSTransforms* frame, Database* db, ICanvas* canvas)
    : m_database(db), m_localEditFrame(frame), m_canvas(canvas)
{
}

// The label is a child of the view, which may have destroyed it already; the QPointer is null then
// and the delete does nothing.
FeatureCombineEdit::~FeatureCombineEdit() { delete m_messageLabel.data(); }

Label2D* FeatureCombineEdit::messageLabel() const { return m_messageLabel.data(); }

void FeatureCombineEdit::setSelection(const std::vector<ClassFeatureID>& selection) { m_selection = selection; }

void FeatureCombineEdit::checkCombine()
{
    // A refusal in the neighbour loop leaves the features accepted so far in m_combinable, so the
    // verdict is the state and not the list.
    m_combinable.clear();
    if (m_selection.size() < 2) {
        m_combineState = TooFewSelected;
        return;
    }
    for (const ClassFeatureID& id : m_selection) {
        if (!TransportationUnitSupport::SupportsTransportationUnits(m_database, id)) {
            m_combineState = NotAllSupportUnits;
            return;
        }
    }
    if (!TransportationUnitSupport::CollectUniqueTransportationUnitNames(m_database, m_selection).empty()) {
        m_combineState = AlreadyInUnit;
        return;
    }
    // Sorts m_selection itself, so selection() returns the new order afterwards. The loop below
    // needs it, since it compares each feature only with the one before.
    featurecombine::orderByLateralOffset(m_database, m_selection, true);
    // Set before the geometric tests, so that each early return below leaves this verdict.
    m_combineState = NotParallelNeighbours;
    if (!featurecombine::haveSameDirection(m_database, m_selection))
        return;
    m_combinable.push_back(m_selection.front());
    for (size_t i = 1; i < m_selection.size(); ++i) {
        // Only adjacent features must be close: tracks at 0, 20 and 40 pass with a tolerance of 25
        // although the outer two lie 40 apart.
        if (!checkLineFeaturesAreCloseEnough(m_database, m_localEditFrame, m_selection[i - 1], m_selection[i],
                                             NeighbourTolerance))
            return;
        m_combinable.push_back(m_selection[i]);
    }
    if (featurecombine::keepsOrderAtEnd(m_database, m_selection) && m_combinable.size() >= 2)
        m_combineState = CanCombine;
}

void FeatureCombineEdit::checkSeparate()
{
    m_separable.clear();
    if (TransportationUnitSupport::CollectUniqueTransportationUnitNames(m_database, m_selection).empty()) {
        m_separateState = NoneInUnit;
        return;
    }
    // One selected feature brings in all members of its unit, because a unit is separated as a
    // whole. Two selected features of the same unit list its members twice.
    for (const ClassFeatureID& id : m_selection) {
        const std::wstring unit = TransportationUnitSupport::GetTransportationUnitName(m_database, id);
        if (unit.empty())
            continue;
        for (const ClassFeatureID& member :
             TransportationUnitSupport::FindTransportationUnitMembers(m_database, id.classID, unit))
            m_separable.push_back(member);
    }
    m_separateState = m_separable.size() < 2 ? TooFewMembers : CanSeparate;
}

void FeatureCombineEdit::combine(std::set<short>& changed, BBox2d& region)
{
    if (m_combinable.size() < 2)
        return;
    const std::wstring unit = StringUtils::CreateGuid();
    changed.clear();
    region = BBox2d();
    // The division happens before the cast and the sign, so no unsigned value is negated. Five
    // features get -2 to 2, four get -2 to 1; the feature at position size / 2 gets 0.
    int index = -static_cast<int>(m_combinable.size() / 2);
    for (const ClassFeatureID& id : m_combinable) {
        // The index advances only after a successful write, so a row that has gone leaves no gap
        // in the numbering.
        if (featurecombine::writeUnitFields(m_database, id, fdo::Value(unit), fdo::Value(index), changed, region))
            ++index;
    }
    featurecombine::synchronizeUnits(m_database, {unit}, changed);
}

void FeatureCombineEdit::separate(std::set<short>& changed, BBox2d& region)
{
    if (m_separable.size() < 2)
        return;
    changed.clear();
    region = BBox2d();
    std::set<std::wstring> units;
    for (const ClassFeatureID& id : m_separable) {
        // The name is read before the row is cleared, since the synchronisation below needs it. A
        // row without a name has nothing to clear.
        const std::wstring unit = TransportationUnitSupport::GetTransportationUnitName(m_database, id);
        if (unit.empty())
            continue;
        if (featurecombine::writeUnitFields(m_database, id, fdo::Value::Null(), fdo::Value::Null(), changed, region))
            units.insert(unit);
    }
    // The set holds each name once, however many members left that unit.
    featurecombine::synchronizeUnits(m_database, std::vector<std::wstring>(units.begin(), units.end()), changed);
}

QString FeatureCombineEdit::stateMessage(int state)
{
    const char* context = "kvon::FeatureCombineEdit";
    switch (state) {
    case CanCombine:
    case CanSeparate:
        // An empty text tells showStateMessage to remove the label.
        return {};
    case NotAllSupportUnits:
        return QCoreApplication::translate(context, "Select railway features only to create a railway unit");
    case NotParallelNeighbours: {
        using uiplatform::service::UIPlatform;
        const Unit unit = UIPlatform::GetUnit(UT_Length);
        // The 'g' format drops trailing zeros, so 25 metres reads 25 and not 25.000000.
        const QString distance
            = QStringLiteral("%1%2")
                  .arg(UnitConverter::MetersToUnit(unit, NeighbourTolerance), 0, 'g')
                  .arg(QString::fromStdString(UIPlatform::GetTrUnitString(unit, true)));
        return QCoreApplication::translate(context, "Select railway features that are within %1 of each other, "
                                                    "share the same direction and do not intersect")
            .arg(distance);
    }
    case TooFewSelected:
        return QCoreApplication::translate(context, "Select at least two railway features");
    case AlreadyInUnit:
        return QCoreApplication::translate(context, "Select railway features that are not already in a unit");
    case NoneInUnit:
        return QCoreApplication::translate(context, "Select railway features that are in a unit");
    case TooFewMembers:
        return QCoreApplication::translate(context, "Cannot separate selected features");
    default:
        return QCoreApplication::translate(context, "Cannot combine selected features to a railway unit");
    }
}

void FeatureCombineEdit::showStateMessage(int state)
{
    const QString message = stateMessage(state);
    if (message.isEmpty()) {
        // Deleting the label also nulls the QPointer, so the next message makes a new one in the
        // view active by then.
        delete m_messageLabel.data();
        return;
    }
    if (!m_messageLabel) {
        KvonApplication* app = KvonApplication::Instance();
        QWidget* view = app ? app->ActiveDocumentView() : nullptr;
        if (!view)
            return;
        m_messageLabel = new Label2D(view, QString(), 14.5f, 0, 0, false);
        // Anchored at its top centre, so the message is centred across the view.
        m_messageLabel->setAlignment(1, 0);
        // Clicks go through the label to the view beneath it.
        m_messageLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_messageLabel->setText(message, 14.5f);
    const QWidget* view = m_messageLabel->parentWidget();
    const int width = m_canvas ? m_canvas->width() : view->width();
    const int height = m_canvas ? m_canvas->height() : view->height();
    // The height is asked for after setText, because it depends on the new text. In a view of 1000
    // by 800 a label 30 high is placed at (500, 745).
    m_messageLabel->setPosition(width / 2, height - m_messageLabel->sizeHint().height() - 25);
    m_messageLabel->setVisible(true);
}

} // namespace kvon
