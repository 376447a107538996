#pragma once

#include "tools/sim/pseudoterminal.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// `cat` copying a pseudo-terminal of its own to `file` (nothing kept by
// default), in a process of its own, forked before the program's threads
// start: the benchmarks measure the program's cost against it, fed the same
// lines in the same moments.
class CatCopy {
public:
    explicit CatCopy(const QString& file = QStringLiteral("/dev/null"))
    {
        const QByteArray slave = QFile::encodeName(m_cushion.devicePath());
        const QByteArray target = QFile::encodeName(file);
        m_pid = fork();
        if (m_pid == 0) {
            const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(fd, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("cat", "cat", slave.constData(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // cat opens the terminal
    }
    void write(const QByteArray& bytes) { m_cushion.write(bytes); }
    // Lets `cat` copy what is left, ends it and returns its processor seconds.
    double finish()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        m_cushion.close(); // cat reads the hang-up and ends
        int status = 0;
        rusage usage{};
        wait4(m_pid, &status, 0, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }

private:
    zelto::sim::PseudoTerminal m_cushion;
    pid_t m_pid = -1;
};
