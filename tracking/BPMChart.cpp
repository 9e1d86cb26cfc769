/*
 * Samples one tracker value per timer tick into a history and paints the newest part of it as
 * one-pixel bars. setDisplayMode() prepares fonts, pens and the sampling rate and starts the
 * timer; each tick in handleTimeout() reads the tracker source, appends to m_samples and may
 * request a repaint. paint() picks the visible range, then draws bars, the annotations of the
 * current mode and the tooltip on top, in that order. Two flags shared by the tick and paint()
 * tell the chart's own repaints from those others caused. The hover handlers map a pixel back to a
 * sample with the same arithmetic that places the bars.
 */
#include "tracking/BPMChart.h"

#include "app/App.h"
#include "app/Util.h"
#include "config/GlobalConfig.h"
#include "tracking/EyeTracker.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QPainter>
#include <QPalette>
#include <QPolygonF>
#include <QQuickWindow>
#include <QRect>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// The eye aspect ratio at the full height of the eye-openness scale.
constexpr float kFullScaleEyeRatio = 0.35f;
// The history is cut back to twice the width once it exceeds that by this many samples, so the
// cut happens every few dozen ticks rather than on every one.
constexpr std::int64_t kHistorySlack = 64;
// Lower bound for the history width, so a chart that is narrow or has no width yet still holds at
// least 1600 samples once filled, and has something to show when it is widened.
constexpr int kMinimumHistoryWidth = 800;
// The low-frame-rate warning waits this long after a camera start (the rate meter fills up).
constexpr std::chrono::nanoseconds kFrameRateSettleTime { 4'999'999'999 };
constexpr double kLowFrameRate = 15.0;
constexpr std::int64_t kHoverHintMicros = 3'500'000;

const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kNoValueGrey(25, 25, 25);
const QColor kYellow(255, 255, 0);
const QColor kOrange(255, 160, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);
const QColor kIconTint(255, 255, 50);

// Without an App the defaults are returned: eye openness 0 and blink rate -1, which both end up as
// grey "no value" columns. With an App, its eye tracker must exist, as it is used without a test.
BPMChart::TrackerReadout readApplicationTracker()
{
    BPMChart::TrackerReadout readout;
    App* app = App::instance();
    if (!app)
        return readout;
    EyeTracker* tracker = app->eyeTracker();
    readout.eyeOpenness = tracker->eyeOpenness();
    readout.blinkrate = tracker->currentBlinkrate();
    readout.blinkCount = tracker->blinkCount();
    readout.sessionDuration = tracker->sessionDuration();
    readout.detectionConfidence = tracker->detectionConfidence();
    readout.cameraRunning = tracker->isRunning();
    readout.sinceCameraStart = EyeTracker::Clock::now() - tracker->cameraStartTime();
    readout.cameraFrameRate = tracker->cameraFrameRate();
    return readout;
}

QPixmap tintedIcon(const QString& path)
{
    QPixmap icon(path);
    Util::tintIcon(icon, kIconTint);
    return icon;
}

// QString::number() ignores the locale, so the decimal separator is a point everywhere.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

BPMChart::BPMChart(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , config(GlobalConfig::instance())
    , trackerSource(&readApplicationTracker)
{
    // Without this Qt Quick delivers no hover events, and neither the tooltip nor the hint on
    // entering would appear.
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    // Every pixel is painted (black background, then the bars), so nothing behind needs blending.
    setOpaquePainting(true);
    connect(&timer, &QTimer::timeout, this, &BPMChart::handleTimeout);
    // Also loads fonts, pens and icons and starts the timer, so sampling begins with construction.
    // Fonts and pixmaps need an existing QGuiApplication.
    setDisplayMode(EyeOpenness);
}

BPMChart::~BPMChart()
{
    timer.stop();
}

QFont BPMChart::chartFont(int pointSize)
{
    QFont font;
    // Arial where it exists; elsewhere its metric twin, asked for by name, because what a
    // font configuration substitutes for Arial differs between systems.
    font.setFamilies({ QStringLiteral("Arial"), QStringLiteral("Liberation Sans") });
    font.setPointSize(pointSize);
    return font;
}

// An empty function selects the application's tracker, so trackerSource can be called without a
// test on each tick and while painting.
void BPMChart::setTrackerSource(TrackerSource source)
{
    trackerSource = source ? std::move(source) : TrackerSource(&readApplicationTracker);
}

void BPMChart::initDrawingAssets()
{
    // Qt Quick fills the item with this colour before calling paint(). drawBars() leaves columns
    // without a bar untouched, so this is the background that opaque painting depends on.
    setFillColor(Qt::black);
    cursorSize = QSize(32, 32);
    labelFont = chartFont(10);
    labelMetrics = QFontMetrics(labelFont);
    // Laid out in the font just set, from the next paint on.
    wrappedStatus = {};
    smallFont = chartFont(8);
    eyeOpenIcon = tintedIcon(QStringLiteral(":/assets/icons/icon_eyeopen.png"));
    eyeClosedIcon = tintedIcon(QStringLiteral(":/assets/icons/icon_eyeclosed.png"));

    thresholdPen = QPen(kYellow, 1, Qt::SolidLine);
    hintBrush = QBrush(kYellow);
    gridPen = QPen(QBrush(kOrange), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    targetPen = QPen(kBlue, 1, Qt::SolidLine);
    timeMarkPen = QPen(kWhite, 1, Qt::SolidLine);
    warningPen = QPen(kRed, 1, Qt::SolidLine);

    // The palette is read only here, so changed system colours reach the tooltip with the next
    // setDisplayMode() call.
    const QPalette palette = QGuiApplication::palette();
    tooltipPen = QPen(palette.color(QPalette::ToolTipText));
    tooltipBrush = palette.brush(QPalette::ToolTipBase);
}

// The timer is stopped while mode, assets and rate change and restarted with the new interval.
// initDrawingAssets() has to run before the margin is measured, because it sets smallFont. Setting
// the current mode again repeats all of this and emits the signal too.
void BPMChart::setDisplayMode(int mode)
{
    timer.stop();
    m_displayMode = mode;
    initDrawingAssets();
    if (mode == BlinkRate) {
        // The label says what the chart shows from the start, not only from the first sample.
        if (m_blinkrate.isEmpty()) {
            m_blinkrate = tr("Blinks Per Minute (BPM)");
            emit blinkrateChanged();
        }
        sampleRate = 1.3f;
        // Room for a value of six characters at each side; the bars stay between the two margins.
        labelMargin = QFontMetrics(smallFont).boundingRect(QRect(0, 0, 200, 100), 0, QStringLiteral("100.00")).width();
    } else if (mode == EyeOpenness) {
        sampleRate = 25.0f;
        labelMargin = 0;
    }
    // Whole milliseconds: 25 samples a second give 40 ms, 1.3 give 769 ms.
    timer.setInterval(int(1000.0f / sampleRate));
    timer.start();
    emit displayModeChanged();
}

void BPMChart::showThresholdLabel(float secords)
{
    // The time is cut to whole milliseconds and replaces a deadline still running, even a later
    // one. No repaint is requested here; the hint appears with the next paint.
    hintDeadline = wallClockMicros() + std::int64_t(secords * 1000) * 1000;
}

std::int64_t BPMChart::wallClockMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// window() is null while the item belongs to no scene, hence the test before the window is asked
// anything.
bool BPMChart::isOnScreen() const
{
    const QQuickWindow* win = window();
    return isVisible() && win && win->isVisible() && win->visibility() != QWindow::Minimized && win->isExposed();
}

void BPMChart::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    // What was sampled while the chart could not be seen shows at once, not at the next tick.
    if (change == ItemVisibleHasChanged && value.boolValue)
        update();
}

void BPMChart::handleTimeout()
{
    // At most 2W + 64 samples: a full history is cut back to the newest 2W before appending.
    const std::int64_t w = std::max<std::int64_t>(std::int64_t(width()), kMinimumHistoryWidth);
    // With w = 800 the cut comes at 1664 samples and leaves 1600, so it happens once in 64 ticks.
    // Erasing at the front moves the whole rest, which is why it is not done on each tick.
    if (std::int64_t(m_samples.size()) >= 2 * w + kHistorySlack)
        m_samples.erase(m_samples.begin(), m_samples.end() - 2 * w);

    const TrackerReadout readout = trackerSource();
    const double v = m_displayMode == BlinkRate ? readout.blinkrate : readout.eyeOpenness;
    // Values of 0 or below are stored too: they keep one sample per tick, so that a pixel stands
    // for a fixed time, and are drawn grey.
    m_samples.push_back(float(v));

    if (m_displayMode == BlinkRate) {
        m_blinkrate = v > 0 ? tr("Blinks per Minute: %1").arg(fixed(v, 2)) : tr("Blinks Per Minute (BPM)");
        emit blinkrateChanged();
    }
    // A chart that cannot be seen keeps its history current but costs no painting; one that
    // others repaint since the last tick shows the new sample with their next repaint.
    if (isOnScreen() && !repaintedByOthersSinceTick) {
        ownRepaintRequested = true;
        update();
    }
    // Cleared on each tick, so once the other repaints stop, the chart skips at most one tick
    // before it requests its own again.
    repaintedByOthersSinceTick = false;
}

// Samples of 10 and 20 give a scale of 9 to 20.4, which keeps the lowest bar off the bottom and
// the highest off the top. The minimum starts at 50, so it never exceeds 45 even if all rates are
// higher. Without a usable sample the result is 45 to 0, an inverted range that drawPartitions()
// replaces.
BPMChart::Scale BPMChart::scaleOf(std::int64_t first) const
{
    Scale scale;
    float maximum = 0.0f;
    float minimum = 50.0f;
    const std::int64_t n = std::int64_t(m_samples.size());
    // Ten samples more than are drawn, so the scale does not jump as a peak scrolls out.
    for (std::int64_t i = std::max<std::int64_t>(0, first - 10); i < n; ++i) {
        const float v = m_samples[std::size_t(i)];
        // Written as a negated comparison so that NaN is skipped along with negative values.
        if (!(v >= 0.0f))
            continue;
        maximum = std::max(maximum, v);
        minimum = std::min(minimum, v);
    }
    scale.maximum = maximum * 1.02f;
    scale.minimum = minimum * 0.9f;
    return scale;
}

void BPMChart::paint(QPainter* painter)
{
    // Runs while the GUI thread waits, so the flags are not touched at the same time.
    if (!ownRepaintRequested)
        repaintedByOthersSinceTick = true;
    // A paint that serves both the chart's own request and someone else's counts as the chart's
    // own.
    ownRepaintRequested = false;

    // Signed throughout: the width may be smaller than the margins or the history.
    const std::int64_t w = std::int64_t(width());
    const std::int64_t h = std::int64_t(height());
    const std::int64_t m = labelMargin;
    const std::int64_t n = std::int64_t(m_samples.size());
    const std::int64_t visible = w - 2 * m;
    // With w = 400, m = 40 and 1000 samples, 320 are visible and the first is 680. If the margins
    // take more than the width, visible is negative, first lies beyond n and no bar is drawn.
    const std::int64_t first = n > visible ? n - visible : 0;

    const Scale scale = scaleOf(first);
    drawBars(painter, first, w, h, scale);

    if (m_displayMode == BlinkRate)
        drawPartitions(painter, scale.minimum, scale.maximum);
    else
        drawEOSAnnotations(painter, 0.0f, kFullScaleEyeRatio);
    drawTooltip(painter);
}

void BPMChart::drawBars(QPainter* painter, std::int64_t first, std::int64_t w, std::int64_t h, const Scale& scale)
{
    // One batch per colour: a repaint 25 times a second must not cost a call per bar.
    QList<QRect> green;
    QList<QRect> red;
    QList<QRect> grey;
    const std::int64_t n = std::int64_t(m_samples.size());
    const std::int64_t count = n - first;
    green.reserve(count);
    if (m_displayMode == BlinkRate)
        red.reserve(count);

    const std::int64_t shift = m_displayMode == BlinkRate ? labelMargin : 0;
    const float target = config->targetBPM();
    const float span = scale.maximum - scale.minimum;
    for (std::int64_t i = first; i < n; ++i) {
        // The newest sample lands just left of the right margin. With w = 400, n = 1000 and a
        // shift of 40, sample 680 is at x = 40 and sample 999 at x = 359. hoverMoveEvent() inverts
        // this formula, so both must change together.
        const std::int64_t x = w - n + i - shift;
        if (x < 0)
            continue;
        const float v = m_samples[std::size_t(i)];
        // No value (also NaN) gives a grey column of full height, so a gap in the data cannot be
        // mistaken for a low bar.
        if (!(v > 0.0f)) {
            grey.append(QRect(int(x), 0, 1, int(h)));
            continue;
        }
        std::int64_t top;
        if (m_displayMode == BlinkRate) {
            const float ratio = span > 0.0f ? (v - scale.minimum) / span : 1.0f;
            // At least one pixel, so a tiny positive rate stays visible. The upper bound is kept
            // at 1 or more because std::clamp needs its bounds in order, even at height 0.
            top = h - std::clamp<std::int64_t>(std::int64_t(ratio * float(h)), 1, std::max<std::int64_t>(h, 1));
        } else {
            // Tall when the eye is nearly closed; an open eye (0.35 or more) draws nothing.
            const float rest = float(h) - v / kFullScaleEyeRatio * float(h);
            // With h = 200, a ratio of 0.07 gives rest 160 and top 40, a bar over four fifths of
            // the height.
            top = h - std::int64_t(rest);
        }
        if (top >= h)
            continue;
        top = std::max<std::int64_t>(top, 0);
        const QRect bar(int(x), int(top), 1, int(h - top));
        if (m_displayMode == BlinkRate && v < target)
            red.append(bar);
        else
            green.append(bar);
    }

    // A pen would outline each rectangle and make a one-pixel bar cover its neighbour's column.
    painter->setPen(Qt::NoPen);
    const auto drawBatch = [painter](const QList<QRect>& bars, const QColor& colour) {
        if (bars.isEmpty())
            return;
        painter->setBrush(colour);
        painter->drawRects(bars.constData(), int(bars.size()));
    };
    drawBatch(grey, kNoValueGrey);
    drawBatch(green, kGreen);
    drawBatch(red, kRed);
    painter->setBrush(Qt::NoBrush);
}

// The first value parameter is unused; scale is the eye aspect ratio that corresponds to the full
// height.
void BPMChart::drawEOSAnnotations(QPainter* painter, float, float scale)
{
    const int w = int(width());
    const int h = int(height());
    const double sensitivity = config->blinkdetectionSensitivity();

    const double threshold = EyeTracker::blinkThreshold(sensitivity);
    // Same mapping as the bars: a threshold of 0.21 at h = 200 gives y = 120, just where a bar of
    // 0.21 ends. A bar therefore rises above the line when the ratio falls below the threshold.
    const int y = int(threshold / scale * h);
    painter->setPen(thresholdPen);
    painter->drawLine(0, y, w, y);

    const std::int64_t now = wallClockMicros();
    // Shown in every second half-second of the wall clock until the deadline. The blinking relies
    // on regular repaints, since nothing here requests one.
    if (now < hintDeadline && (now / 500'000) % 2 == 1)
        drawSliderHint(painter, float(y));

    const QString label = sensitivityLabel(sensitivity);
    painter->setFont(labelFont);
    const int fontHeight = labelMetrics.height();
    int baseline = y - 4;
    // The label goes above the line only if it stays clear of the top 40 percent. With h = 200 and
    // a font height of 16, y = 120 keeps it at 116, while y = 90 moves it below the line to 108.
    if (0.4 * height() > baseline - fontHeight)
        baseline = y + fontHeight + 2;
    painter->drawText(4, baseline, label);

    // Closed eye at the top, open eye at the bottom, because bars grow upwards as the eye closes.
    painter->drawPixmap(2, 2, eyeClosedIcon);
    painter->drawPixmap(2, int(height() - eyeOpenIcon.height() - 2), eyeOpenIcon);

    const TrackerReadout readout = trackerSource();
    const int textX = eyeOpenIcon.width() + 14;
    const QStringList& lines = wrappedStatusLine(statusLine(readout, config->isSilentMode()), w - textX);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter->drawText(textX, int(i + 1) * fontHeight, lines[i]);

    // More than 4,999,999,999 ns means five full seconds. A rate of exactly 15 still warns.
    if (readout.cameraRunning && readout.sinceCameraStart > kFrameRateSettleTime
        && readout.cameraFrameRate <= kLowFrameRate) {
        painter->setPen(warningPen);
        // One row below the last status line, however many rows the wrapping produced.
        painter->drawText(textX, int(lines.size() + 1) * fontHeight,
                          tr("LOW FRAME RATE - increase lighting, check camera"));
    }
}

// The returned reference points into wrappedStatus and holds until the next call lays out another
// text or initDrawingAssets() resets it.
const QStringList& BPMChart::wrappedStatusLine(const QString& line, int width)
{
    // No lines: nothing laid out yet in this font.
    if (wrappedStatus.lines.isEmpty() || line != wrappedStatus.text || width != wrappedStatus.width)
        wrappedStatus = { line, width, fitToWidth(line, labelMetrics, width) };
    return wrappedStatus.lines;
}

QStringList BPMChart::fitToWidth(const QString& line, const QFontMetrics& metrics, int width)
{
    // The fields of the status line are set apart by four blanks.
    const QString separator(4, QLatin1Char(' '));
    // Measured without outer blanks: the status line ends in four blanks while alerts are on, and
    // these alone must not cause a wrap.
    if (metrics.horizontalAdvance(line.trimmed()) <= width)
        return { line };
    QStringList lines;
    QString current;
    for (const QString& field : line.split(separator, Qt::SkipEmptyParts)) {
        if (field.trimmed().isEmpty())
            continue;
        const QString joined = current.isEmpty() ? field : current + separator + field;
        // Fields are packed greedily. With widths 60, 80 and 70, a separator of 12 and 160
        // available, the first two share a line (152) and the third gets its own. A field too wide
        // by itself is still placed, alone on its line.
        if (current.isEmpty() || metrics.horizontalAdvance(joined) <= width) {
            current = joined;
        } else {
            lines.append(current);
            current = field;
        }
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

// The sign is put in as text with a blank after it, so the number is formatted from the magnitude:
// 0.25 gives "+ 25.0%", -0.1 gives "- 10.0%".
QString BPMChart::sensitivityLabel(double sensitivity)
{
    const double percent = 100.0 * sensitivity;
    return tr("Blink detection sensitivity %1%2%")
        .arg(percent >= 0 ? QStringLiteral("+ ") : QStringLiteral("- "), fixed(std::abs(percent), 1));
}

QString BPMChart::statusLine(const TrackerReadout& readout, bool silentMode)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(readout.sessionDuration).count();
    // Translations must keep the four blanks between fields, as fitToWidth() splits there. Minutes
    // run on past 59: 65 s reads " 1:05" and 3725 s reads "62:05". The confidence is cut, not
    // rounded: 0.876 shows 87.
    return tr("Blinks: %1    Time on screen: %2:%3    fps:%4    Detection Confidence: %5%    %6")
        .arg(QString::number(readout.blinkCount))
        .arg(seconds / 60, 2, 10, QLatin1Char(' '))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(fixed(readout.cameraFrameRate, 1))
        .arg(int(100.0 * readout.detectionConfidence))
        .arg(silentMode ? tr("ALERTS OFF") : QString());
}

void BPMChart::drawSliderHint(QPainter* painter, float y)
{
    const qreal w = width();
    painter->setPen(Qt::NoPen);
    painter->setBrush(hintBrush);
    // Two triangles pointing right along the threshold line, the outer one touching the right
    // edge.
    const QPointF first[3] = { { w - 12, y - 6.0 }, { w, y }, { w - 12, y + 6.0 } };
    const QPointF second[3] = { { w - 24, y - 6.0 }, { w - 12, y }, { w - 24, y + 6.0 } };
    painter->drawPolygon(first, 3);
    painter->drawPolygon(second, 3);
    painter->setBrush(Qt::NoBrush);
    // The caller draws the sensitivity label and status line next without choosing a pen, so their
    // colour depends on this being restored.
    painter->setPen(thresholdPen);
}

void BPMChart::drawPartitions(QPainter* painter, float minimum, float maximum)
{
    const int h = int(height());
    const int w = int(width());
    const int m = labelMargin;
    const int fh = QFontMetrics(smallFont).height();

    painter->setPen(gridPen);
    painter->setFont(smallFont);

    // Rows are at least 30 pixels and 3.5 text heights apart, but there are never fewer than four.
    // With h = 400 and fh = 12 that is 9 rows of 44 pixels; with h = 100 it is 4 rows of 25.
    const int rows = int(std::max(h / std::max(30.0, 3.5 * fh), 4.0));
    const int step = h / rows;

    float span = maximum - minimum;
    // Without a usable range the grid shows 0 to 30, which also keeps span from being zero in the
    // divisions below.
    if (minimum < 0 || maximum <= 0 || minimum > maximum || span <= 0) {
        minimum = 0;
        maximum = 30;
        span = 30;
    }
    const float unit = span / float(rows);

    const auto textWidth = [painter](const QString& text) {
        return painter->boundingRect(QRect(0, 0, 200, 50), 0, text).width();
    };
    const QString top = QString::asprintf("%.2f", double(maximum));
    painter->drawText(w - textWidth(top), fh, top);
    for (int i = 1; i < rows; ++i) {
        const int y = i * step;
        painter->drawLine(0, y, w, y);
        const QString value = QString::asprintf("%.2f", double(maximum - float(i) * unit));
        painter->drawText(0, y + fh, value);
        painter->drawText(w - textWidth(value), y + fh, value);
    }

    painter->setPen(targetPen);
    // On a scale of 9 to 20.4 and a height of 400, a target of 12 lies at y = 294. A target
    // outside the scale falls outside the item and does not show.
    const int ty = int(height() - height() * (config->targetBPM() - minimum) / span);
    painter->drawLine(0, ty, w, ty);

    painter->setPen(timeMarkPen);
    // Pixels per 30 seconds, one per sample: 39 at 1.3 samples a second. With w = 400 and m = 40
    // the first mark is at x = 321, then 282 and so on to the left.
    const int p = int(sampleRate * 30);
    // A step of 0 would keep the loop from ending.
    const int dx = std::max(p, 1);
    int seconds = 30;
    for (int x = w - (m + p); x > m / 5; x -= dx, seconds += 30)
        painter->drawText(x, h, QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60));
    // Marks the present, at the right end of the bars.
    painter->drawLine(w - m, h, w - m, h - fh);
}

void BPMChart::drawTooltip(QPainter* painter)
{
    if (tooltipText.isEmpty())
        return;
    painter->setPen(tooltipPen);
    painter->setBrush(tooltipBrush);
    painter->setFont(smallFont);

    // The box starts below the cursor image and is only a limit for the layout; boundingRect()
    // returns the space the text really takes.
    const QRectF layout(int(hoverPosition.x()), int(hoverPosition.y() + cursorSize.height() + 4), 150, 60);
    QRectF b = painter->boundingRect(layout, tooltipText, QTextOption());
    if (b.x() + b.width() > 0.9 * width())
        b.moveLeft(hoverPosition.x() - b.width());
    // Near the bottom the text flips above the cursor, and in both cases it is raised by its own
    // height. With height 200, pointer at 170 and text 12 high, the box would end at 218, beyond
    // 180, so y becomes 146.
    const qreal y = (b.y() + b.height() > 0.9 * height() ? hoverPosition.y() - b.height() : b.y()) - b.height();

    painter->drawRect(QRectF(b.x() - 6, y - 4, b.width() + 12, b.height() + 8));
    painter->drawText(QRectF(b.x(), y, b.width(), b.height()), tooltipText, QTextOption());
    painter->setBrush(Qt::NoBrush);
}

void BPMChart::hoverEnterEvent(QHoverEvent* event)
{
    // The hint blinks for 3.5 seconds on entering; only the eye-openness painting looks at this
    // deadline.
    hintDeadline = wallClockMicros() + kHoverHintMicros;
    update();
    QQuickPaintedItem::hoverEnterEvent(event);
}

void BPMChart::hoverMoveEvent(QHoverEvent* event)
{
    const QPointF pos = event->position();
    hoverPosition = pos;
    const double m = labelMargin;
    if (pos.x() < m || pos.x() > width() - m || childAt(pos.x(), pos.y())) {
        // Over the margins or over the controls placed on the chart: no tooltip.
        tooltipText.clear();
        return;
    }
    const std::int64_t n = std::int64_t(m_samples.size());
    // The inverse of the bar position in drawBars(): with width 400, margin 40 and 1000 samples, x
    // = 40 gives 680 and x = 359.5 gives 999. Left of the oldest bar the index is negative and the
    // tooltip is cleared.
    const auto i = std::int64_t(std::trunc(pos.x() - (width() - m) + double(n)));
    if (i >= 0 && i < n) {
        const float v = m_samples[std::size_t(i)];
        // A blink rate of 0 is a valid value and shows as "0.00"; only negative rates are
        // undetermined. For eye openness 0 already means that there is no face.
        if (m_displayMode == BlinkRate)
            tooltipText = v < 0 ? tr("BPM to be determined.") : QString::asprintf("%.2f", double(v));
        else
            tooltipText = v <= 0 ? tr("No face detected.") : QString::asprintf("%.3f", double(v));
    } else {
        tooltipText.clear();
    }
    update();
}

void BPMChart::hoverLeaveEvent(QHoverEvent* event)
{
    // The text disappears from the chart with the next repaint, as none is requested here.
    tooltipText.clear();
    QQuickPaintedItem::hoverLeaveEvent(event);
}
