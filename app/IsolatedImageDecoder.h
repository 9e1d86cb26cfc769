#pragma once

#include "platform/ChildProcessLimits.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

// Decodes branded images, each in a short-lived process of its own: the image decoder program
// (palvento-image-decoder, beside the application's program), which checks the image's
// structure and runs Qt's reader on it. An image from the network can cost a reader far more
// than its size suggests, in ways that no check foresees in full; in a child process that cost
// is bounded by the kernel (processor time, memory) and by a deadline after which the child is
// killed. What the child writes back is read only as far as the picture it announces, within
// the decoder's size bound, so this process holds the decoded pixels and nothing more.
//
// One image at a time, in the order asked. decoded() reports each, a failure as a null image:
// bytes that are no picture, a limit or the deadline passed, a child that is missing, crashes
// or writes anything but a picture. Failures other than "no picture" are logged, and so is the
// child's one line of complaint (Qt's readers tell of damaged images). The object drives the
// child through the event loop of its thread; nothing blocks it.
class IsolatedImageDecoder : public QObject
{
    Q_OBJECT

public:
    // What decoding one image may cost.
    struct Limits
    {
        // Every limit must be given: a limit of 0 would end every decode at once.
        Limits(ChildProcessLimits process, int idleMs, int overallMs)
            : process(process)
            , idleMs(idleMs)
            , overallMs(overallMs)
        {
        }

        ChildProcessLimits process;
        // A child that moves no byte, in either direction, for this long is killed.
        int idleMs;
        // A child that has not ended this long after its start is killed, however its bytes
        // move.
        int overallMs;
    };
    // The program that decodes, and its arguments.
    struct Program
    {
        QString path;
        QStringList arguments;
    };

    // The limits of the application: far above what the dearest image within the decoder's
    // bounds takes, far below what an image that escapes its checks would.
    static Limits defaultLimits();
    // The image decoder program beside this process's program.
    static Program defaultProgram();

    explicit IsolatedImageDecoder(QObject* parent = nullptr);
    IsolatedImageDecoder(Program program, Limits limits, QObject* parent = nullptr);
    // Kills the child under way, if any, and reaps it: never waits for a decode to end.
    ~IsolatedImageDecoder() override;

    IsolatedImageDecoder(const IsolatedImageDecoder&) = delete;
    IsolatedImageDecoder& operator=(const IsolatedImageDecoder&) = delete;

    // Queues the bytes; decoded(key, ...) follows, never before this returns.
    void decode(const QString& key, const QByteArray& bytes);

signals:
    void decoded(const QString& key, const QImage& image);

private:
    struct Job
    {
        QString key;
        QByteArray bytes;
    };
    // Why a child was stopped before it ended by itself.
    enum class Stop { None, Deadline, NotAPicture };

    void startNext();
    bool start(const Job& job);
    void readPicture();
    void readComplaint();
    void stopChild(Stop reason);
    void onChildFinished(int exitCode, QProcess::ExitStatus status);
    void onChildError(QProcess::ProcessError error);
    // Logs why the decode failed, unless it failed as "no picture" alone.
    void logFailure(int exitCode, QProcess::ExitStatus status) const;
    void relayComplaint() const;
    void logUnavailableOnce();
    // Ends the current decode: the child goes, decoded() reports the image, the next starts.
    void finish(const QImage& image);
    void reportLater(const QString& key);

    Program m_program;
    Limits m_limits;
    QList<Job> m_queue;
    // The child under way and what it has written so far.
    QProcess* m_child = nullptr;
    QString m_key;
    QByteArray m_header;
    QImage m_image;
    qint64 m_pixelBytesRead = 0;
    QByteArray m_complaint;
    Stop m_stop = Stop::None;
    QTimer m_deadline;
    bool m_unavailableLogged = false;
};
