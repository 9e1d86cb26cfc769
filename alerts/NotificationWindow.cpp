/*
 * Shows either a tinted frame animation or an HTML message in a frameless window that takes no
 * input and fades out. Content is set first; display() then computes size, place and times and
 * starts the timer, but does not show anything itself. The timer callback shows the window after
 * the start delay, advances the frame, lowers the opacity and finally hides it. Loaded frames take
 * precedence over a message, both in sizing and in painting.
 */
#include "alerts/NotificationWindow.h"

#include "app/Util.h"
#include "config/GlobalConfig.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QSurfaceFormat>
#include <QSvgRenderer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

const char* const kImageUrl = "mydata://image.png";

// An index outside the list falls back to the primary screen, which is null when there is no
// screen at all.
QScreen* chooseScreen(int screen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screen >= 0 && screen < screens.size() && screens.at(screen))
        return screens.at(screen);
    return QGuiApplication::primaryScreen();
}

} // namespace

NotificationWindow::NotificationWindow(bool alert)
{
    // Clicks pass through to whatever lies beneath, and showing the window does not take the
    // keyboard focus from the user's work.
    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint
        | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
    if (alert)
        flags |= Qt::NoDropShadowWindowHint;
    setFlags(flags);

    // An alpha channel is needed for the transparent parts of the frames to let the desktop
    // through.
    QSurfaceFormat surfaceFormat = format();
    surfaceFormat.setAlphaBufferSize(8);
    setFormat(surfaceFormat);

    messageFont = QGuiApplication::font();
    messageFont.setPointSizeF(messageFont.pointSizeF() * 2);
    resize(200, 80);

    connect(&animationTimer, &QTimer::timeout, this, &NotificationWindow::handleTimer);
    connect(GlobalConfig::instance(), &GlobalConfig::blinkalertColorChanged, this,
            &NotificationWindow::handleBlinkalertColorChanged);
}

NotificationWindow::~NotificationWindow()
{
    unloadAnimation();
}

void NotificationWindow::loadAnimation(const QString& pathTemplate, int count)
{
    unloadAnimation();
    const QColor tint = GlobalConfig::instance()->blinkalertColor();
    for (int i = 0; i < count; ++i) {
        // Numbers are padded to four digits from zero, so i = 3 fills the template with 0003.
        QImage frame(pathTemplate.arg(i, 4, 10, QLatin1Char('0')));
        Util::tintIcon(frame, tint);
        // Unreadable frames are kept as null images, so the others hold their place in the
        // sequence; painting skips them.
        animationFrames.append(frame);
    }
    frameIndex = 0;
    if (!animationFrames.isEmpty()) {
        // Sized by the first frame that could be read: an unreadable first frame has no size.
        if (const QImage* first = firstReadableFrame())
            resize(first->size());
        animationPath = pathTemplate;
    }
}

void NotificationWindow::unloadAnimation()
{
    animationFrames.clear();
    animationPath.clear();
}

void NotificationWindow::setMessageText(const QString& html)
{
    m_messageText = html;
}

void NotificationWindow::setMessageImage(const QString& image, const QString& darkImage)
{
    messageImage = image;
    darkMessageImage = darkImage;
}

void NotificationWindow::handleBlinkalertColorChanged()
{
    if (animationPath.isEmpty())
        return;
    // The copy is needed: loadAnimation() takes its path by reference and first clears
    // animationPath, which would empty its own argument.
    const QString path = animationPath;
    loadAnimation(path, frameCount());
}

const QImage* NotificationWindow::firstReadableFrame() const
{
    const auto found = std::find_if(animationFrames.cbegin(), animationFrames.cend(),
                                    [](const QImage& frame) { return !frame.isNull(); });
    return found == animationFrames.cend() ? nullptr : &*found;
}

// The height is a quarter of the area's times scale, and the width follows the frame's
// proportions. An area 1080 high with scale 1 and a 400x200 frame gives 540x270. The frame height
// must not be zero, which holds for a readable frame.
QSize NotificationWindow::animationSize(float scale, const QRect& area, const QSize& frameSize)
{
    const int h = int(scale * (float(area.height()) * 0.25f));
    const int w = int(float(h) * (float(frameSize.width()) / float(frameSize.height())));
    return QSize(w, h);
}

