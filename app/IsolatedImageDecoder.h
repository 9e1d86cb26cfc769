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
// is bounded by the kernel (processor time, memory), and the child is killed when it moves no
// byte for a while or has not ended long after its start. What the child writes back is read
// only as far as the picture it announces, within the decoder's size bound, so this process
// holds the decoded pixels and nothing more.
//
// The time limits bound the child, not this process: a child whose picture is larger than a
// pipe holds waits for this process to read it, and one whose image is still being fed waits
// for this process to write, so time in which this process itself was held (busy, stopped,
// swapped out) counts as one look only, and what is waiting is taken in before a child is
// judged: one that has ended meanwhile is not killed. A child that has written its whole
// picture but does not end is held to the same bounds; its decode ends as stopped.
//
// One image at a time, in the order asked. decoded() reports each with its outcome: a picture,
// or why there is none. Failures other than "no picture" are logged, and so is the child's one
// line of complaint (Qt's readers tell of damaged images). The object drives the child through
// the event loop of its thread; nothing blocks it.
//
// Decodes are started from the GUI thread, and must stay so: the kernel ends a child when the
// thread that started it ends (ChildProcessLimits), so that no decoder outlives the program.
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
        // move (one that drips a byte now and then, or has written its picture and waits).
        int overallMs;
    };
    // The program that decodes, and its arguments.
    struct Program
    {
        QString path;
        QStringList arguments;
    };
    // How a decode ended.
    enum class Outcome {
        Picture,
        // The bytes are no picture the branding may show (or more than an image may be).
        NotAPicture,
        // The child was ended by the kernel (a limit on its processor time or memory) or by a
        // fault.
        Crashed,
        // The child wrote something other than one picture.
        WroteNoPicture,
        // The child moved no byte for the idle time, or had not ended by the overall bound.
        Stopped,
        // The decoder program cannot be started.
        Unavailable,
    };
    Q_ENUM(Outcome)

    // The limits of the application: far above what the dearest image within the decoder's
    // bounds takes, far below what an image that escapes its checks would.
    static Limits defaultLimits();
    // The image decoder program beside this process's program.
    static Program defaultProgram();
    // Whether the image's own bytes caused the outcome, so that decoding them again would end
    // the same way; a decode stopped or never started may go well another time.
    static bool causedByTheBytes(Outcome outcome);
    // Why no picture came out, as the log says it after "Branding image not used, ".
    static QString reasonText(Outcome outcome);

    explicit IsolatedImageDecoder(QObject* parent = nullptr);
    IsolatedImageDecoder(Program program, Limits limits, QObject* parent = nullptr);
    // Kills the child under way, if any, and reaps it: never waits for a decode to end.
    ~IsolatedImageDecoder() override;

    IsolatedImageDecoder(const IsolatedImageDecoder&) = delete;
    IsolatedImageDecoder& operator=(const IsolatedImageDecoder&) = delete;

    // Queues the bytes; decoded(key, ...) follows, never before this returns.
    void decode(const QString& key, const QByteArray& bytes);
    // Takes a decode that has not started yet out of the queue, with its bytes: nothing is
    // reported for it. False when it is under way (it is left to end) or not queued.
    bool cancel(const QString& key);

signals:
    // image is null unless outcome is Picture.
    void decoded(const QString& key, const QImage& image, IsolatedImageDecoder::Outcome outcome);

private:
    struct Job
    {
        QString key;
        QByteArray bytes;
    };
    // Why a child was stopped before it ended by itself.
    enum class Stop { None, Idle, Overall, WroteNoPicture };

    void startNext();
    bool start(const Job& job);
    void readPicture();
    void readComplaint();
    bool pictureComplete() const;
    void watchChild();
    bool takeInWaitingBytes();
    void stopChild(Stop reason);
    void onChildFinished(int exitCode, QProcess::ExitStatus status);
    void onChildError(QProcess::ProcessError error);
    Outcome outcomeOf(int exitCode, QProcess::ExitStatus status) const;
    // Logs why the decode failed, unless it failed as "no picture" alone.
    void logFailure(Outcome outcome) const;
    void relayComplaint() const;
    void logUnavailableOnce();
    // Ends the current decode: the child goes, decoded() reports it, the next starts.
    void finish(const QImage& image, Outcome outcome);
    void reportLater(const QString& key, Outcome outcome);
    int watchIntervalMs() const;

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
    // Watching the child: time is counted in looks at it, one for each interval of the watch,
    // so that a stretch in which this process was held counts as a single look.
    QTimer m_watch;
    int m_looks = 0;
    // Looks in a row at which no byte had moved since the look before.
    int m_idleLooks = 0;
    bool m_moved = false;
    bool m_unavailableLogged = false;
};
