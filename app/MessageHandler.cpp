#include "app/MessageHandler.h"

#include "app/Util.h"

#include <QDateTime>
#include <QFile>
#include <QRecursiveMutex>
#include <QTextStream>

std::atomic<QtMessageHandler> originalMsghandler { nullptr };

namespace {

struct LogState
{
    // Held for the whole handling of one message, including the previous handler, so lines
    // never interleave. Recursive: a nested call on the same thread must not block.
    QRecursiveMutex lock;
    QString logPath;
    QString oldPath; // empty until the first message has been handled
    QFile file;
    QTextStream stream;
};

// Created on first use and never destroyed: threads may still log while the process exits,
// after function-local objects would already be gone. The stream is flushed after every line,
// so nothing is left unwritten.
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
    state.file.setFileName(state.logPath);
    if (state.file.open(QIODevice::WriteOnly | QIODevice::Append))
        state.stream.setDevice(&state.file);
}

} // namespace

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    LogState& state = logState();
    QMutexLocker locker(&state.lock);

    if (state.oldPath.isEmpty())
        openLogFile(state);

    // Writing to a device that failed to open would make QIODevice complain on every line.
    if (state.stream.device()) {
        state.stream << QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss,zzz - "))
                     << labelFor(type) << ' ' << msg << "\r\n";
        state.stream.flush();
    }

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
