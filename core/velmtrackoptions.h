/** @file
 * The option flags of a custom track and their text form, as the
 * configuration and the track settings read them. */
#ifndef VELMTRACKOPTIONS_H
#define VELMTRACKOPTIONS_H

#include <stdint.h>

#include "core/velm_api.h"

VELM_EXTERN_C_BEGIN

/** @{ */
/** Track option flags. */
#define VELMTRACK_NOHORZGRID             0x00001u
#define VELMTRACK_FIRST_VISIBLE          0x00002u
#define VELMTRACK_LAST_VISIBLE           0x00004u
#define VELMTRACK_NOSHOWAUDIOSELECTION   0x00010u
#define VELMTRACK_RGNSQUARECORNER        0x00020u
#define VELMTRACK_SHOWRGNLABEL           0x00080u
#define VELMTRACK_SHOWRGNCOMMENT         0x00100u
#define VELMTRACK_NOOFFSETONRGNMOVE      0x00200u
#define VELMTRACK_NOOFFSETONRGNSELECTION 0x00400u
#define VELMTRACK_ALIGNLABELLEFT         0x00800u
#define VELMTRACK_ALIGNLABELRIGHT        0x01000u
#define VELMTRACK_ALIGNCOMMENTLEFT       0x02000u
#define VELMTRACK_ALIGNCOMMENTRIGHT      0x04000u
#define VELMTRACK_ALLOWPARTIALTEXT       0x08000u
#define VELMTRACK_USEPHONETICFONT        0x10000u
/** @} */

/** The VELMTRACK_ flags of an option text ("SHOWRGNLABEL|NOHORZGRID", ...); 0 for null. */
VELM_API uint32_t VELMDEFINES_DecodeCustomTrackOption(const char *text);
/** The option text of flags into buffer (cut to size); 1, 0 for a null buffer. */
VELM_API int      VELMDEFINES_EncodeCustomTrackOption(uint32_t flags, char *buffer, int size);

VELM_EXTERN_C_END

#endif /* VELMTRACKOPTIONS_H */
