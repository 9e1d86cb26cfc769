/*
 * Feeds Qt's message output into one mutex-guarded list through a process-wide handler. The
 * handler is a plain function, so its state lives at file scope, not in the object. Queries work
 * on copies of the list.
 */
#include "support/MessageRecorder.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex recordedMutex;
QList<MessageRecorder::Entry> recorded;
QtMessageHandler previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        // Released before forwarding, so the previous handler never runs with the mutex held.
        QMutexLocker lock(&recordedMutex);
        recorded.append({ type, text });
    }
    if (type != QtDebugMsg && type != QtInfoMsg && previousHandler)
        previousHandler(type, context, text);
}

} // namespace

MessageRecorder::MessageRecorder()
{
    // The list outlives each recorder; drop an earlier one's entries before recording starts.
    clear();
    previousHandler = qInstallMessageHandler(recordMessage);
}

MessageRecorder::~MessageRecorder()
{
    qInstallMessageHandler(previousHandler);
}

QList<MessageRecorder::Entry> MessageRecorder::entries() const
{
    QMutexLocker lock(&recordedMutex);
    return recorded;
}

QStringList MessageRecorder::messages() const
{
    QStringList texts;
    // Walks a snapshot, so logging meanwhile neither blocks nor alters the loop.
    for (const Entry& entry : entries())
        texts.append(entry.text);
    return texts;
}

int MessageRecorder::count(const QString& prefix) const
{
    int n = 0;
    for (const QString& message : messages())
        n += message.startsWith(prefix) ? 1 : 0;
    return n;
}

void MessageRecorder::clear()
{
    QMutexLocker lock(&recordedMutex);
    recorded.clear();
}
