#include "stdoutcapture.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <unistd.h>

StdoutCapture::StdoutCapture()
{
    m_file.open();
    std::fflush(stdout);
    m_saved = ::dup(STDOUT_FILENO);
    ::dup2(m_file.handle(), STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture()
{
    std::fflush(stdout);
    ::dup2(m_saved, STDOUT_FILENO);
    ::close(m_saved);
    // Pass on what was captured (a test's own log among it), so nothing is lost.
    const QByteArray captured = bytes();
    if (!captured.isEmpty()) {
        std::fwrite(captured.constData(), 1, static_cast<size_t>(captured.size()), stdout);
        std::fflush(stdout);
    }
}

QByteArray StdoutCapture::bytes() const
{
    QFile f(m_file.fileName());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QStringList StdoutCapture::lines() const
{
    QString text = QString::fromUtf8(bytes());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // Qt Test logs messages on standard output too; they are not the program's.
    static const QRegularExpression testLog(
        QStringLiteral("^(QWARN|QDEBUG|QINFO|QSYSTEM|QCRITICAL|QFATAL) *: "));
    lines.removeIf([](const QString& line) { return testLog.match(line).hasMatch(); });
    return lines;
}
