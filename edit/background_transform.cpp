// An effect over the document's selections on a worker thread: the worker
// runs it over the same ranges of a duplicate of the signal, and the result
// replaces the signal as one undo step once it is done.
#include <string>
#include <vector>

#include "core/background_internal.hpp"
#include "core/velmbackground.h"
#include "edit/edit_internal.hpp"

namespace {

class TransformTask final : public velm::background::Task {
public:
    TransformTask(AUDIOSIGNAL *snapshot, std::string effect, std::string label, std::vector<velm::Range> ranges)
        : snapshot_(snapshot), effect_(std::move(effect)), label_(std::move(label)), ranges_(std::move(ranges))
    {
    }
    ~TransformTask() override { AUDIOSIGNAL_Destroy(snapshot_); }

    bool run() override
    {
        before_ = AUDIOSIGNAL_NumSamples(snapshot_);
        return velm::over_ranges(snapshot_, ranges_, [this](int flag, int64_t begin, int64_t end) {
            return AUDIOSIGNAL_ApplyEffectEx(snapshot_, flag, begin, end, effect_.c_str()) != 0;
        });
    }

    bool apply(VELMAUDIO doc) override
    {
        const bool resized = AUDIOSIGNAL_NumSamples(snapshot_) != before_;
        AUDIOSIGNAL *fresh = snapshot_;
        snapshot_ = nullptr;
        if (!velm::install_signal(doc, fresh, label_.c_str())) return false;
        if (resized) velm::reselect(doc, ranges_);
        return true;
    }

private:
    AUDIOSIGNAL *snapshot_;
    std::string effect_;
    std::string label_;
    std::vector<velm::Range> ranges_;
    int64_t before_ = 0;
};

} // namespace

int VELMAUDIO_StartTransform(VELMAUDIO doc, const char *effect, const char *label)
{
    if (!doc || !doc->signal || !effect) return 0;
    if (velm::background::refuse_busy(doc) || !VELMAUDIO_Editable(doc)) return 0;
    AUDIOSIGNAL *snapshot = velm::background::snapshot(doc);
    if (!snapshot) return 0;
    auto task = std::make_unique<TransformTask>(snapshot, effect, label ? label : "FX Transform",
                                                velm::selection_ranges(doc));
    return velm::background::start(doc, std::move(task)) ? 1 : 0;
}
