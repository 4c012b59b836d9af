#include <GyrantUI/GyrantOriv/Core/CameraPath.h>

#include <GyrantUI/GyrantOriv/Core/Quaternion.h>

#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

// One cubic Bezier leg between two consecutive keyframes.
struct PathSegment {
    Vector3 p0, p1, p2, p3;
    double parameterStep = 0.0;
    // Cumulative chord length at each sample parameter k * parameterStep.
    std::vector<double> arcLengths;
    Vector3 startTangent;
    Vector3 endTangent;
};

// A stretch of the flight with constant acceleration.
struct TimingSection {
    double startTime = 0.0, endTime = 0.0;
    double startDistance = 0.0, endDistance = 0.0;
    double startSpeed = 0.0, endSpeed = 0.0;
    int32_t keyframe = 0;
};

struct CameraPath::Impl {
    std::vector<PathSegment> segments;
    std::vector<TimingSection> sections;
    std::vector<double> keyframeDistances;
    std::vector<double> keyframeTimes;
    std::vector<CameraPathKeyframe> keyframes;
    std::vector<Quaternion> relativeOrientations;

    void Rebuild();
    void BuildSegments();
    void ComputeTimingSections();
    void AddTimingSection(const TimingSection& section);
    void ComputeRelativeOrientations();

    static Vector3 PathTangent(const Vector3& prev, const Vector3& cur, const Vector3& next);
    static void validateNewTimingSection(const std::vector<TimingSection>& sections);
};

namespace {

const int cameraPathSamples = 50;
// Seconds a leg takes when nothing gives it a cruise speed (an automatic
// first leg, a speed of 0); the same default the last keyframe reads.
const double cameraPathDefaultLegDuration = 3.0;

// B(t) and B'(t) written relative to p0 (the Bernstein weights sum to 1,
// their derivatives to 0): a leg whose control points coincide then has
// exactly no length instead of rounding noise around large coordinates.
Vector3 cameraPathBezier(const PathSegment& s, double t)
{
    const double u = 1.0 - t;
    return s.p0 + (s.p1 - s.p0) * (3.0 * t * u * u) + (s.p2 - s.p0) * (3.0 * t * t * u)
        + (s.p3 - s.p0) * (t * t * t);
}

Vector3 cameraPathBezierDerivative(const PathSegment& s, double t)
{
    return (s.p1 - s.p0) * (3.0 * (1.0 - 4.0 * t + 3.0 * t * t)) + (s.p2 - s.p0) * (3.0 * t * (2.0 - 3.0 * t))
        + (s.p3 - s.p0) * (3.0 * t * t);
}

Vector3 cameraPathLerp(const Vector3& a, const Vector3& b, double m)
{
    return a * (1.0 - m) + b * m;
}

// The frame of a path tangent against the fixed axis z. A tangent along z
// takes y instead, and no tangent at all the identity, so a vertical or
// standing leg still yields a rotation.
Quaternion cameraPathTangentFrame(const Vector3& tangent)
{
    Vector3 f = tangent;
    f.Normalize();
    if (f.Dot(f) == 0.0)
        return Quaternion(1.0, 0.0, 0.0, 0.0);
    Vector3 r = f.Cross(Vector3(0.0, 0.0, 1.0));
    r.Normalize();
    if (r.Dot(r) == 0.0) {
        r = f.Cross(Vector3(0.0, 1.0, 0.0));
        r.Normalize();
    }
    Vector3 u = r.Cross(f);
    u.Normalize();
    return FromRows(f, u, r);
}



bool cameraPathUsableSpeed(double s)
{
    return s > 0.0 && std::isfinite(s);
}

// The cruise speed at which accelerating from v over a, cruising over l and
// decelerating over m take exactly T seconds.
double cameraPathCruiseSpeed(double T, double v, double a, double l, double m)
{
    const double u = (T * v - 2.0 * a - 2.0 * m - l) / T;
    const double k = (2.0 * m + l) * v / T;
    const double root = std::sqrt(u * u / 4.0 + k);
    // For u > 0 the root of the same quadratic without cancellation, so a
    // short leg entered at speed still gets a speed that fills T.
    return u > 0.0 ? k / (root + u / 2.0) : root - u / 2.0;
}

} // namespace

