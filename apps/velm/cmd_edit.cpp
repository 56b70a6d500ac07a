// velm edit: a sequence of edits run in order on a sound, saved at the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "apps/velm/progress.hpp"
#include "outside/base/blbase.h"
#include "apps/velm/tool.hpp"
#include "core/velmtimeconv.h"
#include "edit/velmedit.h"
#include "edit/velmselection.h"
#include "edit/velmundo.h"

namespace {

// Passed to decline() when the arguments do not parse, or when IN or OUT is missing.
const char kUsage[] =
    "usage: velm edit IN OUT [--format TEXT] OPERATION...\n"
    "operations, run in order:\n"
    "  --select FROM:TO       select FROM .. TO seconds (replacing the selection)\n"
    "  --add-select FROM:TO   add FROM .. TO seconds to the selection\n"
    "  --select-all           select everything\n"
    "  --copy | --cut         keep the selection (cut also removes it)\n"
    "  --paste                put what was kept at the cursor or over the first selection\n"
    "  --clear | --trim       remove the selection | keep only the selection\n"
    "  --silence | --reverse  over the selection, or everything when nothing is selected\n"
    "  --effect SCRIPT        run an effect script over the selection, e.g. \"amplify[db=-6]\",\n"
    "                         \"loudness[target=-23,ceiling=-1]\", \"tempo[factor=1.1]\", \"pitch[semitones=-2]\",\n"
    "                         \"lv2[uri=URI,SYMBOL=VALUE]\" (see velm plugins)\n"
    "  --remove-dc            take the DC offset away\n"
    "  --undo | --redo        take back the last step | bring back the last step taken back\n"
    "  --append FILE          add FILE at the end\n";

// One step as it was typed: the option with its dashes, and its value, which is empty for options
// that take none.
struct Operation {
    std::string name;
    std::string value;
};

// The operations keep their command-line order, and that is the order in which they run.
struct EditArgs {
    const char *in = nullptr;
    const char *out = nullptr;
    const char *format = "AUTO";
    std::vector<Operation> operations;
};

// Options that stand alone. take() checks them before looking at the value, so they never use up
// the argument that follows.
const char *const kAlone[] = {"--select-all", "--copy", "--cut", "--paste", "--clear",
                              "--trim",       "--silence", "--reverse", "--remove-dc", "--undo", "--redo"};
// Options that take the next argument as their value.
const char *const kWithValue[] = {"--select", "--add-select", "--effect", "--append"};

velmtool::Took take(EditArgs *args, const char *option, const char *value)
{
    using velmtool::Took;
    // A word without a leading dash fills IN first and then OUT.
    if (option[0] != '-') return velmtool::word_into(args->in ? &args->out : &args->in, option);
    for (const char *name : kAlone)
        if (std::strcmp(option, name) == 0) {
            args->operations.push_back({option, ""});
            return Took::Alone;
        }
    // Without a value, nothing else, --format included, can be taken.
    if (!value) return Took::Nothing;
    if (std::strcmp(option, "--format") == 0) {
        args->format = value;
        return velmtool::value_if(*value != '\0');
    }
    for (const char *name : kWithValue)
        if (std::strcmp(option, name) == 0) {
            // from and to are only for checking and are thrown away; run() parses the range again
            // when the step runs.
            double from, to;
            // Only --select and --add-select contain "select", so only their values must be
            // FROM:TO ranges. A bad range fails while parsing, before any step has run.
            const bool range = std::strstr(name, "select") != nullptr;
            if (range && !velmtool::parse_range(value, &from, &to)) return Took::BadValue;
            args->operations.push_back({option, value});
            // An empty value is refused, for example --effect "".
            return velmtool::value_if(*value != '\0');
        }
    return Took::Nothing;
}

// Runs one operation; false with a message on failure.
bool run(VELMAUDIO doc, const Operation &op, AUDIOSIGNAL **kept)
{
    const char *name = op.name.c_str();
    // Takes a new clip and destroys the one kept before. A null result from Copy or Cut keeps the
    // old clip and fails the step.
    auto replace_kept = [kept](AUDIOSIGNAL *signal) {
        if (!signal) return false;
        AUDIOSIGNAL_Destroy(*kept);
        *kept = signal;
        return true;
    };
    if (op.name == "--select" || op.name == "--add-select") {
        double from = 0, to = 0;
        // The result is ignored because take() already accepted this range.
        velmtool::parse_range(op.value.c_str(), &from, &to);
        int64_t begin, end;
        // The step fails when sample_range refuses the range in this document.
        if (!velmtool::sample_range(doc, from, to, &begin, &end)) return false;
        return op.name == "--select" ? VELMAUDIO_SelectAudio(doc, begin, end) : VELMAUDIO_AddSelection(doc, begin, end);
    }
    if (op.name == "--select-all") return VELMAUDIO_SelectAll(doc);
    if (op.name == "--copy") return replace_kept(VELMAUDIO_Copy(doc));
    if (op.name == "--cut") return replace_kept(VELMAUDIO_Cut(doc, nullptr));
    // A paste with nothing kept yet fails the step without calling the library.
    if (op.name == "--paste") return *kept && VELMAUDIO_Paste(doc, *kept, nullptr);
    if (op.name == "--clear") return VELMAUDIO_Clear(doc, nullptr);
    if (op.name == "--trim") return VELMAUDIO_Trim(doc, nullptr);
    if (op.name == "--silence") return VELMAUDIO_Silence(doc, nullptr);
    if (op.name == "--reverse") return VELMAUDIO_Reverse(doc, nullptr);
    if (op.name == "--effect") return VELMAUDIO_TransformSelection(doc, op.value.c_str(), nullptr);
    if (op.name == "--remove-dc") return VELMAUDIO_RemoveDC(doc, nullptr);
    if (op.name == "--undo") return VELMAUDIO_Undo(doc);
    if (op.name == "--redo") return VELMAUDIO_Redo(doc);
    // This is the only step run under with_progress.
    if (op.name == "--append")
        return velmtool::with_progress([&] { return VELMAUDIO_AppendFromFile(doc, op.value.c_str(), "AUTO", nullptr); });
    std::fprintf(stderr, "velm: unknown operation '%s'\n", name);
    return false;
}

// Keeps the last error the library logs, to say why a step failed.
void keep_error(int kind, int, const char *message, void *user)
{
    // Only errors are kept, and each one overwrites the one before, so reason holds the most
    // recent error of the step.
    if (kind == BLDEBUG_KIND_ERROR) *static_cast<std::string *>(user) = message;
}

} // namespace

