#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstddef>

namespace zelto {

// One plain line on standard output. Safe to call from any thread; lines
// never interleave. Without a DiagnosticWriter it is written at once (not
// buffered), so it reaches a pipe or a file even when the process is ended a
// moment later; while one runs, the line is queued and the call never waits
// for the output.
void diagnosticLine(const QByteArray& line);
inline void diagnosticLine(const QString& line)
{
    diagnosticLine(line.toUtf8());
}

// The same on standard error, for failures.
void errorLine(const QByteArray& line);
inline void errorLine(const QString& line)
{
    errorLine(line.toUtf8());
}

// While it runs, standard output and standard error are each written by a
// small thread of their own, so an output that nobody reads (a pipe whose
// reader stopped, a terminal paused with Ctrl-S) holds up no caller: the
// reading path and the UI thread only queue their lines under a short lock.
// Each stream keeps its lines in order. Past QueueLimit lines waiting for a
// stream, newer lines are dropped and counted; when that stream has taken
// everything queued again, and at stop, one line on standard error says how
// many were dropped.
//
// One at a time per process. The program starts it before anything else and
// stops it after everything else; tests and tools without it write at once.
class DiagnosticWriter {
public:
    static constexpr std::size_t QueueLimit = 4096;
    // How long stop() waits for an output to take what is queued.
    static constexpr std::chrono::milliseconds StopWait{1000};

    DiagnosticWriter();
    ~DiagnosticWriter(); // stop()
    DiagnosticWriter(const DiagnosticWriter&) = delete;
    DiagnosticWriter& operator=(const DiagnosticWriter&) = delete;

    // Writes what is queued, waiting at most `wait` for the outputs; what an
    // output did not take by then is counted as dropped and told on standard
    // error. An output blocked for good keeps its thread, which ends with the
    // process; lines for it are dropped from then on. Later lines to the
    // other outputs are written at once again.
    void stop(std::chrono::milliseconds wait = StopWait);

private:
    bool m_running = false;
};

// Waits until every line queued so far has been written, at most `wait`.
// Returns at once when no DiagnosticWriter runs. Returns whether all was
// written.
bool flushDiagnostics(std::chrono::milliseconds wait = std::chrono::seconds(10));

} // namespace zelto
