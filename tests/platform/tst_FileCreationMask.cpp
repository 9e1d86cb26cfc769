// The file-creation mask as the system applies it: read as it stands, left as it was, and the
// permissions it gives a new file those of a file Qt creates under it.

#include "platform/FileCreationMask.h"
#include "support/TestIsolation.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

constexpr QFileDevice::Permissions kFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The process's mask, which the system tells only by replacing it: put back at once.
unsigned systemMask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return unsigned(mask);
}

} // namespace

class TestFileCreationMask : public QObject
{
    Q_OBJECT

private slots:
    void maskAsTheSystemAppliesIt_data();
    void maskAsTheSystemAppliesIt();
};

void TestFileCreationMask::maskAsTheSystemAppliesIt_data()
{
    QTest::addColumn<unsigned>("mask");
    QTest::addColumn<QFileDevice::Permissions>("permissions");
    using P = QFileDevice;
    const QFileDevice::Permissions all = P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup | P::ReadOther
        | P::WriteOther;
    QTest::newRow("022") << 022u << (P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther);
    QTest::newRow("077") << 077u << (P::ReadOwner | P::WriteOwner);
    QTest::newRow("027") << 027u << (P::ReadOwner | P::WriteOwner | P::ReadGroup);
    QTest::newRow("002") << 002u << (all & ~P::WriteOther);
    QTest::newRow("none") << 0u << all;
    QTest::newRow("all") << 0777u << QFileDevice::Permissions();
}

void TestFileCreationMask::maskAsTheSystemAppliesIt()
{
    QFETCH(unsigned, mask);
    QFETCH(QFileDevice::Permissions, permissions);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const mode_t before = ::umask(mask);
    const auto restore = qScopeGuard([before] { ::umask(before); });

    QCOMPARE(FileCreationMask::current(), std::optional<unsigned>(mask));
    QCOMPARE(FileCreationMask::newFilePermissions(), std::optional<QFileDevice::Permissions>(permissions));
    // Read, not set: the mask is as it was.
    QCOMPARE(systemMask(), mask);
    // A file Qt creates gets exactly those.
    QFile file(folder.filePath(QStringLiteral("new")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(file.permissions() & kFilePermissions, permissions);
}

PALVENTO_TEST_GUILESS_MAIN(TestFileCreationMask)
#include "tst_FileCreationMask.moc"
