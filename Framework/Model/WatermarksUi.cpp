#include "WatermarksUi.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Model/Watermark.h>
#include <Framework/Model/WatermarkUi.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace kvon {

namespace {

const QString& watermarksFolderName()
{
    static const QString name = QStringLiteral("Resources/Watermarks/");
    return name;
}

} // namespace

WatermarksUi::WatermarksUi(KvonView* view) : QObject(view), m_view(view)
{
    if (!reload())
        Log::Add(Log::Error, L"Reading of watermarks has failed", "Model\\WatermarkUi", 291,
                 "kvon::WatermarksUi::WatermarksUi");
    if (KvonDocument* document = view ? view->Document() : nullptr)
        connect(document, &KvonDocument::FileChanged, this, &WatermarksUi::onFileChanged);
}

WatermarksUi::~WatermarksUi()
{
    writeJSONs();
    clear();
}

void WatermarksUi::clear()
{
    const QMap<QString, WatermarkUi*> watermarks = m_watermarks;
    m_watermarks.clear();
    qDeleteAll(watermarks);
}

bool WatermarksUi::reload()
{
    if (!m_view)
        return false;
    clear();
    // What was not committed is read back as it is on disk.
    m_obsoleteFiles.clear();
    const KvonModel* model = m_view->Model();
    m_folder = model ? model->GetCityDataFolder() + watermarksFolderName() : QString();

    QSignalBlocker blocker(this);
    std::vector<std::unique_ptr<Watermark>> records;
    const bool read = !m_folder.isEmpty() && Watermark::GetWatermarks(m_folder.toStdWString(), records);
    for (std::unique_ptr<Watermark>& record : records)
        addWatermark(new WatermarkUi(m_view, this, std::move(record)));
    blocker.unblock();
    Q_EMIT watermarksReset();
    return read;
}

void WatermarksUi::writeJSONs()
{
    for (WatermarkUi* watermark : qAsConst(m_watermarks)) {
        Dom dom;
        if (watermark->toDom(dom))
            SideFile::WriteJson(watermark->record().getJsonResourcePath(), dom);
    }
}

void WatermarksUi::addWatermark(WatermarkUi* watermark)
{
    const QString name = watermark->name();
    WatermarkUi* previous = m_watermarks.value(name);
    m_watermarks.insert(name, watermark);
    if (previous && previous != watermark)
        delete previous;
    watermark->createGizmo();
    connect(watermark, &WatermarkUi::nameChanged, this, &WatermarksUi::onNameHasChanged);
    Q_EMIT watermarkAdded(name);
}

WatermarkUi* WatermarksUi::createAndAddWatermark(const QString& path, bool commit)
{
    if (!m_view || m_folder.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    auto record = std::make_unique<Watermark>(m_folder.toStdWString());
    std::vector<std::wstring> names;
    for (const QString& present : m_watermarks.keys())
        names.push_back(present.toStdWString());
    std::wstring name = File::BaseName(path.toStdWString());
    if (!Watermark::IsValidName(name))
        name = L"Watermark";
    StringUtils::IsNameUnique(names, name, true);
    if (!record->setName(name) || !record->setSourceUri(path.toStdWString()))
        return nullptr;
    // No longer obsolete: the new watermark writes these files.
    m_obsoleteFiles.remove(QString::fromStdWString(record->getImgResourcePath()));
    m_obsoleteFiles.remove(QString::fromStdWString(record->getJsonResourcePath()));

    auto* watermark = new WatermarkUi(m_view, this, std::move(record));
    {
        // The drawing is made once, when the watermark is added.
        const QSignalBlocker blocker(watermark);
        Q_EMIT watermark->sourceUriChanged(path);
    }
    addWatermark(watermark);
    if (commit)
        commitAdd();
    return watermark;
}

void WatermarksUi::deleteWatermark(const QString& name, bool commit)
{
    WatermarkUi* watermark = m_watermarks.value(name);
    if (!watermark)
        return;
    disconnect(watermark, &WatermarkUi::nameChanged, this, &WatermarksUi::onNameHasChanged);
    // Gone from the folder at once; the next commit records the removal.
    SideFile::Remove(watermark->record().getImgResourcePath());
    SideFile::Remove(watermark->record().getJsonResourcePath());
    m_watermarks.remove(name);
    delete watermark;
    Q_EMIT watermarkRemoved(name);
    if (commit)
        commitDelete();
}

WatermarkUi* WatermarksUi::operator[](const QString& name) const
{
    return m_watermarks.value(name);
}

bool WatermarksUi::containsWatermark(const QString& name) const
{
    return m_watermarks.contains(name);
}

int WatermarksUi::count() const
{
    return m_watermarks.size();
}

void WatermarksUi::getNames(QStringList& names) const
{
    names += m_watermarks.keys();
}

QString WatermarksUi::getWatermarksFolder() const
{
    return m_folder;
}

void WatermarksUi::commitAdd()
{
    commitChanges(QStringLiteral("Add watermark"));
}

void WatermarksUi::commitDelete()
{
    commitChanges(QStringLiteral("Delete watermark"));
}

void WatermarksUi::commitChanges(const QString& undoText)
{
    writeJSONs();
    removeObsoleteFiles();
    if (KvonDocument* document = m_view ? m_view->Document() : nullptr)
        document->UndoCheckpoint(undoText, UndoType_Default);
}

void WatermarksUi::removeObsoleteFiles()
{
    QSet<QString> inUse;
    for (WatermarkUi* watermark : qAsConst(m_watermarks)) {
        inUse.insert(QString::fromStdWString(watermark->record().getImgResourcePath()));
        inUse.insert(QString::fromStdWString(watermark->record().getJsonResourcePath()));
    }
    for (const QString& file : qAsConst(m_obsoleteFiles))
        if (!inUse.contains(file))
            SideFile::Remove(file.toStdWString());
    m_obsoleteFiles.clear();
}

void WatermarksUi::onNameHasChanged(const QString& newName, const QString& oldName)
{
    WatermarkUi* watermark = m_watermarks.take(oldName);
    if (!watermark)
        return;
    std::vector<std::wstring> names;
    for (const QString& present : m_watermarks.keys())
        names.push_back(present.toStdWString());
    std::wstring unique = newName.toStdWString();
    StringUtils::IsNameUnique(names, unique, true);
    {
        const QSignalBlocker blocker(watermark);
        watermark->watermark().setName(unique);
    }
    const QString uniqueName = QString::fromStdWString(unique);
    if (uniqueName != oldName) {
        // The old files go with the commit; the picture is kept under the new name now.
        watermark->watermark().copyPictureFrom(oldName.toStdWString());
        const QString oldBase = m_folder + oldName;
        m_obsoleteFiles.insert(oldBase + QStringLiteral(".png"));
        m_obsoleteFiles.insert(oldBase + QStringLiteral(".json"));
    }
    m_watermarks.insert(uniqueName, watermark);
    Q_EMIT watermarkRenamed(uniqueName, oldName);
}

void WatermarksUi::onFileChanged(const wchar_t* fileName)
{
    if (!fileName)
        return;
    if (QString::fromWCharArray(fileName).startsWith(watermarksFolderName(), Qt::CaseInsensitive))
        reload();
}

} // namespace kvon
