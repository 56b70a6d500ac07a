// The document lifecycle: creation, open, save, revert, unload, references, the close query, their events.
#include "core/velmaudio.h"
#include "core/velmbackground.h"
#include "core/velmnavigation.h"
#include "edit/velmedit.h"
#include "edit/velmregion.h"
#include "edit/velmselection.h"
#include "edit/velmundo.h"
#include "platform/nativetimer.h"
#include "testaudio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records every event code; answers `answer` to the close query 0x20009 and 1 to everything else.
struct EventLog {
    std::vector<uint32_t> codes;
    std::vector<void *> data1;
    int answer = 1;
    static int handler(const BLNotifyEvent *event, void *user)
    {
        auto *log = static_cast<EventLog *>(user);
        log->codes.push_back(event->event);
        log->data1.push_back(event->data1);
        return event->event == 0x20009 ? log->answer : 1;
    }
    bool saw(uint32_t code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
    // Keeps only codes 0x20001..0x20008, so per-document events do not disturb the ordered
    // sequences the open and save tests compare.
    std::vector<uint32_t> global_only() const
    {
        std::vector<uint32_t> out;
        std::copy_if(codes.begin(), codes.end(), std::back_inserter(out),
                     [](uint32_t c) { return c >= 0x20001 && c <= 0x20008; });
        return out;
    }
};

// Registers the log as the default handler for its lifetime and removes it on destruction, so the
// handler never outlives the log.
struct GlobalEvents {
    EventLog log;
    GlobalEvents() { BLNOTIFY_AddDefaultHandler(EventLog::handler, &log); }
    ~GlobalEvents() { BLNOTIFY_DelDefaultHandler(EventLog::handler, &log); }
};

_audio_format mono8k()
{
    return AUDIO_InitFormat(8000, 1, 16);
}

// A document over a 16-bit WAV tone written into dir.
VELMAUDIO open_tone(const velmtest::TempDir &dir, int channels, int64_t frames, const char *name = "tone.wav")
{
    const std::string path = dir.file(name);
    // Returns null if the file cannot be written, which the callers' ASSERT_NE then catches.
    if (!velmtest::write_audio(path, velmtest::sine(8000, channels, frames), 8000, channels)) return nullptr;
    return VELMAUDIO_Open(path.c_str(), "AUTO");
}

// Makes the document's signal differ from its file.
void modify(VELMAUDIO doc)
{
    // Appends 100 frames of silence and notifies, after which HasChanges reports the document as
    // modified; a 4000-frame tone then holds 4100.
    ASSERT_GT(AUDIOSIGNAL_AppendSilence(VELMAUDIO_GetAudioSignal(doc), 100), 0);
    VELMSTATE_NotifyChanges(doc, 0);
}

} // namespace

