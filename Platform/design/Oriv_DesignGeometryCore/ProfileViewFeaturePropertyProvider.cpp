/*
 * Turns a vertical profile into drawable properties, and turns drags, typed lengths and menu calls
 * back into edits of that same profile. Properties are built afresh from the constraint manager's
 * profile on each request. Messages arrive through the properties of one action handler, whose
 * callbacks the constructor binds and the destructor unbinds. A drag lives only in m_preview until
 * the button is released. The edits all go through edit(), which keeps the earlier PVIs for undo()
 * and emits propertiesChanged.
 */
#include "ProfileViewFeaturePropertyProvider.h"

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Properties/Property.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kvon {
namespace DesignGeometry {

namespace {

// Steps per curve, which makes 17 stations with both ends counted.
constexpr int kProfileCurveSamples = 16;
// getFeatureProperties writes ids with this prefix and pviIndex reads them back, so both must use
// the same one.
const char* const kPVIElementPrefix = "PVI_";

Dom pvfppPoint(double station, double elevation)
{
    Dom point = Dom::Array();
    point.append(station);
    point.append(elevation);
    point.append(0.0);
    return point;
}

Dom pvfppLine(const char* element, const std::vector<std::pair<double, double>>& points)
{
    Dom value = Dom::Object();
    value["Element"] = std::string(element);
    Dom list = Dom::Array();
    for (const auto& p : points)
        list.append(pvfppPoint(p.first, p.second));
    value["Points"] = list;
    return value;
}

} // namespace

// The grip messages; they reach the provider while it lives.
class ProfileViewFeaturePropertyProvider::PVIActions : public FeaturePropertyActionBindingHandlerBaseAbstract {
public:
    using Property = Platform::Properties::Property;
    // Null is the resting value of the release and typed-value properties; the provider writes it
    // back once a message is handled.
    PVIActions()
        : mouseLocation(std::make_shared<Property>(nullptr, "_mouseLocation", Dom(), Property::ReadWrite)),
          mouseButtonUp(std::make_shared<Property>(nullptr, "_mouseButtonUp", Dom(), Property::ReadWrite)),
          escapeKeyDown(std::make_shared<Property>(nullptr, "_escapeKeyDown", Dom(0), Property::ReadWrite)),
          typedValue(std::make_shared<Property>(nullptr, "_typedValue", Dom(), Property::ReadWrite))
    {
    }
    // Nothing is run by name here: messages come as values written to the properties below.
    bool runAction(const std::string&, const Dom&) override { return false; }
    std::shared_ptr<Property> getActionProperty(const std::string& name) const override
    {
        if (name == "_mouseLocation")
            return mouseLocation;
        if (name == "_mouseButtonUp")
            return mouseButtonUp;
        if (name == "_escapeKeyDown")
            return escapeKeyDown;
        if (name == "_typedValue")
            return typedValue;
        return nullptr;
    }
    // A curve length typed into a PVI's label.
    std::shared_ptr<Property> getTargetProperty(const std::string& baseId, const std::string&) const override
    {
        // Needed only to test the form of the id; whether the profile has such a PVI is not
        // checked here.
        std::size_t index = 0;
        return pviIndex(baseId, index) ? typedValue : nullptr;
    }
    std::shared_ptr<Property> mouseLocation;
    std::shared_ptr<Property> mouseButtonUp;
    std::shared_ptr<Property> escapeKeyDown;
    std::shared_ptr<Property> typedValue;
};

ProfileViewFeaturePropertyProvider::ProfileViewFeaturePropertyProvider(std::shared_ptr<ConstraintManager> constraints,
                                                                       std::vector<std::pair<double, double>> ground)
    : m_constraints(std::move(constraints)), m_ground(std::move(ground)), m_actions(std::make_shared<PVIActions>())
{
    m_actions->mouseLocation->bindChanged(this, [this](const Platform::Properties::Property*, const Dom& value) { onMouseLocation(value); });
    // Each release writes the modifiers; an equal value is still a release.
    m_actions->mouseButtonUp->bindChanged(this, [this](const Platform::Properties::Property*, const Dom&) {
        // The release is handled before the reset. Should the null write call back here, m_preview
        // is already empty and onMouseButtonUp returns at once.
        onMouseButtonUp();
        m_actions->mouseButtonUp->setValue(Dom());
    });
    m_actions->escapeKeyDown->bindChanged(this, [this](const Platform::Properties::Property*, const Dom&) {
        // Dropping the preview is enough to cancel, as the stored profile has not been touched
        // yet; a release right after finds nothing to apply.
        if (m_preview) {
            m_preview.reset();
            propertiesChanged.emit(true);
        }
    });
    // The same length typed twice is still an edit (the first may have been refused).
    m_actions->typedValue->bindChanged(this, [this](const Platform::Properties::Property*, const Dom& value) {
        // The reset below can arrive here as a change as well, and null is not an edit.
        if (value.isNull())
            return;
        onTypedValue(value);
        m_actions->typedValue->setValue(Dom());
    });
}

ProfileViewFeaturePropertyProvider::~ProfileViewFeaturePropertyProvider()
{
    // The messages may outlive the provider in the bindings that hold them.
    m_actions->mouseLocation->unbind(this);
    m_actions->mouseButtonUp->unbind(this);
    m_actions->escapeKeyDown->unbind(this);
    m_actions->typedValue->unbind(this);
}

std::shared_ptr<Platform::Properties::IPropertyBindingHandler> ProfileViewFeaturePropertyProvider::pviActions() const
{
    return m_actions;
}

std::shared_ptr<Platform::Properties::IPropertyBindingHandler> ProfileViewFeaturePropertyProvider::curveLengthActions() const
{
    // The same object as pviActions(): grips and labels share one set of message properties, told
    // apart by property name.
    return m_actions;
}

// "PVI_12" gives 12, while "PVI_", "PVI_-1" and "PVI_1a" are refused. `index` is written only on
// success.
bool ProfileViewFeaturePropertyProvider::pviIndex(const std::string& elementId, std::size_t& index)
{
    const std::size_t prefix = std::char_traits<char>::length(kPVIElementPrefix);
    if (elementId.size() <= prefix || elementId.compare(0, prefix, kPVIElementPrefix) != 0)
        return false;
    // Checked digit by digit because strtoul would accept a leading sign or blank and stop
    // silently at the first letter.
    for (std::size_t i = prefix; i < elementId.size(); ++i)
        if (elementId[i] < '0' || elementId[i] > '9')
            return false;
    index = static_cast<std::size_t>(std::strtoul(elementId.c_str() + prefix, nullptr, 10));
    return true;
}

// The ground comes before the check for an empty profile, so it is shown even where no profile
// exists yet.
std::vector<FeatureProperty> ProfileViewFeaturePropertyProvider::getFeatureProperties() const
{
    std::vector<FeatureProperty> out;
    if (!m_constraints)
        return out;
    // Fewer than two samples make no line.
    if (m_ground.size() >= 2)
        out.push_back({"ProfileView_Ground", groundBinding, HT_ProfileViewMarkup, pvfppLine("Ground", m_ground)});
    const DesignGeom::VProfile& profile = m_constraints->vertical();
    if (profile.isEmpty())
        return out;
    // The profile shown: the dragged PVI where the pointer has it, when the
    // profile takes it there.
    DesignGeom::VProfile shown = profile;
    // The move is made on the copy, so dragging leaves the stored profile as it is until the
    // release.
    if (m_preview)
        shown.movePVI(m_preview->first, m_preview->second.first, m_preview->second.second);

    // The line needs points at the PVIs and, closer together, along the curves. A PVI at 100 with
    // a curve of 40 adds 80, 82.5, 85 and so on up to 120.
    std::vector<double> stations;
    for (const DesignGeom::PVI& pvi : shown.pvis()) {
        stations.push_back(pvi.station);
        // The length test sits in the loop condition, so a PVI without a curve adds only its own
        // station.
        for (int i = 0; pvi.curveLength > 0 && i <= kProfileCurveSamples; ++i)
            stations.push_back(pvi.station - pvi.curveLength / 2 + pvi.curveLength * i / kProfileCurveSamples);
    }
    // Sorting comes first because std::unique removes only neighbouring equals. Duplicates are
    // normal: the middle sample of a curve falls on its PVI, and two curves that touch share an
    // end.
    std::sort(stations.begin(), stations.end());
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    std::vector<std::pair<double, double>> line;
    for (double station : stations) {
        double elevation = 0.0;
        // A station where the profile gives no elevation is left out instead of being drawn at 0.
        if (shown.elevationAt(station, elevation))
            line.emplace_back(station, elevation);
    }
    out.push_back({"ProfileView_Profile", profileBinding, HT_ProfileViewMarkup, pvfppLine("Profile", line)});

    for (std::size_t i = 0; i < shown.getPVICount(); ++i) {
        const DesignGeom::PVI& pvi = shown.pvi(i);
        // The number is the PVI's position in the list, so an id may name another PVI after one is
        // added or removed.
        const std::string id = kPVIElementPrefix + std::to_string(i);
        Dom grip = Dom::Object();
        grip["Element"] = id;
        grip["Point"] = pvfppPoint(pvi.station, pvi.elevation);
        Dom ids = Dom::Array();
        ids.append(id);
        grip["ElementIds"] = ids;
        out.push_back({"ProfileView_PVIGrip_" + std::to_string(i), pviBinding, HT_ProfileViewGrip, grip});
        if (pvi.curveLength <= 0)
            continue;
        // A curve passes above or below its PVI, so the label takes the profile's elevation there;
        // the PVI's own is just the starting value.
        double elevation = pvi.elevation;
        shown.elevationAt(pvi.station, elevation);
        Dom label = Dom::Object();
        label["Element"] = id;
        label["Position"] = pvfppPoint(pvi.station, elevation);
        // The PVI the curve rounds, which the graph keeps its label away from.
        Dom pviPoint = Dom::Array();
        pviPoint.append(pvfppPoint(pvi.station, pvi.elevation));
        label["Points"] = pviPoint;
        label["Value"] = pvi.curveLength;
        out.push_back({"ProfileView_CurveLength_" + std::to_string(i), curveBinding, HT_ProfileViewAnnotation, label});
    }
    return out;
}

void ProfileViewFeaturePropertyProvider::onMouseLocation(const Dom& message)
{
    const Dom& ids = message["_gripInfo"];
    const Dom& at = message["_mouseLocation"];
    std::size_t index = 0;
    // Only the first grip id counts, and of the position only station and elevation are read.
    if (!ids.isArray() || ids.size() == 0 || !pviIndex(ids[0].asString(), index) || !at.isArray() || at.size() < 2)
        return;
    // A missing or non-numeric coordinate becomes NAN and is dropped by the finite test below.
    const double station = at[0].asDouble(NAN);
    const double elevation = at[1].asDouble(NAN);
    // The index is tested against the stored profile because the message may name a PVI that is no
    // longer there.
    if (!m_constraints || index >= m_constraints->vertical().getPVICount() || !std::isfinite(station)
        || !std::isfinite(elevation))
        return;
    // Each message overwrites the last, so a whole drag ends as one edit and one undo step.
    m_preview = std::make_pair(index, std::make_pair(station, elevation));
    propertiesChanged.emit(true);
}

void ProfileViewFeaturePropertyProvider::onTypedValue(const Dom& message)
{
    // As the label's field writes it: {"_elemId": {"BaseId": "PVI_<n>"}, "_typedValue": length}.
    std::size_t index = 0;
    if (!pviIndex(message["_elemId"]["BaseId"].asString(), index))
        return;
    // An unreadable length is passed on as NAN, for setCurveLength to refuse with a message to the
    // user.
    setCurveLength(index, message["_typedValue"].asDouble(NAN));
}

void ProfileViewFeaturePropertyProvider::onMouseButtonUp()
{
    // A release without a drag, or after Escape, changes nothing.
    if (!m_preview)
        return;
    const auto move = *m_preview;
    // Cleared before the edit, since edit() emits propertiesChanged and a preview still set would
    // be applied again on top of the moved profile.
    m_preview.reset();
    if (!movePVI(move.first, move.second.first, move.second.second))
        propertiesChanged.emit(true); // the grip goes back
}

// `what` is a message with a %1 that takes the reason. Callers mark it with QT_TRANSLATE_NOOP, so
// that the text can be collected for translation although it is looked up only here.
bool ProfileViewFeaturePropertyProvider::edit(
    const char* what, const std::function<DesignGeom::StatusCode(DesignGeom::VProfile&)>& change)
{
    if (!m_constraints)
        return false;
    DesignGeom::VProfile& profile = m_constraints->vertical();
    // Copied first, because the change works directly on the manager's profile.
    const std::vector<DesignGeom::PVI> before = profile.pvis();
    // On an empty profile the change is not run at all, so the callers' lambdas can count on
    // having PVIs.
    const DesignGeom::StatusCode status =
        profile.isEmpty() ? DesignGeom::StatusCode::InvalidIndex : change(profile);
    if (status != DesignGeom::StatusCode::Ok) {
        refuse(QCoreApplication::translate("kvon::ProfileView", what)
                   .arg(QString::fromUtf8(DesignGeom::statusMessage(status)))
                   .toStdString());
        // What was shown for the edit (a typed label, a dragged grip) goes back.
        propertiesChanged.emit(true);
        return false;
    }
    // Recorded only after success, so a refused edit leaves no undo step. The undo list and the
    // refusal text are settled before listeners and the owner are called.
    m_undo.push_back(before);
    m_lastRefusal.clear();
    propertiesChanged.emit(true);
    if (m_edited)
        m_edited();
    return true;
}

bool ProfileViewFeaturePropertyProvider::movePVI(std::size_t index, double station, double elevation)
{
    // Without a manager the call fails silently; the user is told only about values that cannot be
    // used.
    if (!m_constraints)
        return false;
    if (!std::isfinite(station) || !std::isfinite(elevation)) {
        refuse(QCoreApplication::translate("kvon::ProfileView", "Enter a valid station and elevation.").toStdString());
        return false;
    }
    return edit(QT_TRANSLATE_NOOP("kvon::ProfileView", "The PVI cannot be moved there: %1"),
                [&](DesignGeom::VProfile& p) { return p.movePVI(index, station, elevation); });
}

bool ProfileViewFeaturePropertyProvider::setCurveLength(std::size_t index, double length)
{
    if (m_constraints && !std::isfinite(length)) {
        refuse(QCoreApplication::translate("kvon::ProfileView", "Enter a valid curve length.").toStdString());
        // This path does not reach edit(), so the label has to be put back to the stored length
        // here.
        propertiesChanged.emit(true);
        return false;
    }
    return edit(QT_TRANSLATE_NOOP("kvon::ProfileView", "The curve length cannot be set: %1"),
                [&](DesignGeom::VProfile& p) { return p.setCurveLength(index, length); });
}

bool ProfileViewFeaturePropertyProvider::insertPVI(double station)
{
    return edit(QT_TRANSLATE_NOOP("kvon::ProfileView", "You cannot add a PVI here: %1"), [&](DesignGeom::VProfile& p) {
        // Read inside the lambda, after edit() has ruled out an empty profile. A station off the
        // profile ends as InvalidValue.
        double elevation = NAN;
        // Where the profile passes, so that its shape stays until the PVI is moved.
        if (!std::isfinite(station) || !p.elevationAt(station, elevation))
            return DesignGeom::StatusCode::InvalidValue;
        return p.insertPVI(station, elevation);
    });
}

bool ProfileViewFeaturePropertyProvider::removePVI(std::size_t index)
{
    return edit(QT_TRANSLATE_NOOP("kvon::ProfileView", "You cannot remove this PVI: %1"),
                [&](DesignGeom::VProfile& p) { return p.deletePVI(index); });
}

bool ProfileViewFeaturePropertyProvider::addVerticalCurve(std::size_t index)
{
    // The length is left to the profile, so the caller gives only the PVI.
    return edit(QT_TRANSLATE_NOOP("kvon::ProfileView", "Unable to fit a vertical curve: %1"),
                [&](DesignGeom::VProfile& p) { return p.addVerticalCurve(index); });
}

bool ProfileViewFeaturePropertyProvider::removeVerticalCurve(std::size_t index)
{
    return edit(QT_TRANSLATE_NOOP("kvon::ProfileView", "Could not remove the vertical curve: %1"),
                [&](DesignGeom::VProfile& p) { return p.deleteVerticalCurve(index); });
}

void ProfileViewFeaturePropertyProvider::refuse(const std::string& why)
{
    // Kept for lastRefusal() until an edit succeeds or another refusal replaces it.
    m_lastRefusal = why;
    KVON_LOG(Log::Warning, why);
    UserNotificationDispatcher::Instance().showNotification(UserNotification(5, "kvon::ProfileView", why));
}

bool ProfileViewFeaturePropertyProvider::undo()
{
    if (m_undo.empty() || !m_constraints)
        return false;
    // Each snapshot is a full PVI list, so one step takes back any kind of edit. It is assigned
    // into the manager's own profile, where its other users see it.
    m_constraints->vertical() = DesignGeom::VProfile(m_undo.back());
    m_undo.pop_back();
    propertiesChanged.emit(true);
    return true;
}

} // namespace DesignGeometry
} // namespace kvon
