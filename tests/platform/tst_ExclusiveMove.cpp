// Moving a finished file into place never replaces a file that is already there.

#include "platform/ExclusiveMove.h"
#include "support/TestIsolation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the move in fresh temporary folders and judges it by what is on disk afterwards, not by the
// returned result alone. The helpers write and read whole files, and reading an absent file gives
// a marker text so that it cannot pass for an empty one.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestExclusiveMove : public QObject
{
    Q_OBJECT

private slots:
    void move_data();
    void move();
    void missingSourceFails();
};

void TestExclusiveMove::move_data()
{
    QTest::addColumn<bool>("targetThere");
    QTest::addColumn<ExclusiveMove::Result>("result");
    QTest::newRow("free name") << false << ExclusiveMove::Result::Moved;
    // The outcome must be its own result, distinct from Failed, so that a caller can tell a taken
    // name from a real error.
    QTest::newRow("name taken") << true << ExclusiveMove::Result::TargetExists;
}

void TestExclusiveMove::move()
{
    QFETCH(bool, targetThere);
    QFETCH(ExclusiveMove::Result, result);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(".new");
    const QString target = dir.filePath("week.db");
    QVERIFY(writeFile(source, "new"));
    if (targetThere)
        QVERIFY(writeFile(target, "kept"));

    QString error;
    QCOMPARE(ExclusiveMove::move(QFile::encodeName(source), QFile::encodeName(target), &error), result);
    QCOMPARE(readFile(target), QByteArray(targetThere ? "kept" : "new"));
    // The source goes only when the move succeeds. With the name taken, "week.db" still holds
    // "kept" and ".new" is still there, so neither content is lost.
    QCOMPARE(QFile::exists(source), targetThere);
}

void TestExclusiveMove::missingSourceFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;
    QCOMPARE(ExclusiveMove::move(QFile::encodeName(dir.filePath("missing")), QFile::encodeName(dir.filePath("x")), &error),
             ExclusiveMove::Result::Failed);
    QVERIFY(!error.isEmpty());
}

PALVENTO_TEST_GUILESS_MAIN(TestExclusiveMove)
#include "tst_ExclusiveMove.moc"
