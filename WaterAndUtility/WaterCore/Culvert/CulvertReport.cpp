#include "CulvertReport.h"

#include <Oriv_FlowSolver/CulvertTypes.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/ModelWater/ICulvertModelInfo.h>
#include <Oriv_Platform/Log.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace kvon::WaterCore {

namespace {

// A JSON string; "<" escaped too, so no value can close a script element.
std::string reportJson(const std::string& text)
{
    std::string json = Dom(text).ToJson();
    std::string out;
    out.reserve(json.size());
    for (char c : json)
        out += c == '<' ? std::string("\\u003c") : std::string(1, c);
    return out;
}

std::string reportHtml(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

std::string reportNumber(double value, int decimals)
{
    return QString::number(value, 'f', decimals).toStdString();
}

bool reportCopyFolder(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue; // only the template's own files
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        if (info.isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
        if (!info.isDir())
            QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    }
    return true;
}

bool reportFillFile(const QString& path, const std::vector<std::pair<std::string, std::string>>& values)
{
    QFile in(path);
    if (!in.exists())
        return true;
    if (!in.open(QIODevice::ReadOnly))
        return false;
    std::string text = in.readAll().toStdString();
    in.close();
    for (const auto& [placeholder, value] : values)
        CulvertReport::ReplaceAll(text, placeholder, value);
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(text.data(), qint64(text.size())) == qint64(text.size())
           && out.commit();
}

} // namespace

CulvertReport::Data CulvertReport::FromCulvert(const ModelCore::ModelWater::ICulvertModelInfo& culvert,
                                               const std::string& name, const std::string& sizeName,
                                               UnitCulture culture, const Embankment& embankment)
{
    const bool metric = culture != UC_Imperial;
    const double k = metric ? 1.0 : 1.0 / 0.3048;
    const std::string length = metric ? "m" : "ft", flow = metric ? "m³/s" : "ft³/s",
                      velocity = metric ? "m/s" : "ft/s";
    const double kq = metric ? 1.0 : 1.0 / (0.3048 * 0.3048 * 0.3048);
    const Vec3d entrance = culvert.getEntrance(), exit = culvert.getExit();
    const double barrel = (entrance - exit).length();
    const double plan = std::hypot(entrance.x - exit.x, entrance.y - exit.y);
    static const char* const shapes[] = {"", "Circular", "", "", "Box", "", "", "Pipe Arch"};
    const int shape = culvert.getShape();
    const int material = culvert.getMaterial();
    const std::string materialText = material == solvane::CulvertMaterialMetalPipe
                                             || material == solvane::CulvertMaterialMetalBox
                                         ? "Corrugated Metal"
                                     : material == solvane::CulvertMaterialPlastic ? "HDPE"
                                                                                   : "Concrete";
    Data data;
    data.culvertName = name;
    data.modelProperties = {
        {"Shape", shape >= 0 && shape < 8 ? shapes[shape] : "", ""},
        {"Size", sizeName, ""},
        {"Culvert Material", materialText, ""},
        {"Number of Barrels", std::to_string(culvert.getBarrelCount()), ""},
        {"Manning's n", reportNumber(culvert.getManning(), 3), ""},
        {"Entrance Type", std::to_string(culvert.getEntranceType()), ""},
        {"Barrel Length", reportNumber(barrel * k, 2), length},
        {"Inlet Invert", reportNumber(entrance.z * k, 2), length},
        {"Outlet Invert", reportNumber(exit.z * k, 2), length},
        {"Slope", reportNumber(plan > 0.0 ? 100.0 * (entrance.z - exit.z) / plan : 0.0, 2), "%"},
    };
    const Dom analysis = Dom::FromJson(culvert.getAnalysis());
    data.waterProfileUnit = length;
    if (analysis.isObject() && analysis.has("Headwater")) {
        const auto real = [&](const char* key) { return analysis[key].asDouble(0.0); };
        const int control = static_cast<int>(analysis["ControlType"].asInt(0));
        data.analysisData = {
            {"Design Flow", reportNumber(real("DesignFlow") * kq, 3), flow},
            {"Headwater", reportNumber(real("Headwater") * k, 2), length},
            {"Headwater Elev", reportNumber(real("HeadwaterElevation") * k, 2), length},
            {"Inlet Control Headwater", reportNumber(real("InletHeadwater") * k, 2), length},
            {"Outlet Control Headwater", reportNumber(real("OutletHeadwater") * k, 2), length},
            {"Control", control == solvane::CulvertControlInlet    ? "Inlet"
                        : control == solvane::CulvertControlOutlet ? "Outlet"
                                                                   : "",
             ""},
            {"Critical Depth", reportNumber(real("CriticalDepth") * k, 2), length},
            {"Normal Depth", reportNumber(real("NormalDepth") * k, 2), length},
            {"Tailwater", reportNumber(real("Tailwater") * k, 2), length},
            {"Outlet Velocity", reportNumber(real("OutletVelocity") * k, 2), velocity},
            {"HGL Up", reportNumber(real("HeadwaterElevation") * k, 2), length},
            {"HGL Down", reportNumber((exit.z + real("Tailwater")) * k, 2), length},
        };
        // The water's depth at the entrance and at the outlet.
        const double outlet =
            control == solvane::CulvertControlOutlet ? std::max(real("CriticalDepth"), real("Tailwater"))
                                                     : real("NormalDepth");
        data.waterProfile = {{reportNumber(0.0, 2), reportNumber(real("Headwater") * k, 2)},
                             {reportNumber(barrel * k, 2), reportNumber(outlet * k, 2)}};
    } else {
        const std::string error = analysis.isObject() ? analysis["Error"].asString() : std::string();
        data.analysisData = {{"Status", error.empty() ? "Not analysed" : error, ""}};
    }
    if (std::isfinite(embankment.crestElevation)) {
        const double crest = embankment.crestElevation;
        data.embankmentProperties.push_back({"Crest Elevation", reportNumber(crest * k, 2), length});
        if (std::isfinite(embankment.topWidth))
            data.embankmentProperties.push_back({"Top Width", reportNumber(embankment.topWidth * k, 2), length});
        data.embankmentProperties.push_back({"Height over Inlet Invert", reportNumber((crest - entrance.z) * k, 2), length});
        data.embankmentProperties.push_back({"Height over Outlet Invert", reportNumber((crest - exit.z) * k, 2), length});
        if (analysis.isObject() && analysis.has("HeadwaterElevation"))
            data.embankmentProperties.push_back(
                {"Overtopped", analysis["HeadwaterElevation"].asDouble(0.0) > crest ? "Yes" : "No", ""});
    }
    return data;
}

std::string CulvertReport::Item(const Data& data, const std::string& item)
{
    for (const auto* rows : {&data.modelProperties, &data.analysisData, &data.embankmentProperties}) {
        for (const Row& row : *rows)
            if (row.name == item) {
                const std::string text = row.unit.empty() ? row.value : row.value + " " + row.unit;
                if (!text.empty())
                    return text;
                break;
            }
    }
    return {};
}

std::string CulvertReport::RowTable(const std::vector<Row>& rows)
{
    const auto cells = [](const Row& row) {
        return reportJson(row.unit.empty() ? row.name : row.name + " (" + row.unit + ")") + ", "
               + reportJson(row.value);
    };
    std::string table;
    for (size_t i = 0; i < rows.size(); i += 2) {
        table += "[" + cells(rows[i]) + ", ";
        table += i + 1 < rows.size() ? cells(rows[i + 1]) : std::string("\"\", \"\"");
        table += "], ";
    }
    return table;
}

std::string CulvertReport::ProfilePoints(const std::vector<Point>& points, const std::string& unit)
{
    std::string text;
    for (const Point& point : points) {
        // The depth is a number in the script, never text from the data.
        bool ok = false;
        const double depth = QString::fromStdString(point.depth).toDouble(&ok);
        text += "{x: " + reportJson(point.position + " " + unit) + ", y: " + (ok ? reportNumber(depth, 3) : "null")
                + "}, ";
    }
    return text;
}

void CulvertReport::ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value)
{
    if (text.empty() || placeholder.empty())
        return;
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
        text.replace(at, placeholder.size(), value);
        at += value.size();
    }
}