// Positions 0 to 8 run row by row from top left to bottom right, with the remainder by 3 as the
// column and the quotient as the row. So 7 is bottom centre.
QPoint NotificationWindow::gridPosition(const QRect& area, const QSize& size, int position)
{
    if (position < 0 || position > 8)
        return QPoint(0, 0);
    const int x1 = area.left();
    const int y1 = area.top();
    const int x2 = area.right();
    const int y2 = area.bottom();
    const int w = size.width();
    const int h = size.height();

    int x = x1;
    switch (position % 3) {
    case 1:
        x = x1 + area.width() / 2 - w / 2;
        break;
    case 2:
        // QRect's right() is left plus width minus 1, hence the + 1. In a 1920 wide area starting
        // at 0, a 540 wide window gets x = 1919 - 540 + 1 = 1380 and ends flush with the edge.
        x = x2 - w + 1;
        break;
    }
    int y = y1;
    switch (position / 3) {
    case 1:
        y = y1 + area.height() / 2 - h / 2;
        break;
    case 2:
        y = y2 - h + 1;
        break;
    }
    return QPoint(x, y);
}

// At 25 frames per second a frame lasts 40 ms, so 100 ms after the start gives index 2. The index
// keeps growing past the last frame; paintEvent() wraps it around.
int NotificationWindow::frameIndexAt(TimePoint now, TimePoint start, int fps)
{
    const auto elapsed = duration_cast<milliseconds>(now - start).count();
    return int(float(elapsed) / (1000.0f / float(fps)));
}

// Falls linearly from 1 to 0 between fadeStart and end. With a fade from 800 to 1000 ms, the
// opacity at 900 ms is 0.5.
double NotificationWindow::opacityAt(TimePoint now, TimePoint fadeStart, TimePoint end)
{
    if (now < fadeStart)
        return 1.0;
    const auto remaining = duration_cast<milliseconds>(end - now).count();
    const auto fadeLength = duration_cast<milliseconds>(end - fadeStart).count();
    // Also guards the division below when the fade is shorter than a millisecond.
    if (fadeLength <= 0 || remaining <= 0)
        return 0.0;
    return double(remaining) / double(fadeLength);
}

void NotificationWindow::display(int screen, int position, float scale, int displaytime)
{
    // A call during a running display starts over: the old timer and picture go before the new
    // times are set.
    animationTimer.stop();
    hide();

    // These corners make a rectangle of zero width and height, used when there is no screen.
    QRect area(QPoint(0, 0), QPoint(-1, -1));
    QScreen* target = chooseScreen(screen);
    if (target)
        area = target->availableGeometry();
    else
        position = 0;

    if (!animationFrames.isEmpty()) {
        if (const QImage* first = firstReadableFrame())
            resize(animationSize(scale, area, first->size()));
    } else if (!m_messageText.isEmpty()) {
        resize(prepareMessage(scale, target));
    }

    frameIndex = 0;
    // Needs the final size, so it comes after the resizing above.
    setPosition(gridPosition(area, size(), position));
    setFlags(flags() | Qt::WindowStaysOnTopHint);

    m_displayTime = displaytime;
    const TimePoint now = Clock::now();
    startTime = now + milliseconds(startDelay);
    endTime = startTime + milliseconds(displaytime);
    // Full opacity for the first 80 percent of the time, fading over the rest: 1000 ms gives 800
    // ms solid and 200 ms of fade.
    fadeStart = startTime + milliseconds(int(float(displaytime) * 0.8f));

    // Ticks slightly faster than the frame rate, at 24 frames per second every 40 ms against
    // nearly 42 ms per frame, and at least every 100 ms.
    animationTimer.setInterval(std::min(1000 / (animationFps + 1), 100));
    animationTimer.start();
}

void NotificationWindow::handleTimer()
{
    const TimePoint now = Clock::now();
    if (now >= endTime) {
        animationTimer.stop();
        hide();
        return;
    }
    if (now < startTime)
        return;

    const int index = frameIndexAt(now, startTime, animationFps);
    // Repaints only when the frame has changed, since the timer runs more often than that.
    if (index != frameIndex) {
        frameIndex = index;
        update();
    }
    // Set before the window appears; the last fade left it nearly transparent.
    setOpacity(opacityAt(now, fadeStart, endTime));
    showNormal();
}

