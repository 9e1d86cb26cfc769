#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every Qt message of the process (from any thread) while it exists, so tests can
// check the diagnostics lines that the code under test writes. Warnings and worse still reach
// the handler installed before, so they show in the test output.
class MessageRecorder
{
public:
    struct Entry
    {
        QtMsgType type;
        QString text;
    };

    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QList<Entry> entries() const;
    QStringList messages() const;
    // Number of messages that start with prefix.
    int count(const QString& prefix) const;
    bool contains(const QString& text) const { return messages().contains(text); }
    void clear();
};
