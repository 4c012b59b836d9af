#include <BridgeStructure/analysis/AnalysisFileName.h>

#include <gtest/gtest.h>

// Each file keeps its names to itself: the suite is built in unity batches.
namespace filenametest {

using namespace kvon::BridgeAnalysis;

TEST(BridgeAnalysisFileName, ReplacesUnsafeCharactersAndGuardsDeviceNames)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* safe;
    };
    const Case cases[] = {
        {L"CON.main", L"_CON.main"},
        {L"con.main", L"_con.main"},
        {L"console", L"console"},
        {L"CON", L"CON"},
        {L"LPT9.x", L"_LPT9.x"},
        {L"COM10.x", L"COM10.x"},
        {L"Bridge/1:A", L"Bridge_1_A"},
        {L"a~b#c^d*e?f\"g<h>i|j\\k", L"a_b_c_d_e_f_g_h_i_j_k"},
        {L"Main St. Bridge", L"Main St. Bridge"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        std::wstring name = c.name;
        makeFileNameSafe(name);
        EXPECT_EQ(name, c.safe);
    }
}

TEST(BridgeAnalysisFileName, PrintableAsciiOnly)
{
    EXPECT_TRUE(isPrintableAscii(L""));
    EXPECT_TRUE(isPrintableAscii(L" ~Bridge 42"));
    EXPECT_FALSE(isPrintableAscii(L"Brücke"));
    EXPECT_FALSE(isPrintableAscii(L"tab\there"));
    EXPECT_FALSE(isPrintableAscii(std::wstring(1, wchar_t(0x7F))));
}

} // namespace filenametest
