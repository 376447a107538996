#pragma once

#include "sensor/serialports.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace zelto {

// The study's port as the port list knows it at one moment.
struct StudyPortChoice {
    enum class Outcome {
        Found,           // `entry` is the port list's entry to connect
        Missing,         // the named port or path is not there (yet)
        NoAdapter,       // "auto", and no USB serial adapter is there
        SeveralAdapters, // "auto", and more than one is: `adapters`
    };
    Outcome outcome = Outcome::Missing;
    QString entry;
    QStringList adapters;
};

// Whether a study's port is a device path rather than a port's name.
bool isDevicePath(const QString& port);

// Finds the study's `port` among `ports`' entries: a name as the list shows
// it (with a different case only where that names one port alone), a device
// path (listed by StudyPorts), or "auto": the one USB serial adapter.
StudyPortChoice chooseStudyPort(const QString& port, const SerialPorts& ports);

// The system's ports, and the study's device path as one more entry while a
// device is there: a pseudo-terminal, which no enumeration lists, can stand
// in for the cushion.
class StudyPorts final : public SerialPorts {
public:
    StudyPorts(std::shared_ptr<SerialPorts> ports, QString studyPort);

    QStringList names() const override;
    QString location(const QString& name) const override;
    QStringList usbSerialAdapters() const override { return m_ports->usbSerialAdapters(); }

private:
    std::shared_ptr<SerialPorts> m_ports;
    QString m_path; // empty unless the study names a device path
};

} // namespace zelto