TEST(DocumentNew, UntitledNamesCountUpAndOptionTextsDecode)
{
    const _audio_format f = mono8k();
    VELMAUDIO a = VELMAUDIO_New(&f);
    VELMAUDIO b = VELMAUDIO_New(&f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Untitled numbers count across the process, and earlier tests may have used some. The first
    // name is therefore read: plain "untitled" counts as 1, otherwise the number after the 9
    // characters of "untitled ".
    const std::string first = VELMAUDIO_GetFileName(a);
    ASSERT_EQ(first.rfind("untitled", 0), 0u);
    const int n = first == "untitled" ? 1 : std::stoi(first.substr(9));
    EXPECT_EQ(std::string(VELMAUDIO_GetFileName(b)), "untitled " + std::to_string(n + 1));
    // The number closed with `b` is not handed out again, so `c` gets n + 2.
    VELMAUDIO_Close(b);
    VELMAUDIO c = VELMAUDIO_New(&f);
    EXPECT_EQ(std::string(VELMAUDIO_GetFileName(c)), "untitled " + std::to_string(n + 2));
    VELMAUDIO_Close(a);
    VELMAUDIO_Close(c);

    // From a signal: duplicated, or owned from then on.
    AUDIOSIGNAL *mine = AUDIOSIGNAL_CreateSilence(&f, 8000);
    // Flag 1 duplicates: the document holds a different signal, and `mine` still has its 8000
    // samples after the close.
    VELMAUDIO dup = VELMAUDIO_NewFromSignal(mine, 1);
    ASSERT_NE(dup, nullptr);
    EXPECT_NE(VELMAUDIO_GetAudioSignal(dup), mine);
    VELMAUDIO_Close(dup);
    EXPECT_EQ(AUDIOSIGNAL_NumSamples(mine), 8000); // still ours

    // Flag 0 hands `mine` to the document, and the test does not touch `mine` again.
    VELMAUDIO owner = VELMAUDIO_NewFromSignal(mine, 0);
    ASSERT_NE(owner, nullptr);
    // A document made from a signal counts as modified from its first change notification.
    VELMSTATE_NotifyChanges(owner, 0);
    EXPECT_TRUE(VELMAUDIO_HasChanges(owner));
    EXPECT_TRUE(VELMAUDIO_Close(owner)); // no handler refuses: the signal goes with the document
    // Names are matched case-insensitively with spaces trimmed. A "no" name clears only its bit,
    // so the 4u bit survives, a later name overrides an earlier one, and unknown names add
    // nothing.
    EXPECT_EQ(VELMDEFINES_DecodeVelmOptions(0, "editable"), OPTION_EDITABLE);
    EXPECT_EQ(VELMDEFINES_DecodeVelmOptions(OPTION_EDITABLE | 4u, " No_Editable "), 4u);
    EXPECT_EQ(VELMDEFINES_DecodeVelmOptions(0, "EDITABLE|noeditable"), 0u);
    EXPECT_EQ(VELMDEFINES_DecodeVelmOptions(0, "something|else"), 0u);

    // A link document backs the settings.
    velmtest::TempDir dir;
    ASSERT_TRUE(velmtest::write_audio(dir.file("take.wav"), velmtest::sine(8000, 1, 800), 8000, 1));
    const std::string link = dir.file("take.velm");
    // The link names its target relative to itself and marks it not editable, which the next check
    // reads back.
    std::ofstream(link) << "[velm]\nlink.file=take.wav\nlink.options=NOEDITABLE\n";
    VELMAUDIO doc = VELMAUDIO_Open(link.c_str(), "AUTO");
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(VELMAUDIO_Editable(doc));
    // After Close, the link file holds the changed label and still names the target, so closing
    // writes the document's settings into the link.
    ASSERT_TRUE(VELMAUDIO_ChangeSetting(doc, "libvelm.customtrack.%s.label=%s", "default", "Words"));
    EXPECT_TRUE(VELMAUDIO_Close(doc));
    std::ifstream in(link);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Words"), std::string::npos) << text;
    EXPECT_NE(text.find("take.wav"), std::string::npos) << text;
}

TEST(DocumentOpen, MissingGarbageAndGoodFilesOpenSaveAndRevertWithTheirEvents)
{
    GlobalEvents events;
    velmtest::TempDir dir;
    // The failed open sends 0x20004 but never 0x20003, the second code of a successful open.
    EXPECT_EQ(VELMAUDIO_Open(dir.file("missing.wav").c_str(), "AUTO"), nullptr);
    EXPECT_EQ(VELMAUDIO_GetLastError(), VELM_ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(events.log.saw(0x20004));
    EXPECT_FALSE(events.log.saw(0x20003));
    // Reset so the next checks see only the error from the garbage file.
    VELMAUDIO_ResetLastError();

    const std::string noise = dir.file("noise.wav");
    std::ofstream(noise) << "this is not audio at all, just some words\n";
    EXPECT_EQ(VELMAUDIO_Open(noise.c_str(), "AUTO"), nullptr);
    const int error = VELMAUDIO_GetLastError();
    EXPECT_NE(error, VELM_ERROR_NONE);
    EXPECT_NE(error, 4);
    EXPECT_FALSE(VELMAUDIO_CanOpen(noise.c_str(), "AUTO", 0));

    const std::string path = dir.file("tone.wav");
    // Cleared so the sequence below covers only the good open.
    events.log.codes.clear();
    events.log.data1.clear();
    VELMAUDIO doc = open_tone(dir, 2, 4000);
    ASSERT_NE(doc, nullptr);
    // A successful open sends exactly these four global codes, in this order.
    EXPECT_EQ(events.log.global_only(), (std::vector<uint32_t>{0x20001, 0x20003, 0x20005, 0x20007}));
    // After the open, the format string holds the format found, not the "AUTO" asked for.
    EXPECT_EQ(std::strstr(VELMAUDIO_GetFileFormatString(doc), "AUTO"), nullptr) << VELMAUDIO_GetFileFormatString(doc);
    EXPECT_EQ(VELMAUDIO_ViewEnd(doc), 4000);
    // Opened with its file, fully loaded and not busy.
    EXPECT_EQ(VELMAUDIO_GetStatus(doc) & (STATUS_HAS_FILE | STATUS_NOT_LOADED | STATUS_BUSY), STATUS_HAS_FILE);

    EventLog doc_events;
    VELMAUDIO_AddEventHandler(doc, EventLog::handler, &doc_events);
    modify(doc);
    EXPECT_TRUE(VELMAUDIO_HasChanges(doc));
    EXPECT_TRUE(doc_events.saw(0x20023));

    events.log.codes.clear();
    // Saving clears the changes, sends 0x2002C to the document's handlers and 0x20006 then 0x20008
    // globally. The file then holds two channels of 4100 frames.
    ASSERT_TRUE(VELMAUDIO_Save(doc));
    EXPECT_FALSE(VELMAUDIO_HasChanges(doc));
    EXPECT_TRUE(doc_events.saw(0x2002C));
    EXPECT_EQ(events.log.global_only(), (std::vector<uint32_t>{0x20006, 0x20008}));
    EXPECT_EQ(velmtest::read_audio(path).size(), 2u * 4100);

    modify(doc);
    events.log.codes.clear();
    // Reverting reloads the 4100 saved frames, dropping the second modification, and sends only
    // 0x20005 globally.
    ASSERT_TRUE(VELMAUDIO_RevertToSaved(doc));
    EXPECT_EQ(AUDIOSIGNAL_NumSamples(VELMAUDIO_GetAudioSignal(doc)), 4100);
    EXPECT_EQ(events.log.global_only(), (std::vector<uint32_t>{0x20005}));

    VELMAUDIO_SetShowInRecent(doc, 0);
    events.log.codes.clear();
    // SaveAs here sends only 0x20006 globally, and the document takes the new path as its name.
    ASSERT_TRUE(VELMAUDIO_SaveAs(doc, dir.file("copy.wav").c_str(), "WAVE"));
    EXPECT_EQ(events.log.global_only(), (std::vector<uint32_t>{0x20006}));
    EXPECT_STREQ(VELMAUDIO_GetFileName(doc), dir.file("copy.wav").c_str());
    EXPECT_TRUE(VELMAUDIO_Close(doc));
}

TEST(DocumentOpen, FailedSavesLeaveNothingBehind)
{
    velmtest::TempDir dir;
    // A failed save changes nothing; a save binds the limits of the new type.
    const std::string path = dir.file("short.wav");
    VELMAUDIO doc = open_tone(dir, 1, 800, "short.wav");
    ASSERT_NE(doc, nullptr);
    EventLog events;
    VELMAUDIO_AddEventHandler(doc, EventLog::handler, &events);
    modify(doc);
    // Saving into a folder that does not exist fails, and it leaves both the name and the unsaved
    // changes as they were.
    EXPECT_FALSE(VELMAUDIO_SaveAs(doc, dir.file("no/such/folder/x.wav").c_str(), "WAVE"));
    EXPECT_STREQ(VELMAUDIO_GetFileName(doc), path.c_str());
    EXPECT_TRUE(VELMAUDIO_HasChanges(doc));
    // Whether MP3 can be written depends on the installed library, so the test skips rather than
    // fails.
    if (!VELMAUDIO_SaveAs(doc, dir.file("tone.mp3").c_str(), "MP3")) {
        VELMAUDIO_Close(doc);
        GTEST_SKIP() << "the installed libsndfile does not write MP3";
    }
    const _audio_format odd = AUDIO_InitFormat(12345, 1, 16); // MP3 holds 8 to 48 kHz in steps
    // After the format change, the document sends 0x2002D and loses STATUS_HAS_FILE, so it is no
    // longer bound to the MP3 file.
    ASSERT_TRUE(VELMAUDIO_ChangeAudioFormat(doc, &odd, nullptr, nullptr, 0, 0, nullptr));
    EXPECT_TRUE(events.saw(0x2002D));
    EXPECT_FALSE(VELMAUDIO_GetStatus(doc) & STATUS_HAS_FILE);
    EXPECT_TRUE(VELMAUDIO_Close(doc));
}

TEST(DocumentClose, TheCloseQueryAndReentrantHandlers)
{
    const _audio_format f = mono8k();
    VELMAUDIO doc = VELMAUDIO_New(&f);
    modify(doc);
    EventLog query;
    query.answer = 2; // anything but 1 refuses
    VELMAUDIO_AddEventHandler(doc, EventLog::handler, &query);
    // A refused close returns false and leaves the document open, so the next Close still works.
    EXPECT_FALSE(VELMAUDIO_Close(doc));
    query.answer = 1;
    EXPECT_TRUE(VELMAUDIO_Close(doc));
    // A closed document cannot be closed or referenced again.
    EXPECT_FALSE(VELMAUDIO_Close(doc));
    EXPECT_FALSE(VELMAUDIO_CloseEx(doc, 1));
    EXPECT_EQ(VELMAUDIO_Reference(doc), nullptr);
    // A handler that closes the document again while asked, then agrees: it goes exactly once.
    struct Reentrant {
        VELMAUDIO doc;
        int nested = -1;
        bool reference = false;
        static int handler(const BLNotifyEvent *event, void *user)
        {
            auto *self = static_cast<Reentrant *>(user);
            if (event->event != 0x20009) return 1;
            if (self->reference)
                VELMAUDIO_Reference(self->doc);
            else
                self->nested = VELMAUDIO_Close(self->doc);
            return 1;
        }
    };
    Reentrant closing{VELMAUDIO_New(&f)};
    modify(closing.doc);
    VELMAUDIO_AddEventHandler(closing.doc, Reentrant::handler, &closing);
    EXPECT_TRUE(VELMAUDIO_Close(closing.doc));
    // The nested Close returned 0 while the outer one went on to succeed, so the document went
    // exactly once.
    EXPECT_EQ(closing.nested, 0);

    // A handler that takes a reference while asked keeps the document alive.
    Reentrant keeping{VELMAUDIO_New(&f)};
    keeping.reference = true;
    modify(keeping.doc);
    VELMAUDIO_AddEventHandler(keeping.doc, Reentrant::handler, &keeping);
    // The reference taken during the query makes this Close return false. Once the handler is
    // swapped for an agreeing log, the next Close returns true.
    EXPECT_FALSE(VELMAUDIO_Close(keeping.doc));
    keeping.reference = false;
    VELMAUDIO_DelEventHandler(keeping.doc, Reentrant::handler, &keeping);
    EventLog agree;
    VELMAUDIO_AddEventHandler(keeping.doc, EventLog::handler, &agree);
    EXPECT_TRUE(VELMAUDIO_Close(keeping.doc));
}

TEST(DocumentSettings, SettingsOverrideAndEveryCallToleratesNull)
{
    const _audio_format f = mono8k();
    VELMAUDIO doc = VELMAUDIO_New(&f);
    BLSETTINGS_ChangeEx(nullptr, "test.doc.value=7");
    // The document has no value of its own yet, so the global 7 is read.
    EXPECT_EQ(VELMAUDIO_IntSetting(doc, "test.doc.%s=[5]", "value"), 7);
    ASSERT_TRUE(VELMAUDIO_ChangeSetting(doc, "test.doc.value=%d", 9));
    EXPECT_EQ(VELMAUDIO_IntSetting(doc, "test.doc.%s=[5]", "value"), 9);
    // The change lands in the document's settings only; the global value stays 7.
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "test.doc.value"), 7);

    // While the document draws its settings overlay the global ones.
    ASSERT_TRUE(VELMAUDIO_ActivateSettings(doc));
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "test.doc.value"), 9);
    ASSERT_TRUE(VELMAUDIO_DeactivateSettings(doc));
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "test.doc.value"), 7);

    const std::string longvalue(6000, 'v'); // longer than the first formatting buffer
    ASSERT_TRUE(VELMAUDIO_ChangeSetting(doc, "test.doc.long=%s", longvalue.c_str()));
    // The 6000-character value comes back whole.
    EXPECT_EQ(std::string(VELMAUDIO_StringSetting(doc, "test.doc.long")), longvalue);
    BLSETTINGS_DeleteEx(nullptr, "test.doc.value");
    VELMAUDIO_Close(doc);
    // Save refuses a null document with 0.
    EXPECT_EQ(VELMAUDIO_Save(nullptr), 0);

    VELMAUDIO link = VELMAUDIO_CreateUnresolvedLink();
    // An unresolved link carries STATUS_UNRESOLVED_LINK and at most STATUS_VISUAL_CHANGED besides;
    // Save, OpenLink and NotifyChanges all refuse it.
    EXPECT_EQ(VELMAUDIO_GetStatus(link) & ~STATUS_VISUAL_CHANGED, STATUS_UNRESOLVED_LINK);
    EXPECT_EQ(VELMAUDIO_Save(link), 0);
    EXPECT_EQ(VELMAUDIO_OpenLink(link), 0);
    EXPECT_EQ(VELMSTATE_NotifyChanges(link, 0), 0);
    const std::string longname(5000, 'n');
    ASSERT_TRUE(VELMAUDIO_Link(link, longname.c_str(), "AUTO"));
    // Linking to a 5000-character name succeeds but keeps only 1023 characters, and a second Link
    // is refused once the link is set.
    EXPECT_EQ(std::strlen(VELMAUDIO_GetFileName(link)), 1023u);
    EXPECT_FALSE(VELMAUDIO_Link(link, "again.wav", "AUTO"));
    EXPECT_TRUE(VELMAUDIO_Close(link));
}

