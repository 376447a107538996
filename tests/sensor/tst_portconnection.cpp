// The connection state without a window: the recording file each Connect
// names, a failed Connect, and telling "not allowed" from other failures.

#include "sensor/portconnection.h"

#include "sensor/readingsink.h"
#include "sensor/sensorlink.h"
#include "sensor/serialports.h"
#include "tools/sim/pseudoterminal.h"

#include "fakeclock.h"
#include "oneport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace zelto;

namespace {

class NullSink final : public ReadingSink {
public:
    void readings(const QString&, std::vector<double>&&) override { }
    void lineFailed() override { }
};

// Whether an ordinary user ("nobody") is denied `path`. Root may open
// anything, so as root the check runs in a child that gave its rights away.
bool deniedToOrdinaryUser(const QString& path)
{
    if (geteuid() != 0)
        return PortConnection::accessDenied(path);
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        _exit(PortConnection::accessDenied(path) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2)
        qFatal("could not run the check as nobody");
    return WEXITSTATUS(status) == 1;
}

} // namespace

class TestPortConnection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordingFileName_data();
    void recordingFileName();
    void connectNamesTheFileAndOpensThePort();
    void missingDeviceIsNotANotAllowed();
    void accessDenied_data();
    void accessDenied();
    void devicePathOfAPortName();
};

void TestPortConnection::recordingFileName_data()
{
    QTest::addColumn<QDateTime>("connect");
    QTest::addColumn<QString>("file");
    QTest::newRow("morning, padded")
        << QDateTime(QDate(2024, 3, 5), QTime(9, 5, 59)) << "DATA/2024-03-05-0905_recording.csv";
    QTest::newRow("seconds do not count: same minute, same file")
        << QDateTime(QDate(2024, 3, 5), QTime(9, 5, 0)) << "DATA/2024-03-05-0905_recording.csv";
    QTest::newRow("24-hour clock")
        << QDateTime(QDate(2024, 12, 31), QTime(23, 59)) << "DATA/2024-12-31-2359_recording.csv";
}

void TestPortConnection::recordingFileName()
{
    QFETCH(QDateTime, connect);
    QFETCH(QString, file);
    QCOMPARE(PortConnection::recordingFileName(connect), file);
}

void TestPortConnection::connectNamesTheFileAndOpensThePort()
{
    sim::PseudoTerminal cushion;
    QVERIFY(cushion.isOpen());
    OnePort ports(cushion.devicePath());
    NullSink sink;
    SensorLink link(sink);
    FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 30)));
    PortConnection connection(ports, link, clock);

    connection.choosePort(QStringLiteral("cushion"));
    QString error;
    QVERIFY2(connection.connect(&error), qPrintable(error));
    QVERIFY(connection.isConnected());
    QCOMPARE(connection.recordingFile(), QStringLiteral("DATA/2024-03-05-1407_recording.csv"));

    connection.disconnect();
    QVERIFY(!connection.isConnected());
    // The file name stays that of the last connection.
    QCOMPARE(connection.recordingFile(), QStringLiteral("DATA/2024-03-05-1407_recording.csv"));
}

void TestPortConnection::missingDeviceIsNotANotAllowed()
{
    OnePort ports(QStringLiteral("/dev/does-not-exist"));
    NullSink sink;
    SensorLink link(sink);
    FakeClock clock;
    PortConnection connection(ports, link, clock);
    connection.choosePort(QStringLiteral("cushion"));

    QString error;
    QVERIFY(!connection.connect(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!connection.isConnected());
    QVERIFY(!connection.lastFailureWasNotAllowed());
}

void TestPortConnection::accessDenied_data()
{
    QTest::addColumn<QFileDevice::Permissions>("permissions");
    QTest::addColumn<bool>("denied");
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A serial device as Debian makes it: root:dialout, rw for the group only.
    QTest::newRow("owner only, as a port of the group dialout is to others") << owner << true;
    QTest::newRow("readable only: a port must also be written to")
        << (owner | QFileDevice::ReadOther) << true;
    QTest::newRow("read and write for everyone")
        << (owner | QFileDevice::ReadOther | QFileDevice::WriteOther) << false;
}

void TestPortConnection::accessDenied()
{
    QFETCH(QFileDevice::Permissions, permissions);
    QFETCH(bool, denied);
    QTemporaryDir dir;
    // The folder must let an ordinary user reach the file.
    QFile::setPermissions(dir.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ExeOther);
    const QString path = dir.filePath(QStringLiteral("ttyFAKE0"));
    QFile device(path);
    QVERIFY(device.open(QIODevice::WriteOnly));
    device.close();
    QVERIFY(QFile::setPermissions(path, permissions));
    QCOMPARE(deniedToOrdinaryUser(path), denied);
}

void TestPortConnection::devicePathOfAPortName()
{
    QCOMPARE(PortConnection::devicePath(QStringLiteral("ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(
        PortConnection::devicePath(QStringLiteral("/dev/pts/3")), QStringLiteral("/dev/pts/3"));
}

QTEST_GUILESS_MAIN(TestPortConnection)
#include "tst_portconnection.moc"
