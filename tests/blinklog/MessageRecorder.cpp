/*
 * Installs a process-wide Qt message handler that appends each text to a mutex-guarded list, which
 * all recorders share, so only one may exist at a time.
 */
#include "blinklog/MessageRecorder.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex recordedMutex;
QStringList recorded;
QtMessageHandler previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        QMutexLocker lock(&recordedMutex);
        recorded.append(text);
    }
    // Runs after the lock is released; QtInfoMsg is numbered above QtWarningMsg, so only debug
    // messages stop here.
    if (type >= QtWarningMsg && previousHandler)
        previousHandler(type, context, text);
}

} // namespace

MessageRecorder::MessageRecorder()
{
    // Emptied before the handler goes in, so no newly caught message is lost.
    clear();
    previousHandler = qInstallMessageHandler(recordMessage);
}

MessageRecorder::~MessageRecorder()
{
    qInstallMessageHandler(previousHandler);
}

QStringList MessageRecorder::messages() const
{
    QMutexLocker lock(&recordedMutex);
    return recorded;
}

int MessageRecorder::count(const QString& prefix) const
{
    int n = 0;
    // Iterates over a copy, so the mutex isn't held while counting.
    for (const QString& message : messages())
        n += message.startsWith(prefix) ? 1 : 0;
    return n;
}

void MessageRecorder::clear()
{
    QMutexLocker lock(&recordedMutex);
    recorded.clear();
}
