// Saving a document on a worker thread: the worker writes a duplicate of the
// signal (sharing its blocks), and the document takes the file once it is
// written, as a blocking save would.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/background_internal.hpp"
#include "core/document_internal.hpp"
#include "core/startup_internal.hpp"
#include "core/velmbackground.h"
#include "outside/signal/audiosignal.h"

namespace {

class SaveTask final : public velm::background::Task {
public:
    SaveTask(AUDIOSIGNAL *snapshot, std::string file_name, std::string format, bool own_file)
        : snapshot_(snapshot), file_name_(std::move(file_name)), format_(std::move(format)), own_file_(own_file)
    {
    }
    ~SaveTask() override { AUDIOSIGNAL_Destroy(snapshot_); }

    bool run() override { return AUDIOSIGNAL_Save(snapshot_, file_name_.c_str(), format_.c_str()) != 0; }

    bool apply(VELMAUDIO doc) override
    {
        AUDIOSIGNAL_AdoptFileBinding(doc->signal, snapshot_);
        velm::adopt_saved_file(doc, file_name_.c_str(), format_.c_str());
        return !own_file_ || velm::save_regions_file(doc);
    }

private:
    AUDIOSIGNAL *snapshot_;
    std::string file_name_;
    std::string format_;
    bool own_file_; // as VELMAUDIO_Save: a regions file follows the audio
};

// The temporary file is made beside the target, so its folder must take
// new files; a folder in the target's place cannot be replaced.
bool writable_target(const std::string &file_name)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(file_name);
    if (target.filename().empty() || fs::is_directory(target, error)) return false;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace

int VELMAUDIO_StartSaveAs(VELMAUDIO doc, const char *file_name, const char *format)
{
    if (!doc || !doc->signal || (doc->state->status & STATUS_NOT_LOADED)) return 0;
    const bool own_file = !file_name;
    if (own_file ? !(doc->state->status & STATUS_HAS_FILE) : !format) return 0;
    if (velm::background::refuse_busy(doc)) return 0;
    AUDIOSIGNAL *snapshot = velm::background::snapshot(doc);
    if (!snapshot) return 0;
    const std::string name = own_file ? doc->fileName : file_name;
    if (!writable_target(name)) {
        AUDIOSIGNAL_Destroy(snapshot);
        velm::set_layer_error(VELM_ERROR_CANNOT_WRITE);
        return 0;
    }
    auto task = std::make_unique<SaveTask>(snapshot, name, own_file ? doc->fileFormat : format, own_file);
    return velm::background::start(doc, std::move(task)) ? 1 : 0;
}
