#pragma once

// The activity indicator program's one object: it attaches the progress
// exchange ring, shows the framework's progress window over one root
// progress, and every 50 ms applies the records the application wrote. It
// asks to quit when the ring's magic is gone, its header is damaged or the
// application whose process it watches has ended.

#include "ProgressExchangeReader.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QTimer;
class QWindow;

namespace kvon {

class Progress;
class ProgressDialogEx;

class ActivityIndicator : public QObject {
    Q_OBJECT

public:
    // The command line (see ExternalProgressNotifier).
    struct Arguments {
        qint64 parentProcess = -1; // argument 1; -1 when missing or not a number
        QString keySuffix;         // argument 2
        QString title;             // arguments 3 to 5, decoded from Base64 and UTF-8
        QString caption;
        QString description;
    };
    // argv[0] is the program; missing arguments read as empty.
    static Arguments ParseArguments(int argc, const char* const* argv);

    // Whether the process exists and has not ended (a zombie has ended).
    static bool IsProcessAlive(qint64 pid);

    explicit ActivityIndicator(const Arguments& arguments, QObject* parent = nullptr);
    ~ActivityIndicator() override;

    // Attaches the ring and, when it is live, creates the window and the
    // progress and starts the timer. False: no ring, nothing was created.
    bool start();

    // One timer step: applies the waiting records (at most one ring's
    // worth), then checks the application. Public so the step can be driven
    // directly.
    void tick();

    ProgressDialogEx* dialog() const { return m_dialog.get(); }
    // The application's main window the window stands over (X11); 0 when
    // none was found.
    uint32_t mainWindow() const { return m_mainWindow; }
    Progress* progress() const { return m_progress.get(); }
    bool isRunning() const;

Q_SIGNALS:
    // Emitted once; the timer is stopped by then.
    void quitRequested();

private:
    // False when the record asks to quit.
    bool apply(const ProgressExchangeRing::Record& record);
    void requestQuit();

    Arguments m_arguments;
    ProgressExchangeReader m_ring;
    std::unique_ptr<ProgressDialogEx> m_dialog;
    std::unique_ptr<Progress> m_progress;
    std::unique_ptr<QTimer> m_timer;
    std::unique_ptr<QWindow> m_mainWindowHandle; // the foreign main window, the dialog's transient parent
    uint32_t m_mainWindow = 0;
    // The text of the last description record; the base of sub-descriptions.
    QString m_description;
};

} // namespace kvon
