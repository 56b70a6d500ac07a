// Qt's buttons, modifiers and keys as the library's VELMKEY_ bits.  Private
// to libvelm-qt.
#ifndef VELM_QT_INPUT_BITS_HPP
#define VELM_QT_INPUT_BITS_HPP

#include <Qt>
#include <cstdint>

#include "core/velmacckeys.h"

namespace velm::qt {

inline uint32_t button_bits(Qt::MouseButtons buttons)
{
    uint32_t bits = 0;
    if (buttons & Qt::LeftButton) bits |= VELMKEY_BUTTON_PRIMARY;
    if (buttons & Qt::RightButton) bits |= VELMKEY_BUTTON_SECONDARY;
    if (buttons & Qt::MiddleButton) bits |= VELMKEY_BUTTON_THIRD;
    return bits;
}

inline uint32_t modifier_bits(Qt::KeyboardModifiers modifiers)
{
    uint32_t bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= VELMKEY_EXTEND;
    if (modifiers & Qt::ControlModifier) bits |= VELMKEY_ADD;
    if (modifiers & Qt::AltModifier) bits |= VELMKEY_REGION_SELECT;
    if (modifiers & Qt::MetaModifier) bits |= VELMKEY_ZOOMBOX;
    return bits;
}

// The bit of a modifier key itself; 0 for every other key.
inline uint32_t modifier_key_bit(int key)
{
    switch (key) {
    case Qt::Key_Shift: return VELMKEY_EXTEND;
    case Qt::Key_Control: return VELMKEY_ADD;
    case Qt::Key_Alt: return VELMKEY_REGION_SELECT;
    case Qt::Key_Meta: return VELMKEY_ZOOMBOX;
    default: return 0;
    }
}

} // namespace velm::qt

#endif
