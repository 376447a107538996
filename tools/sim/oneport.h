#pragma once

#include "sensor/serialports.h"

// A port list of one entry, "cushion", opened at a location of the caller's
// choosing (a simulated cushion's pseudo-terminal, or a path that does not
// exist): for the tests and benchmarks that run the program against one.
class OnePort final : public zelto::SerialPorts {
public:
    explicit OnePort(QString location)
        : m_location(std::move(location))
    {
    }
    QStringList names() const override { return {QStringLiteral("cushion")}; }
    QString location(const QString&) const override { return m_location; }

private:
    QString m_location;
};
