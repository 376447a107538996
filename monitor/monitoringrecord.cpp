/*
 * Gives each label its fixed text as a string literal, so callers may keep the pointer but must
 * not free it.
 */
#include "monitor/monitoringrecord.h"

namespace zelto {

const char* behaviourText(Behaviour b)
{
    switch (b) {
    case Behaviour::None:
        return "";
    case Behaviour::Recording:
        return "Recording...";
    case Behaviour::Sitting:
        return "sitting";
    case Behaviour::Standing:
        return "standing";
    case Behaviour::Break:
        return "break";
    }
    // A value outside the enumerators reads as empty, like None.
    return "";
}

} // namespace zelto
