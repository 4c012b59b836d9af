#pragma once

// File, folder and channel names of the girder-line analysis exchange, and
// the names of the design load combinations and groups the analysis cards
// show. Folder names end with "/".

namespace kvon::BridgeAnalysis {

const wchar_t* BridgeAnalysisVrexInputName();
const wchar_t* BridgeAnalysisDrolmInputName();
const wchar_t* BridgeAnalysisUserInputFileName();
const wchar_t* BridgeAnalysisUserInputFolder();
// The result file inside a run's folder.
const wchar_t* BridgeAnalysisBVOutputName();
// Lies in a run folder while its run is under way; a run folder that still
// holds it with no job of it in the program was never seen to end.
const wchar_t* BridgeAnalysisRunningMarkerName();
const wchar_t* BridgeAnalysisFolderText();
const wchar_t* BridgeAnalysisPurchasedFolder();
const wchar_t* BridgeAnalysisLastRunFolder();
const wchar_t* BridgeAnalysisPDFReportFolder();
const wchar_t* BridgeAnalysisLogReportFolder();
const wchar_t* BridgeAnalysisModelReportFolder();
const wchar_t* BridgeAnalysisHeaderLogoName();
const wchar_t* BridgeAnalysisChannelEnv();
const wchar_t* BridgeAnalysisDevChannel();
const wchar_t* BridgeAnalysisDevProdChannel();
const wchar_t* BridgeAnalysisStagingChannel();
const wchar_t* BridgeAnalysisProdChannel();

const char* BridgeDesignAUSLSComb1();
const char* BridgeDesignAUSLSComb2();
const char* BridgeDesignAUULSComb1();
const char* BridgeDesignAUULSComb2();
const char* BridgeDesignEUGroupGr1a();
const char* BridgeDesignEUGroupGr1b_5();

} // namespace kvon::BridgeAnalysis