namespace {

// A document of a 44.1 kHz stereo tone and what reaches its dispatcher while background work runs.
struct BackgroundDocument {
    velmtest::TempDir dir;
    // Members are initialised in declaration order, so `dir` exists before `path` is built from
    // it. The FLAC constructor replaces this default with "tone.flac".
    std::string path = dir.file("tone.wav");
    VELMAUDIO doc = nullptr;
    EventLog log;
    // Filled by the handler from data1 of the progress and finished events respectively.
    std::vector<int32_t> progress;
    std::vector<int32_t> results;

    // A tone of `seconds` as FLAC, opened with the decode in the background.
    explicit BackgroundDocument(int seconds, int flags) : path(dir.file("tone.flac"))
    {
        // The FLAC tone is opened with the caller's flags, and the handler is added only after the
        // open returns, so events sent during the open are missed.
        velmtest::write_audio(path, velmtest::sine(44100, 2, seconds * 44100), 44100, 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
        doc = VELMAUDIO_OpenEx(path.c_str(), "AUTO", flags);
        VELMAUDIO_AddEventHandler(doc, handler, this);
    }
    // Starts from one second and doubles the length on each round, so 9 rounds give 512 s and 5
    // give 32 s. Each appended copy is destroyed by the test right after the append.
    explicit BackgroundDocument(int doublings)
    {
        velmtest::write_audio(path, velmtest::sine(44100, 2, 44100), 44100, 2);
        doc = VELMAUDIO_Open(path.c_str(), "AUTO");
        for (int i = 0; doc && i < doublings; ++i) {
            AUDIOSIGNAL *copy = AUDIOSIGNAL_DuplicateEx(VELMAUDIO_GetAudioSignal(doc), 0);
            VELMAUDIO_Append(doc, copy, nullptr);
            AUDIOSIGNAL_Destroy(copy);
        }
        VELMAUDIO_AddEventHandler(doc, handler, this);
    }
    ~BackgroundDocument() { VELMAUDIO_Close(doc); }
    static int handler(const BLNotifyEvent *event, void *user)
    {
        auto *self = static_cast<BackgroundDocument *>(user);
        // For these two events, data1 points at an int32.
        const auto value = [event] { return *static_cast<const int32_t *>(event->data1); };
        if (event->event == VELMEVENT_BACKGROUND_PROGRESS) self->progress.push_back(value());
        if (event->event == VELMEVENT_BACKGROUND_FINISHED) self->results.push_back(value());
        // Every event also goes to the log, so saw() works for any code.
        return EventLog::handler(event, &self->log);
    }
    // Pumps the timers until the work ends; its result, or -2 after a minute.
    int32_t wait()
    {
        results.clear();
        // Only the handler fills `results`, so the loop pumps the native timers every millisecond,
        // up to 60000 times, for the finished event to arrive.
        for (int i = 0; i < 60000 && results.empty(); ++i) {
            VELMNATIVE_PumpTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // -2 stays apart from the 1 of a finished job and the -1 of a cancelled one.
        return results.empty() ? -2 : results.back();
    }
    int64_t length() const { return AUDIOSIGNAL_NumSamples(VELMAUDIO_GetAudioSignal(doc)); }
};

// Whether two signals hold the same frames (or a those b starts with), read a second at a time.
bool same_samples(AUDIOSIGNAL *a, AUDIOSIGNAL *b, bool prefix = false)
{
    // With `prefix` set, `a` may be shorter than `b`, and only its frames are compared.
    if (prefix ? AUDIOSIGNAL_NumSamples(a) > AUDIOSIGNAL_NumSamples(b) : AUDIOSIGNAL_NumSamples(a) != AUDIOSIGNAL_NumSamples(b))
        return false;
    // Each buffer holds one second of two interleaved channels, so n frames fill 2 * n floats.
    std::vector<float> x(2 * 44100), y(2 * 44100);
    for (int64_t at = 0; at < AUDIOSIGNAL_NumSamples(a); at += 44100) {
        const int64_t n = AUDIOSIGNAL_GetMaskedSamples(a, 3, at, x.data(), 44100);
        // `b` must supply as many frames as `a` did at the same position.
        if (AUDIOSIGNAL_GetMaskedSamples(b, 3, at, y.data(), n) != n) return false;
        if (!std::equal(x.begin(), x.begin() + 2 * n, y.begin())) return false;
    }
    return true;
}

} // namespace

// A cancelled save changes nothing and the busy document refuses edits meanwhile;
// a finished one writes every sample and binds the document as a blocking save would.
TEST(DocumentBackground, SaveCancelledThenFinished)
{
    BackgroundDocument d(9); // 512 s
    ASSERT_NE(d.doc, nullptr);
    const int64_t length = d.length();
    ASSERT_EQ(length, 512 * 44100);
    // Null name and format save to the document's own file. While that job runs, a second start,
    // Undo (which gives VELM_ERROR_BUSY), editing, a blocking SaveAs and Close are all refused.
    ASSERT_TRUE(VELMAUDIO_StartSaveAs(d.doc, nullptr, nullptr));
    EXPECT_EQ(VELMAUDIO_StartSaveAs(d.doc, d.dir.file("b.wav").c_str(), "WAVE"), 0);
    EXPECT_EQ(VELMAUDIO_Undo(d.doc), 0);
    EXPECT_EQ(VELMAUDIO_GetLastError(), VELM_ERROR_BUSY);
    EXPECT_EQ(VELMAUDIO_Editable(d.doc), 0);
    EXPECT_EQ(VELMAUDIO_SaveAs(d.doc, d.dir.file("b.wav").c_str(), "WAVE"), 0);
    EXPECT_EQ(VELMAUDIO_Close(d.doc), 0);
    EXPECT_EQ(VELMAUDIO_HasActionInProgress(d.doc), 1);
    // Waits until the progress reaches 10 or turns negative, so the cancel lands partway through
    // the job.
    while (VELMAUDIO_BackgroundProgress(d.doc) >= 0 && VELMAUDIO_BackgroundProgress(d.doc) < 10)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    // The cancel delivers a single result of -1 without any pumping.
    ASSERT_EQ(VELMAUDIO_CancelBackgroundWork(d.doc), 1);
    EXPECT_EQ(d.results, std::vector<int32_t>{-1});
    EXPECT_EQ(VELMAUDIO_GetLastError(), VELM_ERROR_CANCELLED);
    // The original file still holds one second of stereo, and the folder holds only that file, so
    // the cancelled save left nothing behind.
    EXPECT_EQ(velmtest::read_audio(d.path).size(), 2u * 44100);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.dir.file("")), {}), 1);
    EXPECT_EQ(d.length(), length);
    EXPECT_TRUE(VELMAUDIO_HasChanges(d.doc));
    // Once the job has ended, the document is modified and editable again.
    EXPECT_TRUE(VELMAUDIO_Undo(d.doc));
    EXPECT_TRUE(VELMAUDIO_Redo(d.doc));

    const std::string other = d.dir.file("other.wav");
    d.log.codes.clear();
    ASSERT_TRUE(VELMAUDIO_StartSaveAs(d.doc, other.c_str(), "WAVE"));
    EXPECT_EQ(d.wait(), 1);
    EXPECT_FALSE(d.progress.empty());
    // Progress values arrive in ascending order.
    EXPECT_TRUE(std::is_sorted(d.progress.begin(), d.progress.end()));
    EXPECT_TRUE(d.log.saw(VELMEVENT_SAVED));
    EXPECT_FALSE(VELMAUDIO_HasChanges(d.doc));
    EXPECT_STREQ(VELMAUDIO_GetFileName(d.doc), other.c_str());
    // Reopening the new file must give back every sample of the document.
    VELMAUDIO reopened = VELMAUDIO_Open(other.c_str(), "AUTO");
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(same_samples(VELMAUDIO_GetAudioSignal(reopened), VELMAUDIO_GetAudioSignal(d.doc)));
    VELMAUDIO_Close(reopened);
    // A start into a folder that does not exist fails at once, with VELM_ERROR_CANNOT_WRITE.
    EXPECT_EQ(VELMAUDIO_StartSaveAs(d.doc, d.dir.file("none/x.wav").c_str(), "WAVE"), 0);
    EXPECT_EQ(VELMAUDIO_GetLastError(), VELM_ERROR_CANNOT_WRITE);
}

