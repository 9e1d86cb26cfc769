// The live charts painted into images from a scripted tracker read-out, with the real settings
// object: bars and their colours, the threshold and target lines, the automatic scale, the time
// marks, the low-frame-rate warning, the tooltip, the bounded history and narrow widths.

#include "ChartPixels.h"
#include "config/GlobalConfig.h"
#include "support/Artefacts.h"
#include "support/TestIsolation.h"
#include "tracking/BPMChart.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QFontMetrics>
#include <QHoverEvent>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <functional>

using namespace std::chrono_literals;
using Readout = BPMChart::TrackerReadout;

namespace {

const QRgb Green = chart_pixels::BarGreen;
const QRgb Red = chart_pixels::BarRed;
const QRgb Grey = chart_pixels::BarGrey;
using chart_pixels::Blue;
using chart_pixels::White;
using chart_pixels::Yellow;

// A chart of the given mode and size that reads `readout` on every tick and paint.
struct ScriptedChart
{
    ScriptedChart(int mode, int width, int height)
    {
        chart.setTrackerSource([this] { return readout; });
        chart.setDisplayMode(mode);
        chart.setSize(QSizeF(width, height));
    }

    // One sampling tick per value, each reading that value as the tracker's.
    void feed(const QList<double>& values)
    {
        for (double value : values) {
            readout.eyeOpenness = value;
            readout.blinkrate = value;
            QVERIFY(QMetaObject::invokeMethod(&chart, "handleTimeout"));
        }
    }

    void feed(double value, int times) { feed(QList<double>(times, value)); }

    // What the item paints, on the black it is filled with.
    QImage render()
    {
        QImage image(int(chart.width()), int(chart.height()), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        chart.paint(&painter);
        return image;
    }

    void hover(QPointF position)
    {
        QHoverEvent event(QEvent::HoverMove, position, position, position);
        QCoreApplication::sendEvent(&chart, &event);
    }

    Readout readout;
    BPMChart chart;
};

// The topmost row of a column with the given colour; -1 when the column has none.
int topOf(const QImage& image, int x, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) == colour)
            return y;
    }
    return -1;
}

int countInColumn(const QImage& image, int x, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += image.pixel(x, y) == colour;
    return count;
}

bool anyInRect(const QImage& image, const QRect& rect, const std::function<bool(QRgb)>& test)
{
    return chart_pixels::countPixels(image, rect, test) > 0;
}

// Text drawn in red is antialiased: its core pixels are strongly red.
bool reddish(QRgb pixel)
{
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// The blink-rate chart's margins: the width of the widest value label.
int labelMargin()
{
    return QFontMetrics(BPMChart::chartFont(8)).boundingRect(QRect(0, 0, 200, 100), 0, QStringLiteral("100.00")).width();
}

} // namespace

class BpmChartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void chartFontIsPinned();
    void eyeOpennessBars_data();
    void eyeOpennessBars();
    void thresholdLineFollowsSensitivity_data();
    void thresholdLineFollowsSensitivity();
    void statusLine_data();
    void statusLine();
    void lowFrameRateWarning_data();
    void lowFrameRateWarning();
    void statusWrapsInANarrowChart();
    void thresholdHintBlinks();
    void blinkRateWithoutRate();
    void blinkRateScaleColoursAndTarget_data();
    void blinkRateScaleColoursAndTarget();
    void timeMarksAndCurrentTick();
    void narrowChartsKeepBarsOutOfTheMargins_data();
    void narrowChartsKeepBarsOutOfTheMargins();
    void historyIsBounded();
    void tooltip_data();
    void tooltip();

private:
    GlobalConfig* config = nullptr;
};

void BpmChartTest::initTestCase()
{
    config = GlobalConfig::instance();
}

void BpmChartTest::init()
{
    config->setTargetBPM(10.0f);
    config->setBlinkdetectionSensitivity(0.0f);
}

void BpmChartTest::chartFontIsPinned()
{
    // Arial is asked for; the tests' font set has only its metric twin, so every machine draws
    // the charts' texts alike.
    QCOMPARE(QFontInfo(BPMChart::chartFont(10)).family(), QStringLiteral("Liberation Sans"));
}

