#pragma once

#include <QByteArray>
#include <QString>

namespace zelto::sim {

// A pseudo-terminal that stands in for the cushion: the program under test
// opens devicePath() like a serial port, and bytes written here arrive there.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isOpen() const { return m_master >= 0; }
    // The slave side, for example "/dev/pts/4".
    QString devicePath() const { return m_path; }
    // Why the terminal could not be made, when !isOpen().
    QString error() const { return m_error; }

    // Writes all of `bytes`, waiting up to `timeoutMs` for room while the
    // reader is slow. Returns false when not all of it could be written.
    bool write(const QByteArray& bytes, int timeoutMs = 5000);
    // Writes what fits at once without waiting; returns the bytes written.
    qsizetype writeSome(const QByteArray& bytes);

    // The device goes away: readers of the slave see a hang-up.
    void close();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QString m_error;
};

} // namespace zelto::sim
