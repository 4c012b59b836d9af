/*
 * Keeps text styles in a map keyed by number and fills it from a JSON file. Loading collects every
 * usable entry first and only then hands them to setStyle, the one place here that stores a style,
 * raises the revision and calls the change callback. A load that fails therefore changes no style
 * and notifies nobody.
 */
#include "QtTextRenderer.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <vector>

namespace kvon {

namespace {

// A member left out or naming no colour keeps `fallback`.
QColor textStyleColor(const Dom& style, const char* key, const QColor& fallback)
{
    if (!style[key].isString())
        return fallback;
    const QColor color(QString::fromStdString(style[key].asString()));
    return color.isValid() ? color : fallback;
}

} // namespace

bool QtTextRenderer::loadStyleDefinition(const std::wstring& fileName)
{
    const QString name = QString::fromStdWString(fileName);
    // The name is a file of the resource folder, never a path out of it.
    if (name.isEmpty() || QFileInfo(name).fileName() != name || name == QLatin1String("..")) {
        KVON_LOG(Log::Warning, L"Text styles: \"" << fileName << L"\" is not a file name");
        return false;
    }
    const QString path = QDir(QString::fromStdWString(m_resourceDataPath)).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        KVON_LOG(Log::Warning, L"Text styles: cannot read " << path.toStdWString());
        return false;
    }
    std::string error;
    const Dom definition = Dom::FromJson(file.readAll().toStdString(), &error);
    if (!definition.isObject() || !definition["styles"].isArray()) {
        KVON_LOG(Log::Warning, L"Text styles: " << path.toStdWString() << L" holds no style list "
                                                << QString::fromStdString(error).toStdWString());
        return false;
    }
    const Dom& styles = definition["styles"];
    // Entries are applied in file order, so of two with the same id the later one wins, and each
    // that differs from the style held is notified.
    std::vector<std::pair<int32_t, TextSettings>> read;
    for (size_t i = 0; i < styles.size(); ++i) {
        const Dom& style = styles[i];
        // An entry without an integer id is skipped alone; the others still load and the result is
        // still true.
        if (!style.isObject() || !style["id"].isInt()) {
            KVON_LOG(Log::Warning, L"Text styles: entry " << i << L" of " << path.toStdWString() << L" has no id");
            continue;
        }
        // Each entry starts from the defaults, not from the style already held: if style 7 had
        // size 12 and its new entry has no pointSize, it goes back to 9.
        TextSettings settings;
        settings.textColor = textStyleColor(style, "textColor", settings.textColor);
        settings.outlineColor = textStyleColor(style, "outlineColor", settings.outlineColor);
        if (style["fontFamily"].isString() && !style["fontFamily"].asString().empty())
            settings.font.setFamily(QString::fromStdString(style["fontFamily"].asString()));
        if (const int64_t size = style["pointSize"].asInt(0); size > 0)
            settings.font.setPointSize(int(size));
        if (style["outlineThickness"].isNumber())
            settings.outlineThickness = style["outlineThickness"].asFloat(settings.outlineThickness);
        read.emplace_back(int32_t(style["id"].asInt()), settings);
    }
    for (const auto& [id, settings] : read)
        setStyle(id, settings);
    return true;
}

TextSettings QtTextRenderer::loadStyle(int32_t id) const
{
    const auto found = m_styles.find(id);
    return found == m_styles.end() ? TextSettings() : found->second;
}

void QtTextRenderer::setStyle(int32_t id, const TextSettings& settings)
{
    // Setting an equal style is no change. An id not held before does count as one, even with
    // default settings.
    const auto found = m_styles.find(id);
    if (found != m_styles.end() && found->second == settings)
        return;
    m_styles[id] = settings;
    // Style and revision are updated before the callback runs, so a callback that asks for the
    // style gets the new one.
    ++m_revision;
    if (m_changed)
        m_changed(id);
}

} // namespace kvon
