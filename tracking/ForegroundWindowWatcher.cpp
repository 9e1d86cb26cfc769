/*
 * Follows whether an application that matches a list of wildcard patterns is in front, and signals
 * when that changes. The poll timer, the source's signal and the setters all lead to one refresh,
 * which asks the source and compares the answer with the patterns. A match takes effect at once,
 * while a non-match has to last through a short delay before the active application is cleared. A
 * query without a usable answer leaves the active application as it is.
 */
#include "tracking/ForegroundWindowWatcher.h"

#include "platform/ForegroundApplicationSource.h"

namespace {

constexpr int kPollIntervalMs = 2000;
constexpr int kResumeDelayMs = 1000;

// A wildcard pattern as an anchored regular expression in which "*" and "?" also match a
// slash: the patterns name applications, not paths. "[...]" is a set ("[!...]" its complement);
// an unclosed set gives an invalid expression.
QRegularExpression wildcardExpression(const QString& wildcard)
{
    // "fire*" becomes "fire.*" and, once anchored, matches "Firefox" but not "my firefox";
    // "[!ab]x" becomes "[^ab]x".
    QString expression;
    const qsizetype size = wildcard.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = wildcard[i++];
        if (c == QLatin1Char('*')) {
            expression += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            expression += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            expression += QLatin1Char('[');
            if (i < size && wildcard[i] == QLatin1Char('!')) {
                expression += QLatin1Char('^');
                ++i;
            }
            if (i < size && wildcard[i] == QLatin1Char(']')) // a "]" right after the opening is a member
                expression += wildcard[i++];
            while (i < size && wildcard[i] != QLatin1Char(']')) {
                const QChar member = wildcard[i++];
                // These would have a meaning of their own inside a regular expression set. A "-"
                // is passed on unescaped, so "[a-c]" stays a range.
                if (member == QLatin1Char('\\') || member == QLatin1Char('[') || member == QLatin1Char('^'))
                    expression += QLatin1Char('\\');
                expression += member;
            }
            // Without a closing bracket none is added, so the expression stays invalid and
            // setApplicationPatterns leaves it out.
            if (i < size) {
                expression += QLatin1Char(']');
                ++i;
            }
        } else {
            expression += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption);
}

} // namespace

ForegroundWindowWatcher::ForegroundWindowWatcher(QObject* parent)
    : ForegroundWindowWatcher(ForegroundApplicationSource::createForSession(), parent)
{
}

ForegroundWindowWatcher::ForegroundWindowWatcher(std::unique_ptr<ForegroundApplicationSource> source, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
{
    m_pollTimer.setInterval(kPollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &ForegroundWindowWatcher::refreshForegroundApplication);
    m_resumeDelayTimer.setSingleShot(true);
    m_resumeDelayTimer.setInterval(kResumeDelayMs);
    connect(&m_resumeDelayTimer, &QTimer::timeout, this, &ForegroundWindowWatcher::finishResumeDelay);
    // Queued, so the refresh runs outside the source's own notification.
    connect(m_source.get(), &ForegroundApplicationSource::activeWindowChanged, this,
            &ForegroundWindowWatcher::refreshForegroundApplication, Qt::QueuedConnection);
}

ForegroundWindowWatcher::~ForegroundWindowWatcher()
{
    m_pollTimer.stop();
    m_resumeDelayTimer.stop();
    stopPlatformWatching();
}

void ForegroundWindowWatcher::setEnabled(bool on)
{
    // Enabling twice does not restart the timers or the source; it only looks at the foreground
    // again.
    if (on == m_enabled) {
        if (m_enabled)
            refreshForegroundApplication();
        return;
    }
    // Set before the refresh below, which returns at once while the watcher is disabled.
    m_enabled = on;
    if (on) {
        startPlatformWatching();
        m_pollTimer.start();
        refreshForegroundApplication();
    } else {
        m_pollTimer.stop();
        m_resumeDelayTimer.stop();
        stopPlatformWatching();
        // Disabling clears the active application without the resume delay. Its change signal goes
        // out before enabledChanged, with m_enabled already false.
        clearActiveApplication();
    }
    emit enabledChanged();
}

void ForegroundWindowWatcher::setApplicationPatterns(QString text)
{
    text = text.trimmed();
    if (text == m_applicationPatterns)
        return;
    QList<QRegularExpression> compiled;
    // The split knows nothing of sets, so a comma separates patterns even between brackets.
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        QRegularExpression expression = wildcardExpression(pattern);
        // One invalid pattern does not affect the others: "fire*, , [abc" yields a single
        // expression, while the stored text keeps all of it.
        if (!expression.isValid())
            continue;
        expression.optimize();
        compiled.append(expression);
    }
    m_applicationPatterns = text;
    m_patterns = compiled;
    emit applicationPatternsChanged();
    // An active application that the new patterns no longer match is not dropped here; the refresh
    // starts the resume delay for it.
    if (m_enabled)
        refreshForegroundApplication();
}

QString ForegroundWindowWatcher::activeApplicationId() const
{
    if (!m_matchingApplicationActive)
        return {};
    const QString bundle = m_activeApplication.bundleIdentifier.trimmed();
    return bundle.isEmpty() ? m_activeApplication.executableName : bundle;
}