void BpmChartTest::eyeOpennessBars_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("greenHeight"); // -1: no green bar
    QTest::addColumn<bool>("fullGrey");

    // Height 140: the full scale (ratio 0.35) is 140 pixels; the bar grows as the eye closes.
    QTest::newRow("open eye 0.30: a seventh") << 0.30 << 20 << false;
    QTest::newRow("half closed 0.175: half") << 0.175 << 70 << false;
    QTest::newRow("nearly closed 0.01: almost all") << 0.01 << 136 << false;
    QTest::newRow("wide open 0.35: nothing") << 0.35 << -1 << false;
    QTest::newRow("wider than the scale: nothing") << 0.5 << -1 << false;
    QTest::newRow("no face: dark full height") << 0.0 << -1 << true;
}

void BpmChartTest::eyeOpennessBars()
{
    QFETCH(double, ratio);
    QFETCH(int, greenHeight);
    QFETCH(bool, fullGrey);

    ScriptedChart chart(BPMChart::EyeOpenness, 800, 140);
    chart.feed(ratio, 3);
    const QImage image = chart.render();
    const int x = 798; // the second newest sample

    if (greenHeight < 0) {
        QCOMPARE(topOf(image, x, Green), -1);
    } else {
        const int top = topOf(image, x, Green);
        QVERIFY2(qAbs((140 - top) - greenHeight) <= 1, qPrintable(QString("bar height %1").arg(140 - top)));
        QCOMPARE(image.pixel(x, 139), Green);
    }
    // Every row but the threshold line's is dark grey for a frame without a face.
    QCOMPARE(countInColumn(image, x, Grey) >= 139, fullGrey);
    // Left of the history: background.
    QCOMPARE(image.pixel(700, 120), qRgb(0, 0, 0));
}

void BpmChartTest::thresholdLineFollowsSensitivity_data()
{
    QTest::addColumn<float>("sensitivity");
    QTest::addColumn<int>("lineRow");
    QTest::addColumn<QString>("label");

    // Height 350: the threshold 0.195 + 0.145 * s sits at its ratio of the full scale 0.35.
    QTest::newRow("0: 55.7 %") << 0.0f << 195 << "Blink detection sensitivity + 0.0%";
    QTest::newRow("-1: 14.3 %") << -1.0f << 50 << "Blink detection sensitivity - 100.0%";
    QTest::newRow("+1: 97.1 %") << 1.0f << 340 << "Blink detection sensitivity + 100.0%";
    QTest::newRow("0.2") << 0.2f << 224 << "Blink detection sensitivity + 20.0%";
}

void BpmChartTest::thresholdLineFollowsSensitivity()
{
    QFETCH(float, sensitivity);
    QFETCH(int, lineRow);
    QFETCH(QString, label);

    config->setBlinkdetectionSensitivity(sensitivity);
    ScriptedChart chart(BPMChart::EyeOpenness, 800, 350);
    const QImage image = chart.render();
    const int row = topOf(image, 700, Yellow);
    QVERIFY2(qAbs(row - lineRow) <= 1, qPrintable(QString("line at %1").arg(row)));
    QCOMPARE(countInColumn(image, 700, Yellow), 1);
    QCOMPARE(BPMChart::sensitivityLabel(sensitivity), label);
}

void BpmChartTest::statusLine_data()
{
    QTest::addColumn<int>("sessionSeconds");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("line");

    QTest::newRow("3:07") << 187 << false << "Blinks: 7    Time on screen:  3:07    fps:29.9    Detection Confidence: 87%    ";
    QTest::newRow("12:45") << 765 << false << "Blinks: 7    Time on screen: 12:45    fps:29.9    Detection Confidence: 87%    ";
    QTest::newRow("125:00, alerts off") << 7500 << true
                                        << "Blinks: 7    Time on screen: 125:00    fps:29.9    Detection Confidence: 87%    ALERTS OFF";
}

void BpmChartTest::statusLine()
{
    QFETCH(int, sessionSeconds);
    QFETCH(bool, silent);
    QFETCH(QString, line);

    Readout readout;
    readout.blinkCount = 7;
    readout.sessionDuration = std::chrono::seconds(sessionSeconds) + 400ms;
    readout.cameraFrameRate = 29.94;
    readout.detectionConfidence = 0.879;
    QCOMPARE(BPMChart::statusLine(readout, silent), line);
}

void BpmChartTest::lowFrameRateWarning_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("sinceStartMs");
    QTest::addColumn<double>("frameRate");
    QTest::addColumn<bool>("warning");

    QTest::newRow("slow camera after 6 s") << true << 6000 << 12.0 << true;
    QTest::newRow("exactly 15 fps") << true << 6000 << 15.0 << true;
    QTest::newRow("16 fps") << true << 6000 << 16.0 << false;
    QTest::newRow("first 5 s after the start") << true << 4000 << 3.0 << false;
    QTest::newRow("camera stopped") << false << 60000 << 0.0 << false;
}

