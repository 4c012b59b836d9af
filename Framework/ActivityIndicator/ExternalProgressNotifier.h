#pragma once

// Feeds the activity indicator program while a model opens. The opening road
// makes one notifier per open (hands it to the upgrade journal, which owns
// it); the notifier creates the progress exchange ring under a new key,
// starts TerrovanActivityIndicator on it, turns the journal's progress calls
// into ring records, and on destruction clears the ring's magic, which ends
// the program, and waits (briefly) until the program and its window are gone. Without a main window it creates nothing and every call is
// dropped. The writer never waits for the program: a record that finds the
// ring full is lost.
//
// Private to the framework library; used on the thread that runs the open.

#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>

#include <QSharedMemory>
#include <QString>

#include <string>

namespace kvon {

class KvonApplication;

class ExternalProgressNotifier : public DatabaseUpgradeJournal::ProgressNotifier {
public:
    explicit ExternalProgressNotifier(KvonApplication* app);
    ~ExternalProgressNotifier() override;
    ExternalProgressNotifier(const ExternalProgressNotifier&) = delete;
    ExternalProgressNotifier& operator=(const ExternalProgressNotifier&) = delete;

    // Translated in the context "kvon::Progress" before it is written.
    void setStage(const std::wstring& text) override;
    void setDetail(const std::wstring& text) override;
    void setStepCount(std::uint64_t count) override;
    void stepDone() override;

    // The ring's key; empty when no ring was attempted (no main window).
    QString key() const { return m_segment.key(); }
    // Whether the ring exists (and the program was started on it).
    bool hasRing() const { return m_segment.isAttached(); }

    // The program's file in the application folder. It is started by this
    // absolute path, never looked up through PATH.
    static QString ProgramPath();

private:
    void write(qint32 command, const QString& text, quint64 value);
    void waitForProgramEnd() const;

    QSharedMemory m_segment;
    qint64 m_program = 0; // the program's process id; 0 when it was not started
    bool m_startFailed = false;
};

} // namespace kvon
