#include <Oriv_Data/ToolTipProcessor.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QString>

namespace kvon {

ToolTipProcessor::ToolTipProcessor(const Database* db) : m_db(db) {}

std::wstring ToolTipProcessor::templatePath(ClassID classID) const
{
    const std::wstring name = m_db ? m_db->GetDBClassName(classID) : std::wstring();
    if (name.empty())
        return {};
    // Class names may hold any character; keep the file inside the folder.
    const QString safe = QString::fromStdWString(name).replace(QLatin1Char('/'), QLatin1Char('_'))
                             .replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (safe == QLatin1String(".") || safe == QLatin1String(".."))
        return {};
    return m_db->FilesPath() + L"ClassTooltips/" + safe.toStdWString() + L".txt";
}

std::wstring ToolTipProcessor::getClassToolTip(ClassID classID) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_cache.find(classID);
    if (it != m_cache.end())
        return it->second;
    std::wstring text;
    const std::wstring path = templatePath(classID);
    QFile f(QString::fromStdWString(path));
    if (!path.empty() && f.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(f.readAll()).toStdWString();
    m_cache[classID] = text;
    return text;
}

bool ToolTipProcessor::setClassToolTip(ClassID classID, const std::wstring& text)
{
    const std::wstring path = templatePath(classID);
    if (path.empty())
        return false;
    const QString file = QString::fromStdWString(path);
    bool ok;
    if (text.empty()) {
        ok = !QFileInfo::exists(file) || QFile::remove(file);
    } else {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QSaveFile out(file);
        const QByteArray data = QString::fromStdWString(text).toUtf8();
        ok = out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cache.erase(classID);
    return ok;
}

std::wstring ToolTipProcessor::getToolTip(const ClassFeatureID& id, const UnitCallback& units) const
{
    const std::wstring own = sourceToolTip(id);
    return getToolTip(id, own.empty() ? getClassToolTip(id.classID) : own, units);
}

std::wstring ToolTipProcessor::sourceToolTip(const ClassFeatureID& id) const
{
    return sourceSetting(id, "toolTip");
}

std::wstring ToolTipProcessor::sourceLink(const ClassFeatureID& id) const
{
    return sourceSetting(id, "link");
}

std::wstring ToolTipProcessor::sourceSetting(const ClassFeatureID& id, const char* key) const
{
    if (!m_db)
        return {};
    DatabaseTable table(m_db, id.classID);
    if (!table.isValid() || table.getTableDef()->IndexOf(L"DataSourceID") < 0 || !table.queryID(id.featureID)
        || table.isNull(L"DataSourceID"))
        return {};
    const std::wstring guid = table.get(L"DataSourceID").AsString();
    const fdo::DbHandle reader = m_db->GetPooledConnection();
    if (!reader || !reader->HasTable(L"kvon_datasource"))
        return {};
    fdo::Statement st = reader->Prepare("SELECT mapping FROM kvon_datasource WHERE guid = ?");
    if (!st.isValid() || !st.bind(1, fdo::Value(guid)) || !st.step())
        return {};
    const QJsonObject mapping = QJsonDocument::fromJson(QString::fromStdWString(st.text(0)).toUtf8()).object();
    return mapping.value(QLatin1String(key)).toString().toStdWString();
}

std::wstring ToolTipProcessor::getToolTip(const ClassFeatureID& id, const std::wstring& text,
                                          const UnitCallback&) const
{
    if (text.empty() || !m_db)
        return {};
    DatabaseTable table(m_db, id.classID);
    if (!table.queryID(id.featureID))
        return {};
    // "{Column}" becomes the value, HTML-escaped; unknown names and "{{" stay
    // as written.
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == L'{') {
            const size_t close = text.find(L'}', i + 1);
            if (close != std::wstring::npos) {
                const std::wstring column = text.substr(i + 1, close - i - 1);
                const fdo::Value v = table.get(column);
                if (!v.IsEmpty()) {
                    // Feature data is text, never markup of the tooltip.
                    out += QString::fromStdWString(v.AsString()).toHtmlEscaped().toStdWString();
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

void ToolTipProcessor::clearCache()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cache.clear();
}

} // namespace kvon
