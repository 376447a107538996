#include "tools/report/linereader.h"

namespace zelto::report {

LineReader::LineReader(std::size_t chunk)
    : m_chunk(chunk)
    , m_buffer(new char[chunk + Slack]()) // zeroed: the slack is read, never used
{
}

} // namespace zelto::report