void BpmChartTest::lowFrameRateWarning()
{
    QFETCH(bool, running);
    QFETCH(int, sinceStartMs);
    QFETCH(double, frameRate);
    QFETCH(bool, warning);

    ScriptedChart chart(BPMChart::EyeOpenness, 800, 300);
    chart.readout.cameraRunning = running;
    chart.readout.sinceCameraStart = std::chrono::milliseconds(sinceStartMs);
    chart.readout.cameraFrameRate = frameRate;
    chart.feed({ 0.31, 0.30, 0.29, 0.30, 0.22, 0.12, 0.05, 0.04, 0.09, 0.21, 0.28, 0.30, 0.0, 0.0, 0.30, 0.31 });
    const QImage image = chart.render();
    if (warning)
        QVERIFY(keepArtefact(image, "livecharts-eye-openness-low-frame-rate"));
    const int fh = QFontMetrics(BPMChart::chartFont(10)).height();
    // The warning is the only red of an eye-openness chart, on the second text line.
    QCOMPARE(anyInRect(image, QRect(0, fh / 2, 800, fh + fh / 2 + 5), reddish), warning);
    QCOMPARE(anyInRect(image, QRect(0, 2 * fh + 6, 800, 300), reddish), false);
}

void BpmChartTest::statusWrapsInANarrowChart()
{
    // The Live page of a window of the default size gives the chart about 400 pixels: the whole
    // status line does not fit there, yet every field of it must show, and the low-frame-rate
    // warning below it.
    const auto yellowText = [](QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) > 180 && qBlue(pixel) < 90; };
    const int fh = QFontMetrics(BPMChart::chartFont(10)).height();
    const auto draw = [&](int width) {
        ScriptedChart chart(BPMChart::EyeOpenness, width, 300);
        chart.readout.blinkCount = 7;
        chart.readout.sessionDuration = 187s;
        chart.readout.cameraFrameRate = 12.0;
        chart.readout.detectionConfidence = 0.87;
        chart.readout.cameraRunning = true;
        chart.readout.sinceCameraStart = 60s;
        chart.feed(0.3, 10);
        return chart.render();
    };
    const QImage wide = draw(800);
    const QImage narrow = draw(400);
    QVERIFY(keepArtefact(narrow, "livecharts-eye-openness-narrow"));

    // Beside the eye icon, above the threshold label.
    const int textX = 38;
    const QRect wideText(textX, 0, 800, 4 * fh);
    const QRect narrowText(textX, 0, 400, 4 * fh);
    const QRect secondLine(textX, fh + 5, 800, fh - 5);
    QCOMPARE(anyInRect(wide, secondLine, yellowText), false);
    QVERIFY(anyInRect(narrow, secondLine, yellowText));
    // The same fields, none of them cut off at the edge.
    const int wideCount = chart_pixels::countPixels(wide, wideText, yellowText);
    const int narrowCount = chart_pixels::countPixels(narrow, narrowText, yellowText);
    QVERIFY2(std::abs(narrowCount - wideCount) < wideCount / 20,
             qPrintable(QStringLiteral("%1 text pixels wide, %2 narrow").arg(wideCount).arg(narrowCount)));
    // The warning follows the last status line instead of running over the second one.
    QCOMPARE(anyInRect(narrow, QRect(0, 0, 400, 2 * fh + 3), reddish), false);
    QVERIFY(anyInRect(narrow, QRect(0, 2 * fh + 3, 400, fh + 3), reddish));
}

