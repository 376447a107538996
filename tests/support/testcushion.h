#pragma once

#include "sensor/serialdevice.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace zelto::sim {
class PseudoTerminal;
}

// The cushion of the tests that run the whole program: bytes written here
// reach the program's port. One kind per system (posix/, windows/): on POSIX
// a pseudo-terminal, which the program opens with its own serial port code;
// on Windows, which has none, a port inside the process that the program
// opens in place of its serial port (AppOptions::serialDevice).
class TestCushion {
public:
    TestCushion();
    ~TestCushion();
    TestCushion(const TestCushion&) = delete;
    TestCushion& operator=(const TestCushion&) = delete;

    bool isOpen() const;
    // What the port list opens for it.
    QString location() const;
    // Writes all of `bytes`, waiting up to `timeoutMs` while the reader is slow.
    bool write(const QByteArray& bytes, int timeoutMs = 5000);
    // The device goes away: its reader sees a hang-up.
    void close();

    // The device the program opens ports with, so that cushions reach it;
    // empty where the program's own serial port opens them.
    static std::function<std::unique_ptr<zelto::SerialDevice>()> programDevice();

    // The pseudo-terminal itself, for tests that need one (POSIX only).
    zelto::sim::PseudoTerminal& terminal();

    class Line; // one kind per system

private:
    std::unique_ptr<Line> m_line;
};
