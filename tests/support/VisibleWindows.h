#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>

// Windows of a program under test on the test's X display, found by their title with xdotool.

// Ids of the visible X windows whose title is exactly the given one.
inline QStringList visibleWindows(const QString& title)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    QStringLiteral("^%1$").arg(title) });
    if (!xdotool.waitForFinished(10000))
        return {};
    return QString::fromLatin1(xdotool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Waits while the program runs until exactly one visible window has the title. The search is
// sampled once per round: a window may be unmapped and mapped again while it is restored, and
// QTRY would evaluate it again after success and trip on such a flicker.
inline bool waitForOneVisibleWindow(const QProcess& program, const QString& title, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    bool shown = false;
    while (!(shown = visibleWindows(title).size() == 1) && !deadline.hasExpired()
           && program.state() == QProcess::Running)
        QTest::qWait(100);
    return shown;
}
