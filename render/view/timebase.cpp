// Time bases: the first sample of every pixel column, on a grid that stays put
// while the view scrolls, and the conversions through them.
#include <algorithm>
#include <cmath>

#include "render/view/drawer_internal.hpp"

namespace velm::view {

// Grows the position buffer to columns + 1 entries, so the right edge of the last column is kept
// too. A buffer already large enough is kept as it is. On a grow, count and step are reset to 0 so
// that the next prepare_time_base recomputes instead of taking its early return. If the allocation
// fails, the old buffer stays and false is returned.
bool reserve_time_base(BLMEM pool, VELMTIMEBASE *base, int columns)
{
    const int needed = columns + 1;
    if (needed <= base->capacity) return true;
    auto *positions = static_cast<double *>(BLMEM_New(pool, sizeof(double) * static_cast<size_t>(needed)));
    if (!positions) return false;
    if (base->positions) BLMEM_Delete(pool, base->positions);
    base->positions = positions;
    base->capacity = needed;
    base->count = 0;
    base->step = 0.0;
    return true;
}

// Computed from the index, never accumulated, so a shifted time base equals
// one prepared afresh for the new window.
double column_position(const VELMTIMEBASE *base, int column)
{
    // Example: origin 10, step 100, column 4 gives 14 * 100 = 1400 samples, unless limit is
    // smaller.
    return std::min(static_cast<double>(base->origin + column) * base->step, base->limit);
}

namespace {

void fill_positions(VELMTIMEBASE *base)
{
    // Fills count + 1 entries; positions[count] is the far edge of the last column.
    for (int i = 0; i <= base->count; ++i) base->positions[i] = column_position(base, i);
}

} // namespace

// Needs reserve_time_base for at least columns first. Two columns are the minimum because the step
// divides by columns - 1.
bool prepare_time_base(VELMTIMEBASE *base, double start, double end, int columns, int64_t signal_length)
{
    if (start == end || columns < 2 || columns + 1 > base->capacity) {
        BLDEBUG_Log(0, "(VELMDRAW)_PrepareTimeBase: Unable to prepare timebase possible division by zero!");
        return false;
    }
    const auto rounded_start = static_cast<int64_t>(std::llround(start));
    const auto rounded_end = static_cast<int64_t>(std::llround(end));
    // The same rounded window and column count on a base that already has a step reuse the
    // positions.
    if (base->start == rounded_start && base->end == rounded_end && base->count == columns && base->step > 0.0)
        return true;
    // Example: start 1000, end 2000, 11 columns gives step 100, origin 10 and positions 1000, 1100
    // .. 2000.
    base->step = (end - start) / (columns - 1);
    // Positions are clamped to the larger of the signal length and the view end.
    base->limit = std::round(std::max(static_cast<double>(signal_length), end));
    // The start snapped to a whole number of steps keeps the columns on one
    // grid while the view scrolls, so moved columns stay valid.
    base->origin = std::llround(std::round(start) / base->step);
    base->count = columns;
    base->start = rounded_start;
    base->end = rounded_end;
    fill_positions(base);
    return true;
}

// Shifts the grid by whole columns with an unchanged step and count; a positive columns moves it
// to later samples. Example: origin 10, step 100, columns 3 makes positions[0] 1300. A base not
// yet prepared is left alone.
void offset_time_base(VELMTIMEBASE *base, int columns, double start, double end, int64_t signal_length)
{
    if (base->count < 1 || base->step <= 0.0) return;
    base->origin += columns;
    base->limit = std::round(std::max(static_cast<double>(signal_length), end));
    base->start = static_cast<int64_t>(std::llround(start));
    base->end = static_cast<int64_t>(std::llround(end));
    fill_positions(base);
}

// Reads positions[0] and positions[count], so the base must be prepared; key_matches checks this
// before calling.
DataKey key_for(const VELMTIMEBASE *base, uint64_t change_time)
{
    DataKey key;
    key.count = base->count;
    key.start = static_cast<int64_t>(std::llround(base->positions[0]));
    key.end = static_cast<int64_t>(std::llround(base->positions[base->count]));
    key.changeTime = change_time;
    return key;
}

bool key_matches(const DataKey &key, const VELMTIMEBASE *base, uint64_t change_time)
{
    if (!base->positions || base->count < 1) return false;
    const DataKey now = key_for(base, change_time);
    return key.count == now.count && key.start == now.start && key.end == now.end && key.changeTime == now.changeTime;
}

} // namespace velm::view

const VELMTIMEBASE *VELMDRAW_MainTimeBase(VELMDRAW drawer)
{
    return drawer ? &drawer->mainBase : nullptr;
}

const VELMTIMEBASE *VELMDRAW_NavigatorTimeBase(VELMDRAW drawer)
{
    return drawer ? &drawer->navigatorBase : nullptr;
}

double VELMDRAW_TBConvertRealXtoDisplayX(const VELMTIMEBASE *base, double sample)
{
    if (!base || !base->positions || base->step <= 0.0) return -1.0;
    // Example: positions[0] 1000, step 100, sample 1250 gives column 2.5.
    return (sample - base->positions[0]) / base->step;
}

double VELMDRAW_TBConvertDisplayXtoRealX(const VELMTIMEBASE *base, double column)
{
    if (!base || !base->positions || base->step <= 0.0) return -1.0;
    // The inverse: with the same base, column 2.5 gives 1250.
    return base->positions[0] + column * base->step;
}

double VELMDRAW_ConvertRealXtoDisplayX(VELMDRAW drawer, double sample)
{
    // A null drawer yields a null base and so -1.
    return VELMDRAW_TBConvertRealXtoDisplayX(VELMDRAW_MainTimeBase(drawer), sample);
}

double VELMDRAW_ConvertDisplayXtoRealX(VELMDRAW drawer, double column)
{
    return VELMDRAW_TBConvertDisplayXtoRealX(VELMDRAW_MainTimeBase(drawer), column);
}
