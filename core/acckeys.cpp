// Translation of the shell's key and button bits into the library's flags.
#include "core/velmacckeys.h"

namespace {

struct KeyMap {
    uint32_t shell;
    uint32_t library;
};

// Each row maps one shell bit to the library flags it sets; VELMSHELLKEY_ALT sets two flags, and
// VELMKEY_OTHER comes from either ALT or OTHER.
const KeyMap kKeys[] = {
    {VELMSHELLKEY_PRIMARY, VELMKEY_BUTTON_PRIMARY},
    {VELMSHELLKEY_ZOOMBOX, VELMKEY_ZOOMBOX},
    {VELMSHELLKEY_SHIFT, VELMKEY_EXTEND},
    {VELMSHELLKEY_CONTROL, VELMKEY_ADD},
    {VELMSHELLKEY_THIRD, VELMKEY_BUTTON_THIRD},
    {VELMSHELLKEY_ALT, VELMKEY_REGION_SELECT | VELMKEY_OTHER},
    {VELMSHELLKEY_OTHER, VELMKEY_OTHER},
};

} // namespace

uint32_t VELMDEFINES_TranslateAccKeys(uint32_t keys)
{
    uint32_t flags = 0;
    // Shell bits absent from the table are dropped, so zero input yields zero.
    for (const KeyMap &k : kKeys)
        if (keys & k.shell) flags |= k.library;
    return flags;
}

uint32_t VELMAUDIO_TranslateAccKeys(uint32_t keys)
{
    return VELMDEFINES_TranslateAccKeys(keys);
}
