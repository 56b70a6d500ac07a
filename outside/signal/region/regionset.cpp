// The region set of a signal: creation, time order, the edit hooks that move
// regions with the audio, nesting and the shares of children.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "outside/signal/audiosignal.h"
#include "outside/signal/region/region_internal.hpp"

namespace velmsig {

namespace {

// The track number is kept in these bits of a region's flags and every other bit is a flag. Track
// tests therefore mask with it, and add() clears these bits before putting the track in.
constexpr uint32_t kTrackBits = AUDIOREGION_TRACK_MASK;

// Regions store begin and length in seconds, so the end is always derived from them.
double end_of(const Region *r) { return r->begin + r->length; }

// A share is the child's span as fractions of its parent's span. For a parent at 2 s with length 4
// s and a child at 3 s with length 1 s, share_begin is 0.25 and share_length is 0.25. A top-level
// region gets 0 and 1. A child of a zero-length parent gets 0 and 0, which avoids dividing by
// zero.
void update_share(Region *r)
{
    const Region *p = r->parent;
    if (!p || p->length <= 0.0) {
        r->share_begin = 0.0;
        r->share_length = p ? 0.0 : 1.0;
        return;
    }
    r->share_begin = (r->begin - p->begin) / p->length;
    r->share_length = r->length / p->length;
}

// Runs depth first through every descendant. It is needed after a region's own span changes,
// because every child's fractions are relative to that span.
void update_shares_below(Region *r)
{
    for (Region *c : r->children) {
        update_share(c);
        update_shares_below(c);
    }
}

// Walks the parent links upward only, so r itself never counts as its own descendant.
bool is_descendant(const Region *r, const Region *of)
{
    for (const Region *p = r->parent; p; p = p->parent)
        if (p == of) return true;
    return false;
}

// Counts ancestors, so a top-level region has depth 0.
int depth_of(const Region *r)
{
    int depth = 0;
    for (const Region *p = r->parent; p; p = p->parent) ++depth;
    return depth;
}

// The longest chain of children below r; a region without children has height 0. set_parent adds
// this to the new parent's depth to keep nesting within kMaxDepth.
int height_of(const Region *r)
{
    int height = 0;
    for (const Region *c : r->children) height = std::max(height, 1 + height_of(c));
    return height;
}

}  // namespace

// A strict order: earlier begin first, then shorter length, then lower serial. add() and
// copy_from() hand out serials one by one, so two regions of a set with equal spans still fall
// into creation order.
bool region_before(const Region *a, const Region *b)
{
    if (a->begin != b->begin) return a->begin < b->begin;
    if (a->length != b->length) return a->length < b->length;
    return a->serial < b->serial;
}

// A record maps back to its Region only when its identity names a Region whose own identity is
// itself, as add() and copy_from() set it. Any other identity, or a null record, gives null.
Region *resolve(const AUDIOREGION *record)
{
    if (!record || !record->identity) return nullptr;
    auto *live = static_cast<Region *>(record->identity);
    return live->identity == live ? live : nullptr;
}

RegionSet::RegionSet(RegionHost *host) : host_(host) {}
RegionSet::~RegionSet() = default;

AUDIOSIGNAL *RegionSet::signal() const { return host_ ? host_->region_signal() : nullptr; }

// A missing host or a non-positive rate gives 0, which every conversion below treats as "no rate".
int RegionSet::sample_rate() const
{
    const int rate = host_ ? host_->region_sample_rate() : 0;
    return rate > 0 ? rate : 0;
}

// For example, 96000 frames at 48000 Hz give 2.0 s. Without a rate or frames the signal is treated
// as 0 s long.
double RegionSet::duration() const
{
    const int rate = sample_rate();
    const int64_t frames = host_ ? host_->region_frames() : 0;
    return rate > 0 && frames > 0 ? double(frames) / rate : 0.0;
}

// Rounds to the nearest sample: 1.5 s at 44100 Hz gives 66150. With no rate every time maps to
// sample 0.
int64_t RegionSet::to_sample(double seconds) const
{
    return int64_t(std::llround(seconds * sample_rate()));
}

double RegionSet::to_seconds(int64_t sample) const
{
    const int rate = sample_rate();
    return rate > 0 ? double(sample) / rate : 0.0;
}

// Rejects non-finite times, a track outside [0, AUDIOREGION_MAX_TRACKS), a full set, and a label
// or comment longer than kMaxText. It then orders the two ends and clamps them into the signal.
// For example, begin 5 and end 3 in a 4 s signal become 3 and 5, and then 3 and 4, giving a region
// of length 1.
Region *RegionSet::add(double begin, double end, int track, uint32_t flags, const char *label,
                       const char *comment)
{
    if (!std::isfinite(begin) || !std::isfinite(end) || track < 0 ||
        track >= AUDIOREGION_MAX_TRACKS || regions_.size() >= kMaxRegions ||
        (label && std::strlen(label) > kMaxText) || (comment && std::strlen(comment) > kMaxText))
        return nullptr;
    if (end < begin) std::swap(begin, end);
    // With a duration of 0 both ends clamp to 0, so the region becomes a point at the start.
    const double limit = duration();
    begin = std::clamp(begin, 0.0, limit);
    // Clamping end from begin keeps the length from going negative.
    end = std::clamp(end, begin, limit);

    auto region = std::make_unique<Region>();
    Region *r = region.get();
    // Any track bits the caller passed in flags are dropped, and the track number takes their
    // place.
    r->flags = (flags & ~kTrackBits) | uint32_t(track);
    r->spare = 0;
    r->begin = begin;
    r->length = end - begin;
    // A self-pointing identity is what resolve() checks to tell a live region from any other.
    r->identity = r;
    r->set = this;
    if (label) r->label = label;
    if (comment) r->comment = comment;
    r->serial = next_serial_++;
    // The set owns the region through its unique_ptr, so the returned pointer stays valid when
    // regions_ grows.
    regions_.push_back(std::move(region));
    return r;
}

// A region fails the test if it carries any of skip_flags. tracks is a bit mask of track numbers,
// where 0 means every track. The time test works in samples, applies only when q.end > q.begin,
// and counts touching as overlapping. At 1000 Hz, a region from 1.0 s to 2.0 s covers samples
// 1000–2000, so a query for 2000–3000 still matches it. The optional filter is asked last.
bool RegionSet::matches(const Region *r, const RegionQuery &q) const
{
    if (r->flags & q.skip_flags) return false;
    if (q.tracks && !(q.tracks & (1u << (r->flags & kTrackBits)))) return false;
    if (q.end > q.begin &&
        (to_sample(end_of(r)) < q.begin || to_sample(r->begin) > q.end))
        return false;
    return !q.filter || q.filter(r);
}

// regions_ is kept in creation order, so the result is sorted to come out in time order
// (region_before).
std::vector<Region *> RegionSet::select(const RegionQuery &q) const
{
    std::vector<Region *> out;
    for (const auto &owned : regions_)
        if (matches(owned.get(), q)) out.push_back(owned.get());
    std::sort(out.begin(), out.end(), region_before);
    return out;
}

// Runs the same test as select() but neither collects nor sorts.
size_t RegionSet::count(const RegionQuery &q) const
{
    return size_t(std::count_if(regions_.begin(), regions_.end(),
                                [&](const auto &owned) { return matches(owned.get(), q); }));
}

// Skips deleted regions, other tracks (unless track < 0) and from itself. With after set it keeps
// the earliest region that follows from; otherwise it keeps the latest region that precedes it.
// With from null, this gives the first or the last region of the track.
Region *RegionSet::nearest(const Region *from, int track, bool after) const
{
    // One pass, no sorting: walking a long track step by step stays linear per step.
    Region *best = nullptr;
    for (const auto &owned : regions_) {
        Region *r = owned.get();
        if ((r->flags & AUDIOREGION_FLAG_DELETED) ||
            (track >= 0 && int(r->flags & kTrackBits) != track) || r == from)
            continue;
        // Regions on the wrong side of from, in region_before order, are passed over.
        if (from && (after ? !region_before(from, r) : !region_before(r, from))) continue;
        if (!best || (after ? region_before(r, best) : region_before(best, r))) best = r;
    }
    return best;
}

std::vector<Region *> RegionSet::track_regions(int track) const
{
    RegionQuery q;
    q.skip_flags = AUDIOREGION_FLAG_DELETED;
    // A negative track leaves tracks at 0, which selects every track.
    if (track >= 0) q.tracks = 1u << track;
    return select(q);
}

// Inserting frames at sample at moves regions that begin at or after it and lengthens regions that
// span it. Regions ending at or before it stay as they are. For example, 4800 frames at 48000 Hz
// give a shift of 0.1 s. With at at 1.0 s, a region from 0.5 s to 1.5 s grows to 1.1 s long, and a
// region at 2.0 s moves to 2.1 s.
void RegionSet::on_insert(int64_t at, int64_t frames)
{
    if (frames <= 0 || at < 0 || sample_rate() == 0) return;
    // Recording appends from its own thread: regions it does not move are
    // not written at all.
    const double shift = to_seconds(frames);
    bool moved = false;
    for (const auto &owned : regions_) {
        Region *r = owned.get();
        const int64_t b = to_sample(r->begin), e = to_sample(end_of(r));
        // A point region lying exactly at the insertion sample moves, because at <= b.
        if (at <= b)
            r->begin += shift;
        else if (at < e)
            r->length += shift;
        else
            continue;
        moved = true;
    }
    // Shares are recomputed only when some span changed, since each region's share depends on its
    // parent's span.
    if (moved) adjust_child_shares();
}

// Removes the frames in [at, at + frames). Regions after the cut move back by the cut's length in
// seconds. Regions overlapping it are rebuilt from sample positions and flagged as changed. A
// region whose span the cut removed entirely is also flagged as deleted, but it stays in the set.
void RegionSet::on_remove(int64_t at, int64_t frames)
{
    if (frames <= 0 || at < 0 || sample_rate() == 0) return;
    const int64_t stop = at + frames;
    bool moved = false;
    for (const auto &owned : regions_) {
        Region *r = owned.get();
        const int64_t b = to_sample(r->begin), e = to_sample(end_of(r));
        if (e <= at) continue;                       // wholly before the cut
        moved = true;
        if (b >= stop) {                             // wholly after it
            r->begin -= to_seconds(frames);
            continue;
        }
        // For example, cutting 50 frames at sample 100 (stop 150) leaves 120–200 as 100–150 and
        // 50–120 as 50–100. The region 110–140 collapses to 100–100 and is marked gone. A point at
        // 120 also becomes 100 and is gone because b > at. A point at exactly 100 never reaches
        // here, since e <= at.
        const int64_t nb = std::min(b, at);
        const int64_t ne = e >= stop ? e - frames : at;
        // The cut took all of the region's audio (or the point it marked).
        const bool gone = ne == nb && (e > b || b > at);
        r->begin = to_seconds(nb);
        r->length = to_seconds(ne - nb);
        if (gone) r->flags |= AUDIOREGION_FLAG_DELETED;
        r->flags |= AUDIOREGION_FLAG_CHANGED;
    }
    if (moved) adjust_child_shares();
}

// Appends copies of another set's regions until kMaxRegions is reached, so a full set copies only
// a leading part. Parent links are rebuilt in a second pass, once every copy exists, and only
// where the parent was copied too. Track names join the known ones, but a number already named
// here keeps its name.
void RegionSet::copy_from(const RegionSet &other)
{
    std::unordered_map<const Region *, Region *> copies;
    for (const auto &owned : other.regions_) {
        const Region *src = owned.get();
        if (regions_.size() >= kMaxRegions) break;
        auto region = std::make_unique<Region>();
        Region *r = region.get();
        // Copies the record fields. The lines below then point identity, set and serial at this
        // set, because a shared identity would make resolve() treat the copy as the source.
        static_cast<AUDIOREGION &>(*r) = *src;
        r->identity = r;
        r->set = this;
        r->label = src->label;
        r->comment = src->comment;
        r->share_begin = src->share_begin;
        r->share_length = src->share_length;
        r->serial = next_serial_++;
        copies[src] = r;
        regions_.push_back(std::move(region));
    }
    for (const auto &[src, r] : copies) {
        if (!src->parent) continue;
        auto it = copies.find(src->parent);
        if (it == copies.end()) continue;
        r->parent = it->second;
        it->second->children.push_back(r);
    }
    track_names_.insert(other.track_names_.begin(), other.track_names_.end());
}

namespace {

// Gives a region a new span and fits its descendants into it: scaled by
// their shares, or kept where they are, cut to the span, with the edges that
// touched a moved edge following it.
void reshape(Region *r, double nb, double ne, int mode, double near)
{
    // The old edges are kept so that child edges lying on them can follow the move.
    const double ob = r->begin, oe = end_of(r);
    r->begin = nb;
    r->length = ne - nb;
    // In scale mode a child keeps its fraction of the span. Going from 0–10 s to 0–20 s with
    // shares 0.5 and 0.25, a child becomes 10–15 s. Otherwise a child stays put, except that an
    // edge within near of a moved edge goes with it. A child from 2 to 10 s under a parent whose
    // end moves from 10 to 20 s becomes 2–20 s.
    for (Region *c : r->children) {
        double cb = c->begin, ce = end_of(c);
        if (mode & AUDIOREGION_CHANGE_SCALE) {
            cb = nb + c->share_begin * (ne - nb);
            ce = cb + c->share_length * (ne - nb);
        } else {
            if (std::fabs(cb - ob) < near) cb = nb;
            if (std::fabs(ce - oe) < near) ce = ne;
        }
        // The clamps keep each child inside the new span with a non-negative length.
        cb = std::clamp(cb, nb, ne);
        ce = std::clamp(ce, cb, ne);
        // The recursion reads the grandchildren's stored shares, which are still those relative to
        // the child's old span. Callers recompute shares only after reshape returns.
        reshape(c, cb, ce, mode, near);
    }
}

}  // namespace

// Moves one edge, keeping the end from crossing the begin (and the begin from crossing the end).
// It also keeps the region within its parent, or within [0, duration] for a top-level region.
// Edges of descendants count as touching when they lie within half a sample, which at 48000 Hz is
// about 10.4 µs.
bool RegionSet::change_edge(Region *r, double time, bool end, int mode)
{
    if (!r || (r->flags & AUDIOREGION_FLAG_DELETED) || !std::isfinite(time)) return false;
    // These bounds are the parent's span, or the whole signal for a top-level region.
    const double lo = r->parent ? r->parent->begin : 0.0;
    const double hi = r->parent ? end_of(r->parent) : duration();
    double nb = r->begin, ne = end_of(r);
    // The min and max keep each clamp's low bound at or below its high bound even when the region
    // already lies outside its bounds. Without them std::clamp would receive a reversed range.
    if (end)
        ne = std::clamp(time, nb, std::max(nb, hi));
    else
        nb = std::clamp(time, std::min(lo, ne), ne);
    const int rate = sample_rate();
    reshape(r, nb, ne, mode, rate > 0 ? 0.5 / rate : 1e-9);
    // The region's own share and then every share below it are recomputed, because reshape changed
    // spans without updating them.
    update_share(r);
    update_shares_below(r);
    r->flags |= AUDIOREGION_FLAG_CHANGED;
    return true;
}

// Moves a set of regions by one common number of frames. Zero frames succeed at once, and without
// a sample rate nothing moves. Null, foreign and deleted entries are ignored. False means that
// nothing was left to move.
bool RegionSet::offset(const std::vector<Region *> &regions, int64_t frames)
{
    if (frames == 0) return true;
    if (sample_rate() == 0) return false;
    // Regions inside another moving region move with it, not on their own.
    std::unordered_set<const Region *> moving;
    for (Region *r : regions)
        if (r && r->set == this && !(r->flags & AUDIOREGION_FLAG_DELETED)) moving.insert(r);
    std::vector<Region *> tops;
    for (Region *r : regions) {
        if (!moving.count(r)) continue;
        bool inner = false;
        for (const Region *p = r->parent; p && !inner; p = p->parent) inner = moving.count(p) > 0;
        // A region listed twice, or whose ancestor also moves, is not added, so no region is
        // shifted twice.
        if (!inner && std::find(tops.begin(), tops.end(), r) == tops.end()) tops.push_back(r);
    }
    if (tops.empty()) return false;

    // One shift for all, limited so that each stays within its bounds.
    double shift = to_seconds(frames);
    for (const Region *r : tops) {
        const double lo = r->parent ? r->parent->begin : 0.0;
        const double hi = r->parent ? end_of(r->parent) : duration();
        // Each top narrows the common shift so that it stays inside its own bounds. For example,
        // with a +1 s shift and a region ending at 9.5 s in a 10 s signal, every region moves by
        // 0.5 s. The min and max with 0 keep a region that is already outside its bounds from
        // reversing the range.
        shift = std::clamp(shift, std::min(0.0, lo - r->begin), std::max(0.0, hi - end_of(r)));
    }
    // The group is collected breadth first, so a top's whole subtree moves by the same shift. The
    // descendants' shares therefore stay valid, and only the top's share relative to its own
    // parent is recomputed.
    for (Region *r : tops) {
        std::vector<Region *> group{r};
        for (size_t i = 0; i < group.size(); ++i)
            for (Region *c : group[i]->children) group.push_back(c);
        for (Region *g : group) g->begin += shift;
        r->flags |= AUDIOREGION_FLAG_CHANGED;
        update_share(r);
    }
    return true;
}

// Refuses a region or parent from another set, a region as its own parent, and a parent inside r's
// own subtree, which would make a loop. It also refuses nesting deeper than kMaxDepth: a parent at
// depth 2 taking a region of height 1 needs 2 + 1 + 1 = 4 levels. A null parent makes the region
// top-level.
bool RegionSet::set_parent(Region *r, Region *parent)
{
    if (!r || r->set != this) return false;
    if (parent && (parent->set != this || parent == r || is_descendant(parent, r) ||
                   depth_of(parent) + 1 + height_of(r) > kMaxDepth))
        return false;
    if (r->parent) {
        auto &siblings = r->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), r), siblings.end());
    }
    r->parent = parent;
    if (parent) {
        parent->children.push_back(r);
        const double pb = parent->begin, pe = end_of(parent);
        // A region sticking out of its new parent is cut to the parent's span. Mode 0 with near 0
        // leaves its children in place, only clamped.
        if (r->begin < pb || end_of(r) > pe) {
            const double nb = std::clamp(r->begin, pb, pe);
            reshape(r, nb, std::clamp(end_of(r), nb, pe), 0, 0.0);
        }
    }
    update_share(r);
    update_shares_below(r);
    return true;
}

