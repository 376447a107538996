// Which entry of the port list a study's port is: a name, a name in another
// case, a device path that comes and goes, and "auto" with no, one or
// several USB serial adapters.
#include "sensor/studyport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelto;

namespace {

// A fixed port list. Names and adapters are separate lists that nothing checks against each other,
// so a row can report an adapter that the names lack.
class ListedPorts final : public SerialPorts {
public:
    ListedPorts(QStringList names, QStringList adapters)
        : m_names(std::move(names))
        , m_adapters(std::move(adapters))
    {
    }
    QStringList names() const override { return m_names; }
    QStringList usbSerialAdapters() const override { return m_adapters; }

private:
    QStringList m_names;
    QStringList m_adapters;
};

} // namespace

// Lets the outcome be a column of the test table. The macro specialises a Qt template, so it
// stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(StudyPortChoice::Outcome)

class TestStudyPort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choice_data();
    void choice();
    void devicePathListedWhileItIsThere();
};

void TestStudyPort::choice_data()
{
    using Outcome = StudyPortChoice::Outcome;
    // The first three columns are the input, the last three what chooseStudyPort() must give back;
    // each row streams its values in this order.
    QTest::addColumn<QString>("port");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("adapters");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("seen");

    const QStringList linux{"ttyS0", "ttyUSB0", "ttyACM1"};
    QTest::newRow("a name in the list")
        << "ttyUSB0" << linux << QStringList() << Outcome::Found << "ttyUSB0" << QStringList();
    QTest::newRow("a name not there")
        << "ttyUSB1" << linux << QStringList() << Outcome::Missing << QString() << QStringList();
    // The entry comes back as the list spells it, COM3, not as the study does.
    QTest::newRow("another case, one port alike")
        << "com3" << QStringList{"COM1", "COM3"} << QStringList() << Outcome::Found << "COM3"
        << QStringList();
    // Ignoring case, ttyusb0 fits both entries but equals neither, so the outcome is Missing
    // rather than the first of the two.
    QTest::newRow("another case, two ports alike")
        << "ttyusb0" << QStringList{"ttyUSB0", "TTYUSB0"} << QStringList() << Outcome::Missing
        << QString() << QStringList();
    QTest::newRow("auto, one adapter") << "auto" << linux << QStringList{"ttyUSB0"}
                                       << Outcome::Found << "ttyUSB0" << QStringList{"ttyUSB0"};
    QTest::newRow("auto, no adapter") << "auto" << QStringList{"ttyS0"} << QStringList()
                                      << Outcome::NoAdapter << QString() << QStringList();
    QTest::newRow("auto, two adapters")
        << "auto" << linux << QStringList{"ttyUSB0", "ttyACM1"} << Outcome::SeveralAdapters
        << QString() << QStringList{"ttyUSB0", "ttyACM1"};
    // COM7 is reported as an adapter but is not among the names, so it does not count: COM4 alone
    // is left, which makes this Found and not SeveralAdapters.
    QTest::newRow("auto, an adapter gone from the list meanwhile")
        << "auto" << QStringList{"COM1", "COM4"} << QStringList{"COM4", "COM7"} << Outcome::Found
        << "COM4" << QStringList{"COM4"};
    // "auto" would find the one adapter here; "Auto" is taken as a port name, matches nothing and
    // reports no adapters.
    QTest::newRow("\"auto\" is only the word itself")
        << "Auto" << QStringList{"ttyUSB0"} << QStringList{"ttyUSB0"} << Outcome::Missing
        << QString() << QStringList();
}

void TestStudyPort::choice()
{
    QFETCH(QString, port);
    QFETCH(QStringList, names);
    QFETCH(QStringList, adapters);
    QFETCH(StudyPortChoice::Outcome, outcome);
    QFETCH(QString, entry);
    QFETCH(QStringList, seen);
    const StudyPortChoice choice = chooseStudyPort(port, ListedPorts(names, adapters));
    QCOMPARE(choice.outcome, outcome);
    QCOMPARE(choice.entry, entry);
    QCOMPARE(choice.adapters, seen);
}

void TestStudyPort::devicePathListedWhileItIsThere()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cushion"));
    auto system = std::make_shared<ListedPorts>(QStringList{"COM1"}, QStringList());
    // The same object is asked before and after the file appears, so the path has to be looked for
    // at each call, not once on construction.
    const StudyPorts ports(system, path);
    QCOMPARE(ports.names(), QStringList{"COM1"});
    QCOMPARE(chooseStudyPort(path, ports).outcome, StudyPortChoice::Outcome::Missing);

    // Opening for writing creates the file; an empty ordinary file is enough to have the path
    // listed.
    QFile device(path);
    QVERIFY(device.open(QIODevice::WriteOnly));
    device.close();
    // The path comes after the system's own ports and is its own location.
    QCOMPARE(ports.names(), (QStringList{"COM1", path}));
    QCOMPARE(ports.location(path), path);
    QCOMPARE(ports.location(QStringLiteral("COM1")), QStringLiteral("COM1"));
    const StudyPortChoice choice = chooseStudyPort(path, ports);
    QCOMPARE(choice.outcome, StudyPortChoice::Outcome::Found);
    QCOMPARE(choice.entry, path);

    // A study that names a port, not a path, adds no entry.
    QCOMPARE(StudyPorts(system, QStringLiteral("COM1")).names(), QStringList{"COM1"});
}

QTEST_GUILESS_MAIN(TestStudyPort)
#include "tst_studyport.moc"
