#pragma once

// The girder-line analysis program: reads "Json/BridgeAnalysisInput.json" in
// a run folder, refuses it past the caps of InputCaps.h, analyses each girder
// line of the design task and writes "Report/<girder ref>.pdf",
// "Log/<girder ref>.log" and, last and whole, "Json/BVOutput.json". Nothing
// below the run folder is read or written through a link (SideFile.h), and a
// failed write removes what the run wrote. Progress goes to `progress` as
// "progress <done> <total>" per girder line and "reports <done> <total>" per
// report.

#include "GirderDesign.h"

#include <QString>

class QTextStream;

namespace kvon::BridgeAnalysis::Input {
class Configuration;
}

namespace kvon::GirderLine {

// Exit codes.
enum RunResult { RunOk = 0, RunBadArguments = 1, RunBadInput = 2, RunWriteFailed = 3 };

// Our defaults for what the input leaves out (the shipped data file).
struct Defaults {
    double girderFcMPa = 50, deckFcMPa = 30, fpuMPa = 1860, jackingRatio = 0.75, fyMPa = 345;
    QString precastName;
    std::vector<double> precastOutline;
    double precastWebWidthM = 0.2, precastTopFlangeWidthM = 1.0;
    QString steelName;
    PlateGirder steelPlates;
    static Defaults load(QString* error = nullptr);
};

// One analysed girder line with the girders (one per span) it stands for.
struct LineJob {
    uint32_t lineReference = 0;
    GirderLineCase analysisCase;
    std::vector<std::wstring> girderReferences; // per span
    std::vector<std::string> warnings;          // from reading the input
};

// The girder lines of the input's first bridge that its design task lists
// (all when it lists none). Problems that stop a line go to `errors`.
std::vector<LineJob> girderLineJobs(BridgeAnalysis::Input::Configuration& configuration, const Defaults& defaults,
                                    std::vector<std::string>& errors);

// A girder reference as a file name: letters, digits, "-", "_" and "." only,
// never "." or "..", cut to MaxFileNameLength characters (with the folder,
// the extension and a temporary name's additions well within a file
// system's 255 bytes).
constexpr int MaxFileNameLength = 100;
QString safeFileName(const std::wstring& reference);

// The file names (without extension) of the girders' reports and logs, per
// job and span: safeFileName, made unique within the run (ignoring case) by
// "-2", "-3", ... in the order of the jobs.
std::vector<std::vector<QString>> reportFileNames(const std::vector<LineJob>& jobs);

// A result holding a value that is not a finite number is an error, never a
// result: its ratios, their report lines and the lines that show such a
// value are left out, and an error says so. True when it did that.
bool dropNonFinite(GirderLineResult& result);

int runGirderLineAnalysis(const QString& runFolder, QTextStream& progress, QTextStream& errors);

} // namespace kvon::GirderLine