void BpmChartTest::thresholdHintBlinks()
{
    ScriptedChart chart(BPMChart::EyeOpenness, 800, 350);
    const int line = topOf(chart.render(), 700, Yellow);
    // Two arrows pointing at the right end of the threshold line, shown every other half second.
    const auto arrowsShown = [&] {
        const QImage image = chart.render();
        return image.pixel(790, line - 4) == Yellow && image.pixel(778, line + 4) == Yellow;
    };
    QVERIFY(!arrowsShown());
    chart.chart.showThresholdLabel();
    QTRY_VERIFY_WITH_TIMEOUT(arrowsShown(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!arrowsShown(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(arrowsShown(), 3000);

    // A blink-rate chart never shows the hint.
    ScriptedChart rate(BPMChart::BlinkRate, 800, 350);
    rate.chart.showThresholdLabel();
    for (int i = 0; i < 6; ++i) {
        QVERIFY(!anyInRect(rate.render(), QRect(770, 0, 30, 350), [](QRgb p) { return p == Yellow; }));
        QTest::qWait(100);
    }
}

void BpmChartTest::blinkRateWithoutRate()
{
    ScriptedChart chart(BPMChart::BlinkRate, 800, 240);
    QSignalSpy labels(&chart.chart, &BPMChart::blinkrateChanged);
    chart.feed(-1.0, 100);
    QCOMPARE(labels.size(), 100);
    QCOMPARE(chart.chart.blinkrate(), QStringLiteral("Blinks Per Minute (BPM)"));

    const QImage image = chart.render();
    const int m = labelMargin();
    const int x = 800 - m - 50;
    // Dark full-height bars; the scale falls back to 0..30, so the target 10 lies two thirds down.
    QCOMPARE(image.pixel(x, 5), Grey);
    QCOMPARE(image.pixel(x, 230), Grey);
    QCOMPARE(topOf(image, x, Blue), 160);

    chart.feed(QList<double> { 11.5 });
    QCOMPARE(chart.chart.blinkrate(), QStringLiteral("Blinks per Minute: 11.50"));
}

void BpmChartTest::blinkRateScaleColoursAndTarget_data()
{
    QTest::addColumn<QList<double>>("rates");
    QTest::addColumn<float>("target");
    QTest::addColumn<QRgb>("colour");  // colour of the newest bar
    QTest::addColumn<int>("barHeight"); // of the newest bar
    QTest::addColumn<int>("targetRow"); // -1: off the chart

    // Height 240. A steady 12 scales from 0.9 * 12 = 10.8 to 1.02 * 12 = 12.24.
    QTest::newRow("steady 12, target 10: green") << QList<double>(60, 12.0) << 10.0f << Green << 200 << -1;
    QTest::newRow("steady 12, target 15: red") << QList<double>(60, 12.0) << 15.0f << Red << 200 << -1;
    // 8 and 16 scale from 7.2 to 16.32: the target 10 sits at 240 - 240 * 2.8 / 9.12.
    QList<double> mixed;
    for (int i = 0; i < 30; ++i)
        mixed << 16.0 << 8.0;
    QTest::newRow("8 below target: red") << mixed << 10.0f << Red << 21 << 166;
    mixed << 16.0;
    QTest::newRow("16 above target: green") << mixed << 10.0f << Green << 231 << 166;
}

void BpmChartTest::blinkRateScaleColoursAndTarget()
{
    QFETCH(QList<double>, rates);
    QFETCH(float, target);
    QFETCH(QRgb, colour);
    QFETCH(int, barHeight);
    QFETCH(int, targetRow);

    config->setTargetBPM(target);
    ScriptedChart chart(BPMChart::BlinkRate, 800, 240);
    chart.feed(rates);
    const QImage image = chart.render();
    QVERIFY(keepArtefact(image, "livecharts-blink-rate-" + QString(QTest::currentDataTag()).section(':', 0, 0).replace(' ', '-')));
    const int x = 800 - labelMargin() - 1; // the newest bar
    QCOMPARE(image.pixel(x, 238), colour);
    const int top = topOf(image, x, colour);
    QVERIFY2(qAbs((240 - top) - barHeight) <= 1, qPrintable(QString("bar height %1").arg(240 - top)));
    QCOMPARE(topOf(image, x - 20, Blue), targetRow);
}

void BpmChartTest::timeMarksAndCurrentTick()
{
    ScriptedChart chart(BPMChart::BlinkRate, 800, 240);
    chart.feed(-1.0, 5);
    const QImage image = chart.render();
    const int m = labelMargin();
    const int fh = QFontMetrics(BPMChart::chartFont(8)).height();
    const auto white = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; };

    // The current-time tick at the right end of the bars, one text line high.
    QCOMPARE(image.pixel(800 - m, 239), White);
    QCOMPARE(image.pixel(800 - m, 240 - fh + 1), White);
    QVERIFY(!white(image.pixel(800 - m, 240 - fh - 3)));
    // A mark every 39 samples (30 s at 1.3 samples a second), left of the tick, along the bottom.
    for (int k = 1; k <= 3; ++k) {
        const int x = 800 - m - 39 * k;
        QVERIFY2(anyInRect(image, QRect(x, 240 - fh, 14, fh), white), qPrintable(QString("mark %1").arg(k)));
    }
    // Nothing white between two marks' texts.
    QVERIFY(!anyInRect(image, QRect(800 - m - 39 + 24, 240 - fh, 10, fh), white));
}

void BpmChartTest::narrowChartsKeepBarsOutOfTheMargins_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");

    QTest::newRow("blink rate, 300 wide") << int(BPMChart::BlinkRate) << 300;
    QTest::newRow("blink rate, narrower than both margins") << int(BPMChart::BlinkRate) << 40;
    QTest::newRow("eye openness, 300 wide") << int(BPMChart::EyeOpenness) << 300;
    QTest::newRow("eye openness, 1 wide") << int(BPMChart::EyeOpenness) << 1;
}

void BpmChartTest::narrowChartsKeepBarsOutOfTheMargins()
{
    QFETCH(int, mode);
    QFETCH(int, width);

    ScriptedChart chart(mode, 900, 200);
    chart.feed(-1.0, 1000); // dark full-height bars everywhere the history reaches
    chart.chart.setSize(QSizeF(width, 200));
    const QImage image = chart.render();

    const int m = mode == BPMChart::BlinkRate ? labelMargin() : 0;
    for (int x = 0; x < width; ++x) {
        const bool barColumn = x >= m && x < width - m;
        QCOMPARE(image.pixel(x, 120) == Grey, barColumn);
    }
}

void BpmChartTest::historyIsBounded()
{
    // A chart narrower than 800 pixels keeps the history of one 800 wide: it grows to
    // 2 * 800 + 64 samples, and the next tick cuts it back to the newest 1600 before appending.
    ScriptedChart chart(BPMChart::EyeOpenness, 400, 100);
    QList<double> values;
    for (int i = 0; i < 1664; ++i)
        values << i;
    chart.feed(values);
    QCOMPARE(chart.chart.samples().size(), std::size_t(1664));
    chart.feed(QList<double> { 5000.0 });
    QCOMPARE(chart.chart.samples().size(), std::size_t(1601));
    QCOMPARE(chart.chart.samples().front(), 64.0f);
    QCOMPARE(chart.chart.samples().back(), 5000.0f);

    // The history is kept across a change of mode.
    chart.chart.setDisplayMode(BPMChart::BlinkRate);
    QCOMPARE(chart.chart.samples().size(), std::size_t(1601));
}

void BpmChartTest::tooltip_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("fromRight"); // pointer over the k-th newest bar (k pixels left of the bars' end)
    QTest::addColumn<QString>("text");

    QTest::newRow("rate undetermined") << int(BPMChart::BlinkRate) << QList<double> { -1, -1, -1 } << 2 << "BPM to be determined.";
    QTest::newRow("rate") << int(BPMChart::BlinkRate) << QList<double> { 14.25, 9.5, 9.5 } << 3 << "14.25";
    QTest::newRow("rate 0") << int(BPMChart::BlinkRate) << QList<double> { 0, 9.5 } << 2 << "0.00";
    QTest::newRow("right margin") << int(BPMChart::BlinkRate) << QList<double> { 9.5 } << -5 << "";
    QTest::newRow("left of the history") << int(BPMChart::BlinkRate) << QList<double> { 9.5 } << 40 << "";
    QTest::newRow("no face") << int(BPMChart::EyeOpenness) << QList<double> { 0, 0.3 } << 2 << "No face detected.";
    QTest::newRow("eye ratio") << int(BPMChart::EyeOpenness) << QList<double> { 0.2876, 0.3 } << 2 << "0.288";
}

