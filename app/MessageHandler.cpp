#include "app/MessageHandler.h"

#include "app/LogFile.h"
#include "app/Util.h"

#include <QDateTime>
#include <QFile>
#include <QRecursiveMutex>

std::atomic<QtMessageHandler> originalMsghandler { nullptr };

namespace {

struct LogState
{
    // Held for the whole handling of one message, including the previous handler, so lines
    // never interleave. Recursive: a nested call on the same thread must not block.
    QRecursiveMutex lock;
    QString logPath;
    QString oldPath; // empty until the first message has been handled
    LogFile file;
};

// Created on first use and never destroyed: threads may still log while the process exits,
// after function-local objects would already be gone. Every line goes to the file at once, so
// nothing is left unwritten.
LogState& logState()
{
    static LogState* const state = new LogState;
    return *state;
}

const char* labelFor(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "Debug:";
    case QtWarningMsg:
        return "Warning:";
    case QtCriticalMsg:
        return "Critical:";
    case QtFatalMsg:
        return "Fatal:";
    case QtInfoMsg:
        return "Info:";
    }
    return "";
}

// Keeps the previous run's file as "info.log.old" and starts a fresh one. Failures (no file
// yet, folder missing) are ignored: the messages then only reach the previous handler.
void openLogFile(LogState& state)
{
    // Util::appdataPath() logs a line itself; Qt sends a message raised inside a handler
    // straight to the standard error instead of re-entering it.
    state.logPath = Util::appdataPath() + "/info.log";
    state.oldPath = state.logPath + ".old";
    QFile::remove(state.oldPath);
    QFile::rename(state.logPath, state.oldPath);
    state.file.open(state.logPath, QIODevice::Append);
}

} // namespace

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    LogState& state = logState();
    QMutexLocker locker(&state.lock);

    if (state.oldPath.isEmpty())
        openLogFile(state);

    // A line that cannot be written (a full disk) is lost to the file; it still reaches the
    // previous handler below.
    state.file.append(QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss,zzz - "))
                      + QLatin1String(labelFor(type)) + QLatin1Char(' ') + msg + QLatin1String("\r\n"));

    if (const QtMessageHandler previous = originalMsghandler.load())
        previous(type, context, msg);
}

void installMessageHandler()
{
    QMutexLocker locker(&logState().lock);
    originalMsghandler = qInstallMessageHandler(messageHandler);
}

void removeMessageHandler()
{
    QMutexLocker locker(&logState().lock);
    qInstallMessageHandler(nullptr);
}
