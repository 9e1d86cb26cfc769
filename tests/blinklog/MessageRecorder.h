#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every Qt message of the process (from any thread) while it exists, so tests can
// check the diagnostics lines the event log writes.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList messages() const;
    // Number of messages that start with prefix.
    int count(const QString& prefix) const;
    bool contains(const QString& text) const { return messages().contains(text); }
    void clear();
};
