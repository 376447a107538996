#include "outputcapture.h"

#include "base/diagnostics.h"

#include <QFile>
#include <QRegularExpression>

OutputCapture::OutputCapture(Stream stream)
    : m_stream(stream)
{
    m_file.open();
    // Lines queued before the capture belong to the output before it.
    zelto::flushDiagnostics();
    std::fflush(stdioStream());
    redirect();
}

OutputCapture::~OutputCapture()
{
    zelto::flushDiagnostics();
    std::fflush(stdioStream());
    restore();
    const QByteArray captured = bytes();
    if (!captured.isEmpty()) {
        std::fwrite(captured.constData(), 1, static_cast<size_t>(captured.size()), stdioStream());
        std::fflush(stdioStream());
    }
}

std::FILE* OutputCapture::stdioStream() const
{
    return m_stream == Stream::Stdout ? stdout : stderr;
}

QByteArray OutputCapture::bytes() const
{
    // What is still queued or buffered belongs to the capture too.
    zelto::flushDiagnostics();
    std::fflush(stdioStream());
    QFile f(m_file.fileName());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QStringList OutputCapture::lines() const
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