// The shared tangent at an inner keyframe: along the mean of the unit
// directions in and out, a third of the shorter neighbouring chord long.
Vector3 CameraPath::Impl::PathTangent(const Vector3& prev, const Vector3& cur, const Vector3& next)
{
    const double a = (cur - prev).Length();
    const double b = (next - cur).Length();
    Vector3 d;
    if (a > 0.001 && b > 0.001)
        d = (next - cur) * (1.0 / b) + (cur - prev) * (1.0 / a);
    if (d.Dot(d) <= 1e-6)
        return Vector3();
    d.Normalize();
    return d * (std::min(a, b) / 3.0);
}

void CameraPath::Impl::validateNewTimingSection(const std::vector<TimingSection>& sections)
{
    const TimingSection& s = sections.back();
    const double previousEndSpeed = sections.size() > 1 ? sections[sections.size() - 2].endSpeed : 0.0;
    const double duration = s.endTime - s.startTime;
    if (duration != 0.0
        && std::fabs((s.endDistance - s.startDistance) / duration - (s.startSpeed + s.endSpeed) / 2.0) > 0.01
        && kvon::Log::DoAdd(kvon::Log::Warning)) {
        kvon::Log::Add(kvon::Log::Warning,
                       L"internal error in timing computation: duration/length = mid(startSpeed, "
                       L"endSpeed) is expected (linear speed change)",
                       "GyrantOriv\\Core\\CameraPath", 148, "validateNewTimingSection");
    }
    if (std::fabs(s.startSpeed - previousEndSpeed) > 0.01 && kvon::Log::DoAdd(kvon::Log::Warning)) {
        kvon::Log::Add(kvon::Log::Warning,
                       L"internal error in timing computation: speeds of adjacent timing sections must match",
                       "GyrantOriv\\Core\\CameraPath", 151, "validateNewTimingSection");
    }
}

void CameraPath::Impl::Rebuild()
{
    segments.clear();
    sections.clear();
    keyframeDistances.clear();
    keyframeTimes.clear();
    if (keyframes.size() < 2)
        return;
    BuildSegments();
    keyframeDistances.assign(keyframes.size(), 0.0);
    for (size_t i = 0; i < segments.size(); ++i)
        keyframeDistances[i + 1] = keyframeDistances[i] + segments[i].arcLengths.back();
    ComputeTimingSections();
    ComputeRelativeOrientations();
}

void CameraPath::Impl::BuildSegments()
{
    const size_t n = keyframes.size();
    segments.resize(n - 1);
    Vector3 carried; // the tangent at keyframe i from the previous leg
    for (size_t i = 0; i + 1 < n; ++i) {
        PathSegment& s = segments[i];
        s.p0 = keyframes[i].position;
        s.p3 = keyframes[i + 1].position;
        const Vector3 chord = (s.p3 - s.p0) * (1.0 / 3.0);
        const Vector3 outgoing = i == 0 ? chord : carried;
        const Vector3 incoming = i + 2 < n
            ? PathTangent(keyframes[i].position, keyframes[i + 1].position, keyframes[i + 2].position)
            : chord;
        carried = incoming;
        s.p1 = s.p0 + outgoing;
        s.p2 = s.p3 - incoming;
        s.parameterStep = 1.0 / (cameraPathSamples - 1);
        s.startTangent = s.p1 - s.p0;
        s.endTangent = s.p3 - s.p2;
        s.arcLengths.assign(cameraPathSamples, 0.0);
        Vector3 previous = cameraPathBezier(s, 0.0);
        for (int k = 1; k < cameraPathSamples; ++k) {
            const Vector3 point = cameraPathBezier(s, k * s.parameterStep);
            s.arcLengths[k] = s.arcLengths[k - 1] + (point - previous).Length();
            previous = point;
        }
    }
}

void CameraPath::Impl::AddTimingSection(const TimingSection& section)
{
    sections.push_back(section);
    validateNewTimingSection(sections);
}

