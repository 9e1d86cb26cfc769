#pragma once

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

class GlobalConfig;

// A live signal of the tracker as a scrolling bar chart, one pixel per sample, newest at the
// right.
//
// Mode 0 (eye openness): the mean eye aspect ratio, sampled 25 times a second, on a fixed scale
// whose full height is the ratio 0.35 (the bar grows as the eye closes), with the eye-closed
// threshold line, the detection-sensitivity label, two eye icons, a status line and a
// low-frame-rate warning.
// Mode 1 (blink rate): the blink rate in blinks per minute, sampled 1.3 times a second, on an
// automatic scale with a value grid, the target line and time marks every 30 seconds; the rate
// is also published as the text property `blinkrate`.
//
// The sampling timer runs for the item's whole life, also while the chart is not shown (the
// history stays current); painting is only requested while the chart can be seen, and not at all
// while something else has the chart repainted often enough (update() called with each camera
// picture, so that picture and chart share the window's frames).
//
// Threads: the timer, the hover handlers and the properties run on the GUI thread; paint() runs
// where Qt Quick paints items (the render thread, while the GUI thread waits). The two never run
// at the same time. The tracker and the settings are read through their thread-safe accessors.
class BPMChart : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int displayMode READ displayMode WRITE setDisplayMode NOTIFY displayModeChanged)
    Q_PROPERTY(QString blinkrate READ blinkrate NOTIFY blinkrateChanged)

public:
    enum DisplayMode : int { EyeOpenness = 0, BlinkRate = 1 };

    // What the chart reads of the tracker at one moment.
    struct TrackerReadout
    {
        double eyeOpenness = 0.0;   // mean eye aspect ratio of the last frame; 0 without a face
        double blinkrate = -1.0;    // blinks per minute; below 0 while undetermined
        int blinkCount = 0;
        std::chrono::nanoseconds sessionDuration{0}; // 0 without an open session
        double detectionConfidence = 0.0;            // 0..1
        bool cameraRunning = false;
        std::chrono::nanoseconds sinceCameraStart{0};
        double cameraFrameRate = 0.0;
    };
    using TrackerSource = std::function<TrackerReadout()>;

    explicit BPMChart(QQuickItem* parent = nullptr);
    ~BPMChart() override;

    int displayMode() const { return m_displayMode; }
    void setDisplayMode(int mode);
    QString blinkrate() const { return m_blinkrate; }

    Q_INVOKABLE void paint(QPainter* painter) override;
    // Lets the threshold hint blink for the given time (eye-openness mode only).
    Q_INVOKABLE void showThresholdLabel(float secords = 5.0f);

    // Where the chart reads the tracker; by default the running application's tracker. Must be
    // set before the chart is shown (it is read while painting).
    void setTrackerSource(TrackerSource source);

    // The chart's text font: Arial, or its metric twin Liberation Sans where there is no Arial.
    static QFont chartFont(int pointSize);

    // The sample history, oldest first.
    const std::vector<float>& samples() const { return m_samples; }
    // The hover tooltip's text; empty while none shows.
    QString toolTipText() const { return tooltipText; }

    // The texts of the eye-openness chart: the sensitivity label for a setting of -1..1, and the
    // status line.
    static QString sensitivityLabel(double sensitivity);
    static QString statusLine(const TrackerReadout& readout, bool silentMode);
    // The status line as drawn in the given width: whole when it fits, else its fields on as
    // few lines as fit, so a chart of a small window still shows all of them.
    static QStringList fitToWidth(const QString& line, const QFontMetrics& metrics, int width);

signals:
    void blinkrateChanged();
    void displayModeChanged();

protected:
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private slots:
    void handleTimeout();

private:
    // The value range of the blink-rate scale over the drawn samples.
    struct Scale
    {
        float minimum = 45.0f;
        float maximum = 0.0f;
    };

    void initDrawingAssets();
    void drawBars(QPainter* painter, std::int64_t first, std::int64_t width, std::int64_t height, const Scale& scale);
    void drawEOSAnnotations(QPainter* painter, float, float scale);
    void drawPartitions(QPainter* painter, float minimum, float maximum);
    void drawTooltip(QPainter* painter);
    void drawSliderHint(QPainter* painter, float y);
    Scale scaleOf(std::int64_t first) const;
    // The status line as fitToWidth() lays it out in the label font, laid out again only when
    // the text or the width changed (the eye chart repaints with every camera picture).
    const QStringList& wrappedStatusLine(const QString& line, int width);
    // Whether a repaint can be seen: the item and its window are shown and not minimised.
    bool isOnScreen() const;
    static std::int64_t wallClockMicros();

    QTimer timer;
    std::vector<float> m_samples;
    int m_displayMode = EyeOpenness;
    float sampleRate = 25.0f;
    int labelMargin = 0;
    QString tooltipText;
    QPointF hoverPosition;
    QFont labelFont;
    QFontMetrics labelMetrics { labelFont };
    // The last status line laid out, in the width it was laid out for.
    struct WrappedText
    {
        QString text;
        int width = 0;
        QStringList lines;
    };
    WrappedText wrappedStatus;
    QFont smallFont;
    QPixmap eyeOpenIcon;
    QPixmap eyeClosedIcon;
    QPen thresholdPen;
    QBrush hintBrush;
    QPen gridPen;
    QPen targetPen;
    QPen timeMarkPen;
    QPen warningPen;
    QPen tooltipPen;
    QBrush tooltipBrush;
    QString m_blinkrate;
    QSize cursorSize { 32, 32 };
    std::int64_t hintDeadline = 0; // wall clock, microseconds
    // Repaints that others ask for (the Live page, with each camera picture) make the chart's own
    // unnecessary: the window then renders one frame for both instead of one for each.
    bool ownRepaintRequested = false;
    bool repaintedByOthersSinceTick = false;
    GlobalConfig* config;
    TrackerSource trackerSource;
};