// A background format change or effect is one undo step when it finishes, nothing when cancelled.
TEST(DocumentBackground, AnEmptyFormatIsRefusedAndATransformIsOneStep)
{
    BackgroundDocument d(5); // 32 s
    ASSERT_NE(d.doc, nullptr);
    const _audio_format none = AUDIO_InitFormat(22050, 0, 16);
    // A format with zero channels is refused before any work starts.
    EXPECT_EQ(VELMAUDIO_StartChangeFormat(d.doc, &none), 0);
    // Flag 1 duplicates the signal, so `same` can be transformed blocking to give the expected
    // result. Both documents get the selections 1..5 s and 20..30 s.
    VELMAUDIO same = VELMAUDIO_NewFromSignal(VELMAUDIO_GetAudioSignal(d.doc), 1);
    for (VELMAUDIO doc : {d.doc, same})
        ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 44100, 5 * 44100) && VELMAUDIO_AddSelection(doc, 20 * 44100, 30 * 44100));
    const int steps = VELMUNDO_Count(d.doc);
    ASSERT_TRUE(VELMAUDIO_StartTransform(d.doc, "amplify[db=-6]", "Gain"));
    EXPECT_EQ(VELMAUDIO_StartTransform(d.doc, "amplify[db=-6]", "Gain"), 0); // busy
    EXPECT_EQ(VELMAUDIO_CancelBackgroundWork(d.doc), 1);
    // The cancelled transform added no undo step.
    EXPECT_EQ(VELMUNDO_Count(d.doc), steps);
    ASSERT_TRUE(VELMAUDIO_StartTransform(d.doc, "amplify[db=-6]", "Gain"));
    EXPECT_EQ(d.wait(), 1);
    ASSERT_TRUE(VELMAUDIO_TransformSelection(same, "amplify[db=-6]", "Gain"));
    // The background result matches the blocking one, and it is a single step labelled "Gain".
    EXPECT_TRUE(same_samples(VELMAUDIO_GetAudioSignal(d.doc), VELMAUDIO_GetAudioSignal(same)));
    EXPECT_EQ(VELMUNDO_Count(d.doc), steps + 1);
    EXPECT_STREQ(VELMAUDIO_NextUndoLabel(d.doc), "Gain");
    VELMAUDIO_Close(same);
}

