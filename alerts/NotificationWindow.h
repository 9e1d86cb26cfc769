#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRasterWindow>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTextDocument>
#include <QTimer>

#include <chrono>

class QScreen;

// The on-screen popup of the reminders: a frameless, always-on-top window that takes no input
// and never takes the focus. It either plays a short tinted frame animation (the blink alert's
// eye) or shows a formatted message beside a picture (the break reminder).
//
// display() makes it appear 200 ms later at one of nine places of a screen (a 3x3 grid), for
// the given time; it fades out over the last fifth of that time and hides itself. On X11 it
// bypasses the window manager, so its place and stacking are exactly as asked. Without a
// compositor its transparent parts show opaque and it does not fade.
//
// GUI thread only.
class NotificationWindow : public QRasterWindow
{
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    static constexpr int kStartDelay = 200;   // ms from display() to the first visible frame
    static constexpr int kAnimationFps = 45;

    explicit NotificationWindow(bool alert);
    ~NotificationWindow() override;

    // Loads count frames from pathTemplate ("%1" = the frame number as four digits), tinted with
    // the blink alert colour. A frame that cannot be read stays as a null image and draws nothing.
    void loadAnimation(const QString& pathTemplate, int count);
    void unloadAnimation();
    // The message's HTML body, inserted unchanged: callers escape user texts.
    void setMessageText(const QString& html);
    // The SVG picture beside the message; the dark variant is kept for a dark theme.
    void setMessageImage(const QString& image, const QString& darkImage);
    // Lays the message out for scale on screen and returns its size.
    QSize prepareMessage(float scale, QScreen* screen);

    // Shows the window once: on screen number screen (the primary screen when there is no such
    // screen), at grid cell position (0 top left .. 8 bottom right), sized by scale, for
    // displaytime ms. A new call starts over.
    void display(int screen, int position, float scale, int displaytime);

    void handleTimer();
    void handleBlinkalertColorChanged();

    // The pure rules behind display() and the timer, on an available screen area whose edges are
    // inclusive (x1, y1, x2, y2 = left, top, right, bottom).

    // An animation window's size: a quarter of the area's height times scale, in the frame's
    // proportions.
    static QSize animationSize(float scale, const QRect& area, const QSize& frameSize);
    // The top left corner of a window of size at grid cell position; (0, 0) outside 0..8.
    static QPoint gridPosition(const QRect& area, const QSize& size, int position);
    // The frame to show at now for an animation that starts at start.
    static int frameIndexAt(TimePoint now, TimePoint start, int fps);
    // The message's font size in pixels for scale on a screen of size (an empty size: no screen):
    // proportional to the screen's diagonal, 12..100.
    static int messageFontPixels(float scale, const QSize& screenSize);
    // 1 until fadeStart, then falling linearly to 0 at end.
    static double opacityAt(TimePoint now, TimePoint fadeStart, TimePoint end);

    // Between display() and the end of the display time.
    bool isScheduled() const { return animationTimer.isActive(); }
    // The display time of the last display() call, in ms.
    int displayTime() const { return m_displayTime; }
    int frameCount() const { return int(animationFrames.size()); }
    QImage frame(int index) const { return animationFrames.value(index); }
    int currentFrameIndex() const { return frameIndex; }
    QString messageText() const { return m_messageText; }
    const QTextDocument& document() const { return messageDocument; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The first frame that could be read; null when none could.
    const QImage* firstReadableFrame() const;

    QTimer animationTimer;
    TimePoint endTime{};
    TimePoint fadeStart{};
    TimePoint startTime{};
    int startDelay = kStartDelay;
    int m_displayTime = 0;
    int frameIndex = 0;
    int animationFps = kAnimationFps;
    QList<QImage> animationFrames; // tinted, in file order
    QString animationPath;
    QString m_messageText;
    QString messageImage = QStringLiteral(":/assets/auge_offen_large.svg");
    QString darkMessageImage;
    QFont messageFont;
    QTextDocument messageDocument;
};
