/*
 * Resolves the study's port setting to one entry of the port list. StudyPorts wraps another
 * SerialPorts and adds the study's device path to its names, so chooseStudyPort() matches a path
 * by the same lookup as a name. No result is kept between calls: a later call can give another
 * outcome.
 */
#include "sensor/studyport.h"

#include <QFileInfo>

namespace zelto {

bool isDevicePath(const QString& port)
{
    return port.contains(u'/') || port.contains(u'\\');
}

StudyPortChoice chooseStudyPort(const QString& port, const SerialPorts& ports)
{
    StudyPortChoice choice;
    if (port == QLatin1String("auto")) {
        const QStringList names = ports.names();
        for (const QString& adapter : ports.usbSerialAdapters()) {
            // usbSerialAdapters() may look at the ports anew; an adapter that appeared after
            // names() was taken is no entry yet and is left out.
            if (names.contains(adapter))
                choice.adapters.append(adapter);
        }
        if (choice.adapters.size() == 1) {
            choice.outcome = StudyPortChoice::Outcome::Found;
            choice.entry = choice.adapters.first();
        } else {
            choice.outcome = choice.adapters.isEmpty() ? StudyPortChoice::Outcome::NoAdapter
                                                       : StudyPortChoice::Outcome::SeveralAdapters;
        }
        return choice;
    }
    const QStringList names = ports.names();
    if (names.contains(port)) {
        choice.outcome = StudyPortChoice::Outcome::Found;
        choice.entry = port;
        return choice;
    }
    // "com3" for COM3: taken where no other entry differs from it in case alone.
    QStringList alike;
    for (const QString& name : names) {
        if (name.compare(port, Qt::CaseInsensitive) == 0)
            alike.append(name);
    }
    // With entries "ttyA" and "TTYA", "ttya" fits both, so the outcome stays Missing.
    if (alike.size() == 1) {
        choice.outcome = StudyPortChoice::Outcome::Found;
        choice.entry = alike.first();
    }
    return choice;
}

StudyPorts::StudyPorts(std::shared_ptr<SerialPorts> ports, QString studyPort)
    : m_ports(std::move(ports))
    , m_path(isDevicePath(studyPort) ? std::move(studyPort) : QString())
{
}

QStringList StudyPorts::names() const
{
    QStringList names = m_ports->names();
    // Checked on each call, so the entry comes and goes with the device file.
    if (!m_path.isEmpty() && !names.contains(m_path) && QFileInfo::exists(m_path))
        names.append(m_path);
    return names;
}

QString StudyPorts::location(const QString& name) const
{
    return name == m_path ? m_path : m_ports->location(name);
}

} // namespace zelto