// Deleting only sets the flag: regions stay owned and every pointer to them stays valid.
void RegionSet::delete_all()
{
    for (const auto &owned : regions_) owned->flags |= AUDIOREGION_FLAG_DELETED;
}

// A negative track clears the flag on every track.
void RegionSet::clear_changed(int only_track)
{
    for (const auto &owned : regions_)
        if (only_track < 0 || int(owned->flags & kTrackBits) == only_track)
            owned->flags &= ~AUDIOREGION_FLAG_CHANGED;
}

// Recomputes every region's share from the current spans. Edit hooks use this after moving
// regions, because the parent and child spans may have moved by different amounts.
void RegionSet::adjust_child_shares()
{
    for (const auto &owned : regions_) update_share(owned.get());
}

// quiet suppresses the host's notice; nothing in the set itself changes here.
void RegionSet::changed(bool quiet)
{
    if (!quiet && host_) host_->regions_changed();
}

// The host's name is used when it answers 1 with a non-empty name. Otherwise the names learned
// through track_number() or copy_from() are used, and an unknown track gives an empty string.
std::string RegionSet::track_name(int number) const
{
    // The parent's name first: tracks it added itself were never asked for.
    char name[AUDIOSIGNAL_TRACKNAME_SIZE] = "";
    int32_t asked = number;
    if (host_ && host_->region_request(AUDIOSIGNAL_CALLBACK_TRACK_NAME, &asked, name) == 1 && name[0]) {
        // The last byte is forced to a terminator in case the host filled the whole buffer.
        name[sizeof name - 1] = '\0';
        return name;
    }
    const auto known = track_names_.find(number);
    return known != track_names_.end() ? known->second : std::string();
}

// Names already known answer without asking the host. The host's number counts only with a reply
// of 1 and a value in [0, AUDIOREGION_MAX_TRACKS), and it is then remembered for later calls. An
// empty name or any refusal gives -1.
int RegionSet::track_number(const std::string &name)
{
    if (name.empty()) return -1;
    for (const auto &[number, known] : track_names_)
        if (known == name) return number;
    int32_t number = -1;
    if (!host_ || host_->region_request(0x10025, const_cast<char *>(name.c_str()), &number) != 1 ||
        number < 0 || number >= AUDIOREGION_MAX_TRACKS)
        return -1;
    track_names_[number] = name;
    return number;
}

}  // namespace velmsig