bool CulvertReport::Write(const Data& data, const std::wstring& templateFolder, const std::wstring& outputFolder)
{
    const QString output = QDir::cleanPath(QString::fromStdWString(outputFolder));
    const QString parent = QFileInfo(output).absolutePath();
    if (output.isEmpty() || !QDir().mkpath(parent)) {
        KVON_LOG(Log::Error, "Cannot write the culvert report into " << output);
        return false;
    }
    // Made beside the output, so that the rename stays on one file system.
    const QString fresh =
        QDir(parent).filePath(QStringLiteral(".culvert-report-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    const auto fail = [&](const char* why) {
        QDir(fresh).removeRecursively();
        KVON_LOG(Log::Error, "Cannot write the culvert report into " << output << ": " << why);
        return false;
    };
    if (!reportCopyFolder(QString::fromStdWString(templateFolder), fresh))
        return fail("the template cannot be copied");
    const std::vector<std::pair<std::string, std::string>> script = {
        {"@dataset-culvert@", RowTable(data.modelProperties)},
        {"@data-calculation@", RowTable(data.analysisData)},
        {"@dataset-embankment@", RowTable(data.embankmentProperties)},
        {"@water-surface-profile@", ProfilePoints(data.waterProfile, data.waterProfileUnit)},
        {"@water-surface-profile_unit@", reportJson(data.waterProfileUnit)},
    };
    const QString date = QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd MMM dd HH:mm:ss yyyy"))
                         + QStringLiteral(" GMT");
    const std::vector<std::pair<std::string, std::string>> page = {
        {"@CULVERT-NAME@", reportHtml(data.culvertName)},
        {"@DATE@", reportHtml(date.toStdString())},
        {"@size@", reportHtml(Item(data, "Size"))},
        {"@material@", reportHtml(Item(data, "Culvert Material"))},
        {"@shape@", reportHtml(Item(data, "Shape"))},
        {"@HW-ELEV@", reportHtml(Item(data, "Headwater Elev"))},
        {"@HGL-UP@", reportHtml(Item(data, "HGL Up"))},
        {"@HGL-DOWN@", reportHtml(Item(data, "HGL Down"))},
    };
    if (!reportFillFile(QDir(fresh).filePath(QStringLiteral("js/oriv-culvert.js")), script))
        return fail("the script cannot be filled");
    if (!reportFillFile(QDir(fresh).filePath(QStringLiteral("index.html")), page))
        return fail("the page cannot be filled");
    // The old report goes only once the new one is whole.
    const QString old = fresh + QStringLiteral("-old");
    const bool hadOld = QFileInfo::exists(output);
    if (hadOld && !QDir().rename(output, old))
        return fail("the older report cannot be moved");
    if (!QDir().rename(fresh, output)) {
        if (hadOld)
            QDir().rename(old, output);
        return fail("the report cannot be moved into place");
    }
    if (hadOld)
        QDir(old).removeRecursively();
    return true;
}

} // namespace kvon::WaterCore
