/*
 * Splits a recording's bytes into rows for tests, keeping damaged rows visible; the column
 * functions all project the rows that recordingRows returns.
 */
#include "recordingrows.h"

QList<RecordingFileRow> recordingRows(const QByteArray& file)
{
    QList<RecordingFileRow> rows;
    qsizetype start = 0;
    while (start < file.size()) {
        const qsizetype lf = file.indexOf('\n', start);
        // Without a further line feed the row runs to the end of the file and its ending stays
        // empty.
        const qsizetype end = lf < 0 ? file.size() : lf;
        RecordingFileRow row;
        row.text = file.mid(start, end - start);
        if (lf >= 0) {
            row.ending = row.text.endsWith('\r') ? QByteArray("\r\n") : QByteArray("\n");
            if (row.text.endsWith('\r'))
                row.text.chop(1);
        }
        const QList<QByteArray> fields = row.text.split(',');
        // A row with two or four fields keeps its text, but its time, reading and label stay
        // empty.
        if (fields.size() == 3) {
            row.time = fields.at(0);
            row.reading = fields.at(1);
            row.label = fields.at(2);
            row.threeFields = true;
        }
        rows.append(row);
        // Steps over the line feed. A file that ends in one gives no extra empty row, because
        // start then equals the size and the loop stops.
        start = end + 1;
    }
    return rows;
}

int completeRowCount(const QByteArray& file)
{
    return static_cast<int>(file.count('\n'));
}

namespace {

template <typename Field> QStringList column(const QByteArray& file, Field&& field)
{
    QStringList values;
    for (const RecordingFileRow& row : recordingRows(file))
        values << (row.threeFields ? QString::fromLatin1(field(row)) : QStringLiteral("?"));
    return values;
}

} // namespace

QStringList readingColumn(const QByteArray& file)
{
    return column(file, [](const RecordingFileRow& row) { return row.reading; });
}

QStringList labelColumn(const QByteArray& file)
{
    return column(file, [](const RecordingFileRow& row) { return row.label; });
}

QStringList readingAndLabelColumns(const QByteArray& file)
{
    return column(file, [](const RecordingFileRow& row) { return row.reading + ',' + row.label; });
}
