#pragma once

namespace zelto {

// Names the calling thread as debuggers and the system's process tools show
// it; `name` is at most 15 bytes, all the system keeps.
void nameCurrentThread(const char* name);

} // namespace zelto
