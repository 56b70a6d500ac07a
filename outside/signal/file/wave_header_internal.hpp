// Plain PCM headers for the WAVE files that do not need the extensible form.
#pragma once

namespace velmsig {

// Rewrites, in place, the extensible header of a finished RIFF WAVE file held
// by fd as a plain PCM one (format tag 1) when the samples are integers of at
// most 16 bits in one or two channels; many older readers know only that form.
// The bytes the longer header used become a JUNK chunk, so no sample moves.
// Other files are left alone.  False only when reading or writing fails.
bool plain_wave_header(int fd);

}  // namespace velmsig