QString ForegroundWindowWatcher::activeApplicationName() const
{
    if (!m_matchingApplicationActive)
        return {};
    const QString name = m_activeApplication.localizedName.trimmed();
    if (!name.isEmpty())
        return name;
    const QString bundle = m_activeApplication.bundleIdentifier.trimmed();
    return bundle.isEmpty() ? m_activeApplication.executableName : bundle;
}

QString ForegroundWindowWatcher::normalizedIdentifier(QString identifier)
{
    // "C:\Apps\Editor.EXE" becomes "editor". Folding the case first lets the ".exe" test catch any
    // spelling, and turning backslashes into slashes first lets one search find the last separator
    // of either kind.
    QString result = identifier.trimmed().toCaseFolded();
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = result.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        result = result.mid(slash + 1);
    if (result.endsWith(QLatin1String(".exe")))
        result.chop(4);
    return result;
}

void ForegroundWindowWatcher::refreshForegroundApplication()
{
    if (!m_enabled)
        return;
    const ForegroundApplication application = queryForegroundApplication();
    if (!application.valid) {
        // An unusable answer also ends a running delay, so the next non-match has to wait the full
        // time again.
        m_resumeDelayTimer.stop();
        return;
    }
    if (applicationMatches(application)) {
        m_resumeDelayTimer.stop();
        setActiveApplication(application);
        return;
    }
    // Starting a running timer would begin its interval anew, and refreshes that come less than a
    // second apart could then put off the clearing without end.
    if (m_matchingApplicationActive && !m_resumeDelayTimer.isActive())
        m_resumeDelayTimer.start();
}

void ForegroundWindowWatcher::finishResumeDelay()
{
    if (!m_enabled || !m_matchingApplicationActive)
        return;
    // Asked again because the foreground may have changed since the delay began; a match now keeps
    // the application active or moves on to another one that matches.
    const ForegroundApplication application = queryForegroundApplication();
    if (!application.valid)
        return; // the next poll decides
    if (applicationMatches(application))
        setActiveApplication(application);
    else
        clearActiveApplication();
}

void ForegroundWindowWatcher::setActiveApplication(const ForegroundApplication& application)
{
    // The process identifier is left out of the comparison but still updated below. A switch from
    // one matching application straight to another is one change signal, with no cleared state in
    // between.
    const bool sameApplication = m_matchingApplicationActive
        && application.bundleIdentifier == m_activeApplication.bundleIdentifier
        && application.executableName == m_activeApplication.executableName;
    if (sameApplication) {
        // Another process of the same application (a restart) is no news; a new display name is.
        const bool renamed = application.localizedName != m_activeApplication.localizedName;
        m_activeApplication = application;
        if (renamed)
            emit activeApplicationChanged();
        return;
    }
    m_activeApplication = application;
    m_matchingApplicationActive = true;
    emit activeApplicationChanged();
}

void ForegroundWindowWatcher::clearActiveApplication()
{
    // Keeps the signal to real changes: clearing when nothing is active stays silent.
    if (!m_matchingApplicationActive)
        return;
    m_activeApplication = ForegroundApplication();
    m_matchingApplicationActive = false;
    emit activeApplicationChanged();
}

bool ForegroundWindowWatcher::applicationMatches(const ForegroundApplication& application) const
{
    // One matching name is enough. When nothing is in front all three are empty and none matches,
    // so that case leads to the resume delay like any other application that does not match.
    return identifierMatches(application.bundleIdentifier) || identifierMatches(application.executableName)
        || identifierMatches(application.localizedName);
}

bool ForegroundWindowWatcher::identifierMatches(const QString& identifier) const
{
    const QString trimmed = identifier.trimmed();
    // The pattern "*" would match an empty text too, and then a missing name would count as a
    // match.
    if (trimmed.isEmpty())
        return false;
    const QString normalized = normalizedIdentifier(trimmed);
    for (const QRegularExpression& pattern : m_patterns) {
        if (pattern.match(trimmed).hasMatch())
            return true;
        if (normalized != trimmed && pattern.match(normalized).hasMatch())
            return true;
    }
    return false;
}

ForegroundWindowWatcher::ForegroundApplication ForegroundWindowWatcher::queryForegroundApplication()
{
    using State = ForegroundApplicationSource::Frontmost::State;
    const ForegroundApplicationSource::Frontmost frontmost = m_source->frontmost();
    ForegroundApplication application;
    // Knowing that nothing is in front is a valid answer, which can end an active application;
    // states other than this and Application return an invalid one, which cannot.
    if (frontmost.state == State::Nothing) {
        application.valid = true;
        return application;
    }
    if (frontmost.state != State::Application)
        return application;
    application.bundleIdentifier = frontmost.identifier;
    application.executableName = frontmost.executableName;
    application.localizedName = frontmost.displayName;
    application.processIdentifier = frontmost.processId;
    // A window without any name it can be known by says nothing about what is in front.
    application.valid = !application.bundleIdentifier.isEmpty() || !application.executableName.isEmpty()
        || !application.localizedName.isEmpty();
    return application;
}

void ForegroundWindowWatcher::startPlatformWatching()
{
    // m_watching pairs the calls: the source gets one stop for each start, even when the
    // destructor runs after the watcher was disabled.
    if (m_watching)
        return;
    m_watching = true;
    m_source->start();
}

void ForegroundWindowWatcher::stopPlatformWatching()
{
    if (!m_watching)
        return;
    m_watching = false;
    m_source->stop();
}
