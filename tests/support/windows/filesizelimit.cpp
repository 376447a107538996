/*
 * Offers the file size limit as no-ops, with the reason tests can report.
 */
#include "filesizelimit.h"

const char* FileSizeLimit::unavailable()
{
    return "Windows has no limit on the size of the files a process writes, which would stop a "
           "write half way";
}

FileSizeLimit::FileSizeLimit(qint64)
{
}

void FileSizeLimit::lift()
{
}