// A background decode keeps the document busy until it ends as a blocking open would;
// closed or cancelled midway it stops cleanly, a cancel keeping exact frames from the start.
TEST(DocumentBackground, DecodeAfterTheOpen)
{
    BackgroundDocument d(120, VELMAUDIO_OPEN_DECODE_IN_BACKGROUND);
    ASSERT_NE(d.doc, nullptr);
    // A blocking open of the same file serves as the reference.
    VELMAUDIO blocking = VELMAUDIO_Open(d.path.c_str(), "AUTO");
    ASSERT_NE(blocking, nullptr);
    // The full 120 s length is known right after the open, while the document is still busy
    // decoding.
    EXPECT_EQ(d.length(), 120 * 44100);
    EXPECT_EQ(VELMAUDIO_GetStatus(d.doc) & (STATUS_BUSY | STATUS_DECODING), STATUS_BUSY | STATUS_DECODING);
    // Edits are refused with VELM_ERROR_BUSY while the decode runs.
    EXPECT_EQ(VELMAUDIO_AppendSilence(d.doc, 100, nullptr), 0);
    EXPECT_EQ(VELMAUDIO_GetLastError(), VELM_ERROR_BUSY);
    EXPECT_GE(VELMAUDIO_BackgroundProgress(d.doc), 0);
    EXPECT_EQ(d.wait(), 1);
    // A finished decode counts as no change, and VELMEVENT_DECODED_PART was sent along the way.
    EXPECT_FALSE(VELMAUDIO_HasChanges(d.doc));
    EXPECT_TRUE(d.log.saw(VELMEVENT_DECODED_PART));
    EXPECT_EQ(VELMAUDIO_GetStatus(d.doc) & (STATUS_BUSY | STATUS_DECODING), 0u);
    EXPECT_TRUE(same_samples(VELMAUDIO_GetAudioSignal(d.doc), VELMAUDIO_GetAudioSignal(blocking)));

    VELMAUDIO closed = VELMAUDIO_OpenEx(d.path.c_str(), "AUTO", VELMAUDIO_OPEN_DECODE_IN_BACKGROUND);
    // Closing a document while it is still decoding returns 1.
    EXPECT_EQ(VELMAUDIO_Close(closed), 1);
    BackgroundDocument cancelled(120, VELMAUDIO_OPEN_DECODE_IN_BACKGROUND);
    // The decode is given 20 ms and one round of timers before the cancel.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    VELMNATIVE_PumpTimers();
    ASSERT_EQ(VELMAUDIO_CancelBackgroundWork(cancelled.doc), 1);
    EXPECT_EQ(cancelled.results, std::vector<int32_t>{-1});
    // The cancel shortens the signal and counts as a change. The document is no longer busy, and
    // the frames it keeps equal the start of the blocking decode.
    EXPECT_LT(cancelled.length(), 120 * 44100);
    EXPECT_EQ(VELMAUDIO_ViewEnd(cancelled.doc), cancelled.length()); // the whole view follows the cut
    EXPECT_TRUE(VELMAUDIO_HasChanges(cancelled.doc));
    EXPECT_EQ(VELMAUDIO_GetStatus(cancelled.doc) & STATUS_BUSY, 0u);
    EXPECT_TRUE(same_samples(VELMAUDIO_GetAudioSignal(cancelled.doc), VELMAUDIO_GetAudioSignal(blocking), true));
    VELMAUDIO_Close(blocking);
}
