// Random edit sequences against the alignment and the profile: no crash, no
// sanitizer report, and after every edit, accepted or refused, no two curves
// overlap and the elements still join end to end. A refused edit changes
// nothing.

#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_DesignGeometryCore/Kernel/VProfile.h>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace kvon::DesignGeom;
using kvon::Vec2d;

// Reads small numbers from the input, zero once it runs out.
struct KernelFuzzReader {
    // Only a reference is kept, so the input has to outlive the reader.
    const QByteArray& in;
    int pos = 0;
    bool done() const { return pos >= in.size(); }
    // The cast keeps bytes from 0x80 up at 128 to 255; a signed char would turn into a huge
    // unsigned number.
    unsigned byte() { return done() ? 0u : static_cast<unsigned char>(in[pos++]); }
    // Takes two bytes, one for whole steps and one for the fraction, and covers -128 * scale to
    // just under 128 * scale. On exhausted input both bytes are zero, so the result is -128 *
    // scale and not 0.
    double value(double scale) { return (static_cast<int>(byte()) - 128) * scale + (byte() / 256.0) * scale; }
};

// Returns an empty text when all is well, else the first fault found. On each leg the curve
// leaving one vertex and the curve entering the next may together use no more than the leg's
// length.
std::string kernelFuzzCheckAlignment(const HAlignment& a)
{
    for (std::size_t i = 0; i + 1 < a.vertexCount(); ++i) {
        const double seg = (a.vertex(i + 1).point - a.vertex(i).point).length();
        if (a.tangentOut(i) + a.tangentIn(i + 1) > seg + 1e-6)
            return "curves overlap after vertex " + std::to_string(i);
    }
    const auto& e = a.elements();
    // Written as i + 1 < size so that an empty list does not wrap around. The tolerance grows with
    // the alignment's length, as rounding does.
    for (std::size_t i = 0; i + 1 < e.size(); ++i)
        if ((e[i].getEndPoint() - e[i + 1].getStartPoint()).length() > 1e-6 * (1 + a.length()))
            return "elements do not join at " + std::to_string(i);
    return {};
}

std::string kernelFuzzCheckProfile(const VProfile& v)
{
    for (std::size_t i = 0; i + 1 < v.getPVICount(); ++i) {
        // The negated comparison also catches a station that is not a number, which a plain <=
        // would let through.
        if (!(v.pvi(i + 1).station > v.pvi(i).station))
            return "stations out of order";
        // A vertical curve reaches half its length to each side of its PVI: length 100 at station
        // 300 covers 250 to 350.
        if (v.pvi(i).station + v.pvi(i).curveLength / 2 > v.pvi(i + 1).station - v.pvi(i + 1).curveLength / 2 + 1e-6)
            return "vertical curves overlap";
    }
    return {};
}

