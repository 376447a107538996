#pragma once

#include "app/application.h"

#include <QString>

#include <memory>

// The demo's simulated cushion, as this system can offer one (posix/,
// windows/): on POSIX a pseudo-terminal fed by SimulatedCushion, which sends
// only while it is the connected port, so the demo costs what the
// participant's program costs; on Windows, which has no pseudo-terminal, a
// SimulatedPort inside the program, opened in place of a serial port.
class BuiltInCushion {
public:
    BuiltInCushion();
    ~BuiltInCushion();
    BuiltInCushion(const BuiltInCushion&) = delete;
    BuiltInCushion& operator=(const BuiltInCushion&) = delete;

    // Whether it can be offered; error() says why not.
    bool isAvailable() const;
    QString error() const;
    // What the port list opens for the entry `entryName`.
    QString location() const;
    // Lets the program read it when the participant connects to `entryName`.
    void wire(zelto::AppOptions& options, const QString& entryName);
    // Stops it, after the program has ended.
    void stop();

    class Parts; // one kind per system

private:
    std::unique_ptr<Parts> m_parts;
};