void CameraPath::Impl::ComputeTimingSections()
{
    const int n = static_cast<int>(keyframes.size());
    keyframeTimes.assign(n, 0.0);
    double c = 0.0; // time so far
    double v = 0.0; // entry speed of the leg
    double s = 0.0; // cruise speed, kept by automatic legs
    for (int i = 0; i + 1 < n; ++i) {
        CameraPathKeyframe& k = keyframes[i];
        // Below the core's tolerance a leg has no length: splitting a few
        // ulps into sections would only time rounding noise.
        double L = keyframeDistances[i + 1] - keyframeDistances[i];
        if (L <= LengthTolerance)
            L = 0.0;
        const double D0 = keyframeDistances[i];
        keyframeTimes[i] = c;
        if (k.hold > 0.0) {
            sections.push_back({c, c + k.hold, D0, D0, 0.0, 0.0, i});
            c += k.hold;
        }

        const bool endsAtRest = i + 1 == n - 1 || keyframes[i + 1].hold > 0.0;
        const bool easesIn = k.hold != 0.0 || k.timingMode != TimingAutomatic;
        double a = 0.0, l = L, m = 0.0;
        if (endsAtRest && easesIn) {
            a = l = m = L / 3.0;
        } else if (endsAtRest) {
            l = m = L / 2.0;
        } else if (easesIn) {
            a = l = L / 2.0;
        }

        // Seconds the leg must last even if it covers no distance.
        double fixedDuration = -1.0;
        if (k.timingMode == TimingFixedDuration) {
            if (k.duration > 0.0 && std::isfinite(k.duration)) {
                fixedDuration = k.duration;
                s = cameraPathCruiseSpeed(k.duration, v, a, l, m);
            } else {
                s = 0.0; // no time for the leg: the camera cuts to the next keyframe
                fixedDuration = 0.0;
            }
        } else {
            if (k.timingMode == TimingFixedSpeed)
                s = k.speed;
            if (!cameraPathUsableSpeed(s)) {
                fixedDuration = cameraPathDefaultLegDuration;
                s = cameraPathCruiseSpeed(fixedDuration, v, a, l, m);
            }
        }

        double t1 = c, t2 = c, t3 = c;
        if (!cameraPathUsableSpeed(s)) {
            // A leg of no length (or no time) cannot be timed from its speed:
            // the camera stands at the keyframe for the fixed duration.
            s = 0.0;
            t2 = c + std::max(fixedDuration, 0.0);
            t3 = t2;
        }
        const double e = endsAtRest ? 0.0 : s;
        if (s > 0.0) {
            t1 = c + 2.0 * a / (s + v);
            t2 = t1 + 2.0 * l / (2.0 * s);
            t3 = t2 + 2.0 * m / (e + s);
        }

        if (k.timingMode != TimingFixedSpeed)
            k.speed = s;
        if (k.timingMode != TimingFixedDuration)
            k.duration = t3 - c;

        AddTimingSection({c, t1, D0, D0 + a, v, s, i});
        AddTimingSection({t1, t2, D0 + a, D0 + a + l, s, s, i});
        AddTimingSection({t2, t3, D0 + a + l, D0 + a + l + m, s, e, i});
        c = t3;
        v = e;
    }
    keyframeTimes[n - 1] = c;
    CameraPathKeyframe& last = keyframes[n - 1];
    if (last.timingMode != TimingFixedSpeed)
        last.speed = s;
    if (last.timingMode != TimingFixedDuration)
        last.duration = 3.0;
}

void CameraPath::Impl::ComputeRelativeOrientations()
{
    const size_t n = keyframes.size();
    relativeOrientations.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 tangent = i + 1 < n ? segments[i].startTangent : segments[n - 2].endTangent;
        const Quaternion o = FrameOrientation(keyframes[i].view, keyframes[i].up);
        relativeOrientations[i] = Multiply(o, Inverse(cameraPathTangentFrame(tangent)));
    }
}

CameraPath::CameraPath() : m_impl(std::make_shared<Impl>()) {}

CameraPath::~CameraPath() = default;

void CameraPath::SetKeyframes(const std::vector<CameraPathKeyframe>& keyframes)
{
    m_impl->keyframes = keyframes;
    m_impl->Rebuild();
}

void CameraPath::AddKeyframe(const CameraPathKeyframe& keyframe)
{
    m_impl->keyframes.push_back(keyframe);
    m_impl->Rebuild();
}

