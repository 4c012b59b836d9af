#pragma once

// The navigation widgets' images, cursors and texts from the library's Qt
// resources, in one language. Each resource set is registered per language
// under the same paths; this class asks for the variant of its own locale
// explicitly and never changes the process's default locale. Made and
// deleted with the view renderer's device resources. Main thread only.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <string>

class QWidget;

namespace kvon {

class KvonResources {
public:
    explicit KvonResources(const QString& localeName);
    ~KvonResources();
    KvonResources(const KvonResources&) = delete;
    KvonResources& operator=(const KvonResources&) = delete;

    // Ids 0 to 24 set a loaded cursor, 26 the arrow; false otherwise.
    bool SetCursorIcon(QWidget* widget, Gyrant::CursorID id);
    // The full-size image first, then its smaller levels; empty when the id
    // has no name or its image does not load.
    QList<QImage> AcquireImages(Gyrant::TextureID id);
    // A rich-tooltip key ("#...") for the cube's and wheels' tooltips that
    // have one, else the translated text; the key when nothing translates it.
    std::wstring LoadStringResource(int id);

    const QLocale& locale() const { return m_locale; }

private:
    void LoadCursors();
    // The resource's bytes in this locale's variant; empty when missing.
    QByteArray ReadResource(const QString& path) const;

    QCursor m_cursors[25];
    QByteArray m_translationData; // the translator reads from it
    QTranslator m_translator;
    QLocale m_locale;
};

} // namespace kvon