// The size grows with the screen diagonal and scale. For 1920x1080 the diagonal is about 2203, so
// scale 1 gives 2 * 2203 / 255, or 17 pixels.
int NotificationWindow::messageFontPixels(float scale, const QSize& screenSize)
{
    float diag = 0;
    if (!screenSize.isEmpty())
        diag = std::sqrt(float(screenSize.width() * screenSize.width() + screenSize.height() * screenSize.height()));
    // A screen too small to say anything (or none) counts as a usual one.
    if (diag < 100)
        diag = 1300;

    const float px = std::clamp((scale + 1.0f) * diag / 255.0f, 12.0f, 100.0f);
    qDebug() << "brWnd fpx = " << px;
    return int(px);
}

// Builds the document afresh for each display, so the current system font, palette and screen size
// take effect. Margins, picture and text width are all multiples of the font size d.
QSize NotificationWindow::prepareMessage(float scale, QScreen* screen)
{
    const int d = messageFontPixels(scale, screen ? screen->size() : QSize());
    messageFont = QGuiApplication::font();
    messageFont.setPixelSize(d);
    messageDocument.clear();
    messageDocument.setDefaultFont(messageFont);

    const int m = int(float(d) * 1.8f);
    const QString textColor = QGuiApplication::palette().color(QPalette::Text).name();
    const QString styleSheet = QStringLiteral("body{ color: '%1'; } table{ margin: %2px %3px; border:none;  }")
                                   .arg(textColor)
                                   .arg(m)
                                   .arg(2 * m);

    QString pictureCell = QStringLiteral("<td></td>");
    QSvgRenderer renderer(messageImage);
    const QSize svgSize = renderer.defaultSize();
    // If the SVG cannot be loaded there is no positive height, and the empty cell keeps the
    // table's layout without a picture.
    if (svgSize.height() > 0) {
        const int height = 8 * d;
        const int width = int(float(height) * (float(svgSize.width()) / float(svgSize.height())));
        QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so it must be cleared before drawing.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        renderer.render(&painter);
        painter.end();
        // Registered under the same URL as in the img tag, and before setHtml(), so the layout
        // finds it.
        messageDocument.addResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(kImageUrl)), picture);
        pictureCell = QStringLiteral("<td><img src=\"%1\" height=\"%2\"></td>").arg(QString::fromLatin1(kImageUrl)).arg(height);
    }

    // The last cell fills both placeholders in one arg() call, so a "%1" in the message text stays
    // as it is.
    const QString html = QStringLiteral("<html><body><table><tr>") + pictureCell
        + QStringLiteral("<td width=\"%1\"></td>").arg(m)
        + QStringLiteral("<td width=\"%1\" valign=\"middle\">%2</td>").arg(QString::number(24 * d), m_messageText)
        + QStringLiteral("</tr></table></body></html>");

    // Qt applies the default style sheet only to HTML set afterwards, so this must come before
    // setHtml().
    messageDocument.setDefaultStyleSheet(styleSheet);
    messageDocument.setHtml(html);
    messageDocument.adjustSize();
    const QSizeF laidOut = messageDocument.size();
    return QSize(qRound(laidOut.width()), qRound(laidOut.height()));
}

void NotificationWindow::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect all(0, 0, width(), height());
    // Source mode overwrites the old pixels with transparency; blending a transparent colour over
    // them would leave the previous frame visible.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(all, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    if (!animationFrames.isEmpty()) {
        const QImage& frame = animationFrames.at(frameIndex % animationFrames.size());
        if (!frame.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(all, frame);
        }
    } else if (!m_messageText.isEmpty()) {
        const QPalette palette = QGuiApplication::palette();
        painter.fillRect(all, palette.color(QPalette::Window));
        painter.setPen(QPen(palette.color(QPalette::WindowText), 1));
        painter.setFont(messageFont);
        messageDocument.drawContents(&painter, QRectF());
    }
}
