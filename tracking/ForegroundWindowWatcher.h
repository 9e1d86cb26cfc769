#pragma once

#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QTimer>
#include <QtGlobal>

#include <memory>

class ForegroundApplicationSource;

// Watches which application is in front on the desktop and tells whether it matches one of the
// user's wildcard patterns (video-call programs by default). App releases the camera while a
// matching application is in front; the watcher itself knows nothing of the camera.
//
// It asks its source on every change notice, every 2 s while enabled, and at once when it is
// enabled or given new patterns. A matching application must be out of front for about a
// second, seen twice, before it counts as gone, so a quick switch away and back changes nothing.
// "Nothing in front" (the desktop clicked, the call window closed) is an answer that matches
// nothing; only a source that cannot answer at all leaves the state as it is.
//
// All of it runs on the GUI thread.
class ForegroundWindowWatcher : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(QString applicationPatterns READ applicationPatterns WRITE setApplicationPatterns
                   NOTIFY applicationPatternsChanged)
    Q_PROPERTY(bool matchingApplicationActive READ matchingApplicationActive NOTIFY activeApplicationChanged)
    Q_PROPERTY(QString activeApplicationId READ activeApplicationId NOTIFY activeApplicationChanged)
    Q_PROPERTY(QString activeApplicationName READ activeApplicationName NOTIFY activeApplicationChanged)

public:
    // One snapshot of the frontmost application.
    struct ForegroundApplication
    {
        // The source answered: an application with at least one identity string, or nothing
        // in front (all strings empty).
        bool valid = false;
        QString bundleIdentifier;
        QString executableName;
        QString localizedName;
        qint64 processIdentifier = -1;
    };

    // Watches this session's window system.
    explicit ForegroundWindowWatcher(QObject* parent = nullptr);
    // Watches the given source (tests script one).
    explicit ForegroundWindowWatcher(std::unique_ptr<ForegroundApplicationSource> source, QObject* parent = nullptr);
    ~ForegroundWindowWatcher() override;

    ForegroundWindowWatcher(const ForegroundWindowWatcher&) = delete;
    ForegroundWindowWatcher& operator=(const ForegroundWindowWatcher&) = delete;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    QString applicationPatterns() const { return m_applicationPatterns; }
    // Comma-separated wildcard patterns, matched case-insensitively against the whole
    // identifier; invalid ones are dropped.
    void setApplicationPatterns(QString text);

    bool matchingApplicationActive() const { return m_matchingApplicationActive; }
    QString activeApplicationId() const;
    QString activeApplicationName() const;

    // The identifier as a file name: trimmed, case-folded, the part after the last slash or
    // backslash, without a trailing ".exe".
    static QString normalizedIdentifier(QString identifier);

signals:
    void enabledChanged();
    void applicationPatternsChanged();
    void activeApplicationChanged();

public slots:
    void refreshForegroundApplication();

private:
    void finishResumeDelay();
    void clearActiveApplication();
    void setActiveApplication(const ForegroundApplication& application);
    bool applicationMatches(const ForegroundApplication& application) const;
    bool identifierMatches(const QString& identifier) const;
    ForegroundApplication queryForegroundApplication();
    void startPlatformWatching();
    void stopPlatformWatching();

    QString m_applicationPatterns;
    QList<QRegularExpression> m_patterns;
    QTimer m_pollTimer;
    QTimer m_resumeDelayTimer;
    ForegroundApplication m_activeApplication;
    bool m_matchingApplicationActive = false;
    bool m_enabled = false;
    std::unique_ptr<ForegroundApplicationSource> m_source;
    bool m_watching = false;
};
