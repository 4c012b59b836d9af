#include "CurveNumberTable.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <sqlite3.h>

namespace kvon {

const wchar_t* const CurveNumberTable::FileName = L"144C0204-494B-4C2D-A3BA-E58BC2E71C68.sqlite";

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
    while (ok && (step = sqlite3_step(statement)) == SQLITE_ROW)
        table->m_rows[{sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1)}] =
            sqlite3_column_int(statement, 2);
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
    const auto it = m_rows.find({landUseCode, soilCode});
    return it == m_rows.end() ? -1 : it->second;
}

} // namespace kvon
