#pragma once

#include "sensor/serialports.h"

// A port list of one entry, "cushion", opened at a location the test chooses
// (a pseudo-terminal's path, or a path that does not exist).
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
