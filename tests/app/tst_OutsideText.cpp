// Outside text between directional isolates, laid out by Qt as the interface lays it out: our
// own words around it and our lines below it keep their direction and order, whatever format
// characters or right-to-left letters the outside text holds.

#include "app/OutsideText.h"
#include "support/TestIsolation.h"
#include "support/VisualLines.h"

#include <QFont>
#include <QGuiApplication>
#include <QtTest>

namespace {

const QChar LineSeparator(QChar::LineSeparator);

// As a plain-text QML Text shows it: each line break becomes a line separator.
QStringList shown(QString text)
{
    return visualLines(text.replace(QLatin1Char('\n'), LineSeparator), QFont(QStringLiteral("DejaVu Sans"), 12));
}

QString withoutSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

} // namespace

class OutsideTextTest : public QObject
{
    Q_OBJECT

private slots:
    void ourWordsKeepTheirPlace_data();
    void ourWordsKeepTheirPlace();
    void ourLinesBelowKeepTheirOrder_data() { ourWordsKeepTheirPlace_data(); }
    void ourLinesBelowKeepTheirOrder();
    void plainTextIsKept();
};

void OutsideTextTest::ourWordsKeepTheirPlace_data()
{
    QTest::addColumn<QString>("outside");

    QTest::newRow("plain name") << "Built-in Camera";
    QTest::newRow("right-to-left override") << QString::fromUtf8("x\u202Eevil.avi");
    QTest::newRow("right-to-left embedding left open") << QString::fromUtf8("\u202Bembedded name");
    QTest::newRow("right-to-left letters first") << QString::fromUtf8("\u05D0\u05D1\u05D2 camera 2");
    QTest::newRow("stray closing isolate, then an override")
        << QString::fromUtf8("a\u2069\u202Eevil");
    QTest::newRow("isolate left open") << QString::fromUtf8("\u2067open isolate");
    QTest::newRow("paragraph end, then an override") << QString::fromUtf8("a\u2029\u202Eevil");
    QTest::newRow("200 isolates left open, then an override")
        << QString(200, QChar(0x2067)) + QString::fromUtf8("\u202Eevil");
    QTest::newRow("200 stray closing isolates, then an override")
        << QString(200, QChar(0x2069)) + QString::fromUtf8("\u202Eevil");
}

// Our sentence around the outside text: it reads left to right before and after it.
void OutsideTextTest::ourWordsKeepTheirPlace()
{
    QFETCH(QString, outside);
    const QStringList lines
        = shown(QStringLiteral("Blink tracking is paused while %1 is active.").arg(OutsideText::isolated(outside)));
    QVERIFY2(lines.first().startsWith(QLatin1String("Blinktrackingispausedwhile")), qPrintable(lines.join(" | ")));
    QVERIFY2(lines.last().endsWith(QLatin1String("isactive.")), qPrintable(lines.join(" | ")));
}

// The outside text first, our lines below it (as in the video information): they read left to
// right, their parts in our order.
void OutsideTextTest::ourLinesBelowKeepTheirOrder()
{
    QFETCH(QString, outside);
    const QString ours = QStringLiteral("640x480 @ 30fps - NV12\nCamera: 29.85fps CPU: 4.12fps");
    const QStringList lines = shown(OutsideText::isolated(outside) + QLatin1Char('\n') + ours);
    QCOMPARE(lines.mid(lines.size() - 2), withoutSpaces(ours).split(QLatin1Char('\n')));
}

void OutsideTextTest::plainTextIsKept()
{
    const QString name = QString::fromUtf8("Caméra \u05D0\u05D1 (2) \u202Ex");
    QCOMPARE(OutsideText::isolated(name), QChar(0x2068) + name + QChar(0x2069));
    QCOMPARE(OutsideText::isolated(QString()), QString::fromUtf8("\u2068\u2069"));
}

PALVENTO_TEST_MAIN_WITH_APPLICATION(OutsideTextTest, QGuiApplication)

#include "tst_OutsideText.moc"