// Decodes the input into edits, one operation byte and one index byte each, followed by the
// operands of that operation. Both checks run after every step, so a failure is reported with the
// operation that caused it.
void kernelFuzzEdits(const QByteArray& input, oriv::test::FuzzFirstFailure& failure, std::size_t& accepted)
{
    KernelFuzzReader r{input};
    HAlignment a({{0, 0}, {300, 100}, {600, -100}, {900, 100}, {1200, 0}});
    VProfile v({{0, 100, 0}, {300, 110, 100}, {700, 95, 0}, {1200, 100, 0}});
    // The end of input is tested between edits only; an edit cut off in the middle goes on with
    // zero bytes.
    for (int step = 0; step < 64 && !r.done(); ++step) {
        const unsigned op = r.byte() % 16;
        // The index may equal the vertex count, one past the last, so that refusals of a bad index
        // are exercised too. The profile operations use the same index although their own count
        // differs.
        const std::size_t i = r.byte() % (a.vertexCount() + 1);
        // A copy, since the edit below changes the list in place.
        const std::vector<HVertex> before = a.vertices();
        const std::size_t elementsBefore = a.elements().size();
        StatusCode st = StatusCode::Ok;
        CurveValues cv;
        switch (op) {
        case 0:
            // The wrapped index keeps the read of the old point in range, while the edit itself
            // still gets the index that may be too large.
            st = a.moveVertex(i, a.vertex(i % a.vertexCount()).point + Vec2d(r.value(2), r.value(2)));
            break;
        case 1:
            cv.curveType = 1;
            cv.radius = std::fabs(r.value(4));
            st = a.setPICurveValues(i, cv);
            break;
        case 2:
            cv.curveType = 2;
            cv.radius = std::fabs(r.value(4));
            cv.spiralLength1 = std::fabs(r.value(0.5));
            cv.spiralLength2 = std::fabs(r.value(0.5));
            st = a.setPICurveValues(i, cv);
            break;
        case 3:
            st = a.deleteCurve(i);
            break;
        case 4:
            st = a.insertPI(i, {r.value(8), r.value(4)});
            break;
        case 5:
            st = a.deletePI(i);
            break;
        case 6: {
            const double rMax = a.maxRadius(i);
            // The index is tested before vertex(i) is read; maxRadius itself is called with the
            // bad index as well.
            if (i < a.vertexCount() && std::isfinite(rMax) && rMax > 0 && a.vertex(i).type != HPIType::None) {
                cv = a.curveValues(i);
                cv.radius = rMax;
                st = a.setPICurveValues(i, cv);
                // The largest radius must fit its neighbours, so CurvesOverlap here is a failure.
                // InvalidValue is tolerated.
                if (st != StatusCode::Ok && st != StatusCode::InvalidValue)
                    failure.record(input, "the largest radius did not fit");
            }
            break;
        }
        case 7: {
            CONTROL_POINT_ID id;
            id.index = static_cast<std::uint32_t>(i);
            id.kind = 4 + r.byte() % 2;
            st = a.moveControlPoint(id, {r.value(8), r.value(4)});
            break;
        }
        case 8:
            st = a.setElementLength(r.byte() % (a.elements().size() + 1), std::fabs(r.value(1)));
            break;
        case 9:
            st = a.setElementRadius(r.byte() % (a.elements().size() + 1), std::fabs(r.value(4)));
            break;
        case 10: {
            HLocation loc;
            a.locate({r.value(8), r.value(4)}, loc, 1e-4);
            Vec2d p;
            // Bytes 0 to 255 spread over the whole alignment, both ends included.
            a.pointAt(a.startStation() + r.byte() * a.length() / 255.0, p);
            break;
        }
        // The profile operations from here on leave st at Ok, so neither the count of accepted
        // edits nor the comparison for refused ones concerns them.
        case 11:
            v.insertPVI(r.value(5), r.value(0.1) + 100);
            break;
        case 12:
            v.addVerticalCurve(i, std::fabs(r.value(1)));
            break;
        case 13:
            v.movePVI(i, r.value(5), r.value(0.1) + 100);
            break;
        case 14:
            if (r.byte() % 2)
                v.deletePVI(i);
            else
                v.addVerticalCurve(i);
            break;
        case 15: {
            double e = 0;
            v.elevationAt(r.value(5), e);
            v.setCurveLength(i, r.value(1));
            break;
        }
        }
        if (st == StatusCode::Ok && op <= 9)
            ++accepted;
        if (st != StatusCode::Ok) {
            // The comparison stops at the first difference, and the sizes come first so that
            // vertex(k) stays in range.
            bool same = before.size() == a.vertexCount() && elementsBefore == a.elements().size();
            for (std::size_t k = 0; same && k < before.size(); ++k)
                same = before[k].point == a.vertex(k).point && before[k].radius == a.vertex(k).radius
                    && before[k].type == a.vertex(k).type;
            if (!same)
                failure.record(input, std::string("a refused edit changed the alignment: op ") + std::to_string(op));
        }
        const std::string why = kernelFuzzCheckAlignment(a) + kernelFuzzCheckProfile(v);
        if (!why.empty())
            failure.record(input, why + " after op " + std::to_string(op));
    }
}

TEST(DesignGeometryKernelFuzz, EditSequences)
{
    // Seeds are written in the byte format that kernelFuzzEdits reads. In 01 01 80 20 the first
    // byte picks operation 1, an arc, the second gives index 1 % 6 = 1 with five vertices, and the
    // last two make the radius.
    std::vector<QByteArray> seeds;
    // Curves at every PI, then moves; spirals and the largest radius; profile edits.
    seeds.emplace_back(QByteArray::fromHex("01018020" "01028030" "01038020" "000380108010" "0602" "0402800080ff"));
    seeds.emplace_back(QByteArray::fromHex("02028040" "8890" "8890" "0602" "0702" "0501" "0303" "08030080"));
    seeds.emplace_back(QByteArray::fromHex("0b00a080" "0c0190" "0d0170b0" "0e0201" "0f0290" "0e0100"));
    oriv::test::FuzzOptions options;
    // Mostly operation and index pairs, for instance 06 02 for the largest radius at vertex 2, so
    // that mutations hit whole edits more often.
    options.dictionary = {QByteArray::fromHex("0102"), QByteArray::fromHex("0202"), QByteArray::fromHex("0602"),
                          QByteArray::fromHex("0000"), QByteArray::fromHex("0403"), QByteArray::fromHex("0c01"),
                          QByteArray::fromHex("ff"), QByteArray::fromHex("80")};
    options.maxSize = 512;
    oriv::test::FuzzFirstFailure failure;
    std::size_t accepted = 0;
    oriv::test::fuzzLoop("design-geometry-edits", seeds,
                         [&](const QByteArray& input) { kernelFuzzEdits(input, failure, accepted); }, options);
    // Without this a run in which every edit was refused would pass and prove little.
    EXPECT_GT(accepted, 0u);
    EXPECT_TRUE(failure.empty()) << failure.report();
}

} // namespace
