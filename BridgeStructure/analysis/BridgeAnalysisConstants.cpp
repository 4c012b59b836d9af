/*
 * Gives each fixed name of the analysis exchange through a function that returns a pointer to a
 * string literal. The pointers stay valid for the whole run of the program and are not to be
 * freed. Nothing here keeps state, so the calls need no order.
 */
#include "BridgeAnalysisConstants.h"

namespace kvon::BridgeAnalysis {

const wchar_t* BridgeAnalysisVrexInputName() { return L"VrexInput.json"; }
const wchar_t* BridgeAnalysisDrolmInputName() { return L"DrolmInput.json"; }
// Carries no folder, unlike the result and marker names below, so the job manager puts "Json/" in
// front of it when it writes the input.
const wchar_t* BridgeAnalysisUserInputFileName() { return L"BridgeAnalysisInput.json"; }
const wchar_t* BridgeAnalysisUserInputFolder() { return L"Bridge Analysis/"; }
const wchar_t* BridgeAnalysisBVOutputName() { return L"Json/BVOutput.json"; }
const wchar_t* BridgeAnalysisRunningMarkerName() { return L"Json/Running.txt"; }
const wchar_t* BridgeAnalysisFolderText() { return L"BridgeAnalysis/"; }
// Joined as plain text: the job manager appends "(" straight after it and relies on the closing
// slash.
const wchar_t* BridgeAnalysisPurchasedFolder() { return L"LineGirderAnalysis/"; }
const wchar_t* BridgeAnalysisLastRunFolder() { return L"LastRun/"; }
const wchar_t* BridgeAnalysisPDFReportFolder() { return L"Report/"; }
const wchar_t* BridgeAnalysisLogReportFolder() { return L"Log/"; }
const wchar_t* BridgeAnalysisModelReportFolder() { return L"Model/"; }
const wchar_t* BridgeAnalysisHeaderLogoName() { return L"HeaderLogo"; }
const wchar_t* BridgeAnalysisChannelEnv() { return L"ULVAR_BRIDGE_ANALYSIS_CHANNEL"; }
const wchar_t* BridgeAnalysisDevChannel() { return L"ulvar-bridgeanalysis-dev"; }
const wchar_t* BridgeAnalysisDevProdChannel() { return L"ulvar-bridgeanalysis-devprod"; }
const wchar_t* BridgeAnalysisStagingChannel() { return L"ulvar-bridgeanalysis-staging"; }
const wchar_t* BridgeAnalysisProdChannel() { return L"ulvar-bridgeanalysis-prod"; }

// The two combinations of a pair swap which load is reduced: 0.7 falls on Thermal here and on
// Transient in the next.
const char* BridgeDesignAUSLSComb1() { return "PE + Transient + 0.7*Thermal"; }
const char* BridgeDesignAUSLSComb2() { return "PE + 0.7*Transient + Thermal"; }
const char* BridgeDesignAUULSComb1() { return "PE + Transient + SLS Thermal"; }
const char* BridgeDesignAUULSComb2() { return "PE + SLS Transient + Thermal"; }
const char* BridgeDesignEUGroupGr1a() { return "gr1a"; }
const char* BridgeDesignEUGroupGr1b_5() { return "gr1b-gr5"; }

} // namespace kvon::BridgeAnalysis
