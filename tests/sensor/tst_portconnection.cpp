// The connection state without a window: a Connect that starts a connection,
// a failed Connect, and telling "not allowed" from other failures.

#include "sensor/portconnection.h"

#include "sensor/readingsink.h"
#include "sensor/sensorlink.h"
#include "sensor/serialdevice.h"
#include "sensor/serialports.h"
#include "tools/sim/oneport.h"
#include "tools/sim/pseudoterminal.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

#include <sys/wait.h>
#include <unistd.h>

using namespace zelto;

namespace {

// Counts the connections the reading thread tells of.
class StartCounter final : public ReadingSink {
public:
    void connectionStarted() override { ++started; }
    void readings(const std::vector<double>&) override { }
    void lineFailed() override { }
    std::atomic<int> started{0};
};

// Whether opening `path` fails for an ordinary user ("nobody") as "not
// allowed". Root may open anything, so as root the open runs in a child that
// gave its rights away.
bool notAllowedToOrdinaryUser(const QString& path)
{
    const auto notAllowed = [&path] {
        PortOpenFailure failure;
        return !createSystemSerialDevice()->open(path, &failure) && failure.notAllowed;
    };
    if (geteuid() != 0)
        return notAllowed();
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        _exit(notAllowed() ? 1 : 0);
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
    void connectStartsAConnection();
    void missingDeviceIsNotANotAllowed();
    void notAllowedByTheFilesRights_data();
    void notAllowedByTheFilesRights();
};

void TestPortConnection::connectStartsAConnection()
{
    sim::PseudoTerminal cushion;
    QVERIFY(cushion.isOpen());
    OnePort ports(cushion.devicePath());
    StartCounter sink;
    SensorLink link(sink);
    link.start();
    PortConnection connection(ports, link);

    connection.choosePort(QStringLiteral("cushion"));
    QString error;
    QVERIFY2(connection.connect(&error), qPrintable(error));
    QVERIFY(connection.isConnected());
    // Told before Connect returns, so the recording side names its file first.
    QCOMPARE(sink.started.load(), 1);

    connection.disconnect();
    QVERIFY(!connection.isConnected());
    QVERIFY2(connection.connect(&error), qPrintable(error));
    QCOMPARE(sink.started.load(), 2);
}

void TestPortConnection::missingDeviceIsNotANotAllowed()
{
    OnePort ports(QStringLiteral("/dev/does-not-exist"));
    StartCounter sink;
    SensorLink link(sink);
    link.start();
    PortConnection connection(ports, link);
    connection.choosePort(QStringLiteral("cushion"));

    QString error;
    QVERIFY(!connection.connect(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!connection.isConnected());
    QVERIFY(!connection.lastFailureWasNotAllowed());
    QCOMPARE(sink.started.load(), 0);
}

void TestPortConnection::notAllowedByTheFilesRights_data()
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

void TestPortConnection::notAllowedByTheFilesRights()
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
    QCOMPARE(notAllowedToOrdinaryUser(path), denied);
}

QTEST_GUILESS_MAIN(TestPortConnection)
#include "tst_portconnection.moc"
