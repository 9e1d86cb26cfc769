#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>

// The process-wide diagnostics log: every Qt message (debug, info, warning, critical, fatal)
// from any thread becomes one line of "info.log" in the application-data folder and is then
// passed on to the handler that was installed before, so console output stays. The first
// message of each run moves the previous run's file to "info.log.old".

// The handler that was installed before messageHandler (Qt's default one when there was none);
// messageHandler passes every message on to it. Atomic because any thread may log while the
// GUI thread installs the handler.
extern std::atomic<QtMessageHandler> originalMsghandler;

// The message handler itself; safe to call from many threads at once.
void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg);

// Installs messageHandler and stores the handler it replaces in originalMsghandler. Both happen
// under the log's lock, so no message can reach the file without also reaching the console.
void installMessageHandler();

// Restores Qt's default handler; later messages no longer reach the file.
void removeMessageHandler();
