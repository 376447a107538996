/*
 * Opens a serial device with fixed settings and collects its lines, with a pattern to check each
 * one.
 */
#include "deviceport.h"

const QRegularExpression& deviceLinePattern()
{
    // Matches "-12.50\r\n" but not "12\r\n", as the fraction is required.
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]+\\.[0-9]+\\r\\n$"));
    return pattern;
}

bool openLikeTheTool(QSerialPort& port, const QString& path)
{
    port.setPortName(path);
    port.setBaudRate(QSerialPort::Baud115200);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    return port.open(QIODevice::ReadOnly);
}

QList<QByteArray> readLines(QSerialPort& port, int count)
{
    QList<QByteArray> lines;
    while (lines.size() < count) {
        // The 5000 ms limit applies to each wait, not to the whole call.
        if (!port.canReadLine() && !port.waitForReadyRead(5000))
            break;
        // One arrival can hold several lines; those beyond count stay in the port.
        while (lines.size() < count && port.canReadLine())
            lines.append(port.readLine());
    }
    return lines;
}