void CameraPath::ClearKeyframes()
{
    m_impl->keyframes.clear();
    m_impl->Rebuild();
}

int CameraPath::GetKeyframeCount() const
{
    return static_cast<int>(m_impl->keyframes.size());
}

bool CameraPath::IsValid() const
{
    return m_impl->keyframes.size() >= 2;
}

double CameraPath::GetDuration() const
{
    if (!IsValid() || m_impl->keyframeTimes.empty())
        return 0.0;
    return m_impl->keyframeTimes.back();
}

double CameraPath::GetKeyframeTime(int index) const
{
    if (index <= 0 || index >= static_cast<int>(m_impl->keyframeTimes.size()))
        return 0.0;
    return m_impl->keyframeTimes[index];
}

double CameraPath::GetKeyframeDuration(int index, bool includeRest) const
{
    if (index < 0 || index >= GetKeyframeCount())
        return 0.0;
    const CameraPathKeyframe& k = m_impl->keyframes[index];
    return includeRest ? k.duration + k.hold : k.duration;
}

double CameraPath::GetKeyframeSpeed(int index) const
{
    if (index < 0 || index >= GetKeyframeCount())
        return 0.0;
    return m_impl->keyframes[index].speed;
}

bool CameraPath::Evaluate(double time, Vector3& position, Vector3& view, Vector3& up) const
{
    if (!IsValid())
        return false;
    const Impl& p = *m_impl;
    // Before the start (or not a number) counts as the start: the speed
    // law of the first section would otherwise run backwards.
    const double tau = time > 0.0 ? std::min(time, GetDuration()) : 0.0;

    size_t index = 0;
    while (index + 1 < p.sections.size() && !(p.sections[index].endTime > tau))
        ++index;
    const TimingSection& section = p.sections[index];

    const double delta = section.endTime - section.startTime;
    const double x = tau - section.startTime;
    const double d = std::fabs(delta) >= 1e-4
        ? (section.endSpeed - section.startSpeed) * x * x / (2.0 * delta) + section.startSpeed * x
        : section.endDistance - section.startDistance;

    const int k = section.keyframe;
    const PathSegment& seg = p.segments[k];
    const double local = d + section.startDistance - p.keyframeDistances[k];
    int j = 1;
    while (local >= seg.arcLengths[j] && j < cameraPathSamples - 1)
        ++j;
    const double chord = seg.arcLengths[j] - seg.arcLengths[j - 1];
    // A leg of no length has chords of no length: stay at its start.
    const double fraction = chord > 0.0 ? (local - seg.arcLengths[j - 1]) / chord : 0.0;
    double parameter = (fraction + (j - 1)) * seg.parameterStep;
    parameter = parameter > 0.0 ? std::min(parameter, 1.0) : 0.0;

    position = cameraPathBezier(seg, parameter);
    const Vector3 tangent = cameraPathBezierDerivative(seg, parameter);

    const CameraPathKeyframe& from = p.keyframes[k];
    const CameraPathKeyframe& to = p.keyframes[k + 1];
    const double leaveTime = p.keyframeTimes[k] + from.hold;
    if (tau < leaveTime) {
        view = from.view;
        up = from.up;
        return true;
    }

    double m = (tau - leaveTime) / (p.keyframeTimes[k + 1] - leaveTime);
    m = m > 0.0 ? std::min(m, 1.0) : 0.0;
    m = m * m * (3.0 - 2.0 * m);
    const double length = (1.0 - m) * from.view.Length() + m * to.view.Length();

    if (from.orientationMode == OrientLookAt) {
        view = cameraPathLerp(from.position + from.view, to.position + to.view, m) - position;
        up = cameraPathLerp(from.up, to.up, m);
        return true;
    }
    Quaternion q;
    if (from.orientationMode == OrientFollowPath) {
        q = Multiply(Slerp(p.relativeOrientations[k], p.relativeOrientations[k + 1], m),
                     cameraPathTangentFrame(tangent));
    } else {
        q = Slerp(FrameOrientation(from.view, from.up), FrameOrientation(to.view, to.up), m);
    }
    const Matrix3 matrix = ToMatrix(q);
    view = MatrixRow(matrix, 0) * length;
    up = MatrixRow(matrix, 1);
    return true;
}

} // namespace Gyrant
