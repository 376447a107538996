#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

#include <unistd.h>

// Processor time of each thread of this process so far, in seconds, by the
// thread's name (threads of one name added up; the process's first thread
// is "main"), from Linux's /proc: the nanoseconds of schedstat where the
// kernel keeps them, else the clock ticks of stat.
inline QMap<QByteArray, double> threadTimes()
{
    QMap<QByteArray, double> times;
    const QString tasks = QStringLiteral("/proc/self/task");
    const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString task = tasks + QLatin1Char('/') + tid;
        QFile comm(task + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QByteArray name
            = tid.toLongLong() == getpid() ? QByteArray("main") : comm.readAll().trimmed();
        double seconds = -1;
        QFile schedstat(task + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const qint64 ns = schedstat.readAll().split(' ').value(0).toLongLong(&ok);
            if (ok)
                seconds = double(ns) / 1e9;
        }
        if (seconds < 0) {
            QFile stat(task + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // utime and stime: fields 14 and 15, counted after the name's ')'.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            seconds = (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticksPerSecond;
        }
        times[name] += seconds;
    }
    return times;
}
