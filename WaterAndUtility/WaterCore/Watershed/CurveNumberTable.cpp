#include "CurveNumberTable.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <sqlite3.h>

#include <string>

namespace kvon {

const wchar_t* const CurveNumberTable::FileName = L"144C0204-494B-4C2D-A3BA-E58BC2E71C68.sqlite";

namespace {

// A letter's character code in upper case; -1 for anything else.
int curveTableLetterCode(long long code)
{
    if (code >= 'a' && code <= 'z')
        return int(code - 'a' + 'A');
    return code >= 'A' && code <= 'Z' ? int(code) : -1;
}

// The soil group of a SOILCODE cell: its letter as text ("C"), or the
// letter's code as an integer (67) or as the digits of one (a text column
// holding 67); -1 for anything else.
int curveTableSoilCode(sqlite3_stmt* statement, int column, std::string& shown)
{
    if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
        const long long code = sqlite3_column_int64(statement, column);
        shown = std::to_string(code);
        return curveTableLetterCode(code);
    }
    const unsigned char* raw = sqlite3_column_text(statement, column);
    shown = raw ? reinterpret_cast<const char*>(raw) : "NULL";
    if (sqlite3_column_type(statement, column) != SQLITE_TEXT)
        return -1;
    const QString text = QString::fromUtf8(shown.c_str()).trimmed();
    if (text.size() == 1)
        return text.at(0).unicode() < 128 ? curveTableLetterCode(text.at(0).unicode()) : -1;
    bool number = false;
    const int code = text.toInt(&number);
    return number ? curveTableLetterCode(code) : -1;
}

} // namespace

std::shared_ptr<const CurveNumberTable> CurveNumberTable::FromFile(const std::wstring& path)
{
    if (path.empty() || !File::Exists(path))
        return nullptr;
    sqlite3* db = nullptr;
    const std::string utf8 = ToUtf8(path);
    if (sqlite3_open_v2(utf8.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        KVON_LOG(Log::Warning, "Curve number table " << QString::fromStdWString(path) << " does not open.");
        sqlite3_close(db);
        return nullptr;
    }
    auto table = std::make_shared<CurveNumberTable>();
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT LANDUSECODE, SOILCODE, CN FROM CurveNumber", -1, &statement,
                                 nullptr) == SQLITE_OK;
    int step = SQLITE_DONE;
    for (int row = 1; ok && (step = sqlite3_step(statement)) == SQLITE_ROW; ++row) {
        std::string shown;
        const int soil = curveTableSoilCode(statement, 1, shown);
        if (soil < 0) {
            KVON_LOG(Log::Warning, "Curve number table " << QString::fromStdWString(path) << ": row " << row
                                                         << " (LANDUSECODE " << sqlite3_column_int(statement, 0)
                                                         << ") has SOILCODE \"" << QString::fromStdString(shown)
                                                         << "\", neither a soil group letter nor its code; the row "
                                                            "is left out.");
            continue;
        }
        const int cn = sqlite3_column_int(statement, 2);
        table->m_rows.emplace(std::make_pair(sqlite3_column_int(statement, 0), soil), cn);
        table->m_curveNumbers.insert(cn);
    }
    ok = ok && step == SQLITE_DONE;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (!ok) {
        KVON_LOG(Log::Warning, "Curve number table " << QString::fromStdWString(path) << " cannot be read.");
        return nullptr;
    }
    return table;
}

std::shared_ptr<const CurveNumberTable> CurveNumberTable::Open(const api::CoreModel* model)
{
    if (!model)
        return nullptr;
    const std::wstring own =
        File::ConcatPaths(File::ConcatPaths(model->getModelDataFolder(), L"Drainage/CurveNumber"), FileName);
    if (File::Exists(own))
        return FromFile(own);
    const std::wstring shipped =
        File::ConcatPaths(File::ConcatPaths(model->getResourceDataFolder(), L"Drainage/CurveNumber"), FileName);
    auto table = FromFile(shipped);
    if (!table)
        KVON_LOG(Log::Warning, "The model has no curve number table.");
    return table;
}

int CurveNumberTable::curveNumber(int landUseCode, int soilCode) const
{
    const auto it = m_rows.find({landUseCode, curveTableLetterCode(soilCode)});
    return it == m_rows.end() ? -1 : it->second;
}

bool CurveNumberTable::hasCurveNumber(int curveNumber) const
{
    return m_curveNumbers.count(curveNumber) > 0;
}

} // namespace kvon