namespace velmtool {

int run_edit(int argc, char **argv)
{
    EditArgs args;
    const char *bad = nullptr;
    const auto option = [&args](const char *text, const char *value) { return take(&args, text, value); };
    // Both IN and OUT are required.
    if (!walk_arguments(argc, argv, option, &bad) || !args.in || !args.out) return decline(argc, argv, bad, kUsage);
    VELMAUDIO doc = open_input(args.in);
    if (!doc) return 1;
    AUDIOSIGNAL *kept = nullptr;
    bool ok = true;
    std::string reason;
    // The sink is installed only around the steps. reason stays alive until the sink is removed
    // below.
    BLDEBUG_SetSink(keep_error, &reason);
    // Stops at the first failing step; the steps after it are not run.
    for (size_t i = 0; ok && i < args.operations.size(); ++i) {
        const Operation &op = args.operations[i];
        // Cleared for each step so that a message from an earlier step is not blamed on this one.
        reason.clear();
        if (!run(doc, op, &kept)) {
            // Prints, for example, "step 2 (--effect amplify[db=-6]) failed (message)". The space
            // and value appear only when the value is not empty, and the parentheses only when a
            // reason was logged.
            std::fprintf(stderr, "velm: step %zu (%s%s%s) failed%s%s%s; '%s' was not written\n", i + 1, op.name.c_str(),
                         op.value.empty() ? "" : " ", op.value.c_str(), reason.empty() ? "" : " (",
                         reason.c_str(), reason.empty() ? "" : ")", args.out);
            ok = false;
        }
    }
    BLDEBUG_SetSink(nullptr, nullptr);
    // Saved only when every step succeeded, so a failed step leaves OUT unwritten.
    if (ok && !velmtool::with_progress([&] { return VELMAUDIO_SaveAs(doc, args.out, args.format); })) {
        std::fprintf(stderr, "velm: cannot write '%s' as %s: %s\n", args.out, args.format,
                     velmtool::why(args.out, true, AUDIOSIGNAL_GetLastError()).c_str());
        ok = false;
    }
    // The kept clip and the document are released whether the steps and the save succeeded or not.
    AUDIOSIGNAL_Destroy(kept);
    VELMAUDIO_Close(doc);
    return ok ? 0 : 1;
}

} // namespace velmtool