void BpmChartTest::tooltip()
{
    QFETCH(int, mode);
    QFETCH(QList<double>, values);
    QFETCH(int, fromRight);
    QFETCH(QString, text);

    ScriptedChart chart(mode, 800, 240);
    chart.feed(values);
    const int m = mode == BPMChart::BlinkRate ? labelMargin() : 0;
    // Sample i lies in the pixel column width - m - n + i.
    chart.hover(QPointF(800 - m - fromRight + 0.5, 120));
    QCOMPARE(chart.chart.toolTipText(), text);

    const QRgb tipBase = QGuiApplication::palette().color(QPalette::ToolTipBase).rgb();
    const bool framePainted = anyInRect(chart.render(), QRect(0, 0, 800, 240), [tipBase](QRgb p) { return p == tipBase; });
    QCOMPARE(framePainted, !text.isEmpty());

    if (!text.isEmpty()) {
        // Over a control placed on the chart there is no tooltip.
        QQuickItem control(&chart.chart);
        control.setPosition(QPointF(800 - m - 20, 100));
        control.setSize(QSizeF(30, 40));
        chart.hover(QPointF(800 - m - fromRight + 0.5, 120));
        QCOMPARE(chart.chart.toolTipText(), QString());
    }
}

PALVENTO_TEST_MAIN(BpmChartTest)
#include "tst_bpm_chart.moc"
