#include "base/rowfile.h"

#include "base/systemerror.h"

#include <QFileInfo>

#include <atomic>
#include <mutex>

namespace zelto {

namespace {

using filecalls::Handle;

void tell(QString* error, const QString& path, const QString& reason)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, reason);
}

// The file this process appended to last and its size just after: when a
// file still has that size, its last row is known to be whole and need not
// be read back.
struct LastAppend {
    std::mutex mutex;
    filecalls::State state{0, 0, -1};

    bool endsWhole(const filecalls::State& now)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return now.sameFileAndSize(state);
    }
    void remember(filecalls::State now, qint64 newSize)
    {
        std::lock_guard<std::mutex> lock(mutex);
        state = now;
        state.size = newSize;
    }
};

LastAppend lastAppend;

std::atomic<int (*)(Handle)> closeCall{filecalls::closeFile};
std::atomic<int (*)(Handle)> syncCall{filecalls::syncFile};

// What has to go before a new row so that it starts on a line of its own.
QByteArray rowEndRepair(Handle file, qint64 size)
{
    if (size == 0)
        return {};
    char tail[2] = {0, 0};
    const qint64 from = size >= 2 ? size - 2 : 0;
    const int got = filecalls::readAt(file, from, tail, size >= 2 ? 2 : 1);
    if (got <= 0)
        return {};
    const char last = tail[got - 1];
    if (last == '\n')
        return {};
    if (last == '\r')
        return QByteArrayLiteral("\n");
    return QByteArrayLiteral("\r\n");
}

} // namespace

AppendResult appendRows(const QString& path, const QByteArray& rows, QString* error)
{
    filecalls::Error failure;
    bool folderMissing = false;
    Handle file = filecalls::openToAppend(path, &folderMissing, &failure);
    if (file == filecalls::NoFile && folderMissing) {
        // The folder is missing: create it (one level) and try once more.
        const QString dir = QFileInfo(path).path();
        if (!filecalls::createFolder(dir, &failure)) {
            tell(error, dir, failure.reason);
            return AppendResult::NotWritten;
        }
        file = filecalls::openToAppend(path, nullptr, &failure);
    }
    if (file == filecalls::NoFile) {
        tell(error, path, failure.reason);
        return AppendResult::NotWritten;
    }

    filecalls::State before;
    if (!filecalls::state(file, &before, &failure)) {
        filecalls::closeQuietly(file);
        tell(error, path, failure.reason);
        return AppendResult::NotWritten;
    }
    const QByteArray bytes
        = lastAppend.endsWhole(before) ? rows : rowEndRepair(file, before.size) + rows;
    if (!filecalls::appendAll(file, bytes.constData(), bytes.size(), &failure)) {
        // Leave no half row behind; should that fail too, the repair before
        // the next row ends what remains.
        filecalls::cutBack(file, path, before.size);
        filecalls::closeQuietly(file);
        tell(error, path, failure.reason);
        return AppendResult::NotWritten;
    }
    lastAppend.remember(before, before.size + bytes.size());
    if (const int closeError = closeCall.load()(file); closeError != 0) {
        tell(error, path, systemErrorText(closeError));
        return AppendResult::CloseFailed;
    }
    return AppendResult::Written;
}

bool syncRows(const QString& path, QString* error)
{
    filecalls::Error failure;
    const Handle file = filecalls::openToSync(path, &failure);
    if (file == filecalls::NoFile) {
        tell(error, path, failure.reason);
        return false;
    }
    const int syncError = syncCall.load()(file);
    filecalls::closeQuietly(file);
    if (syncError == 0)
        return true;
    tell(error, path, systemErrorText(syncError));
    return false;
}

RowFileCalls systemRowFileCalls()
{
    return RowFileCalls{filecalls::closeFile, filecalls::syncFile};
}

RowFileCalls setRowFileCalls(RowFileCalls calls)
{
    return RowFileCalls{closeCall.exchange(calls.closeFile), syncCall.exchange(calls.syncFile)};
}

} // namespace zelto
