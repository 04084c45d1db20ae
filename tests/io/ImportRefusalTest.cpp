// Every refusal names the file and what is wrong, and leaves the record as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "core/DocumentFile.h"
#include "io/ImportFileFixtures.h"
#include "io/ImportText.h"

using namespace iofx;
using varnel::io::ImportChoice;

namespace {

// Runs a table of imports that must fail. Each row makes its own file, adjusts a default choice
// and gives the message expected; small helpers write the EDF+, BDF+, WAV and raw files, which the
// rows use whole, cut short or patched. For each row the test loads a known document into a
// record, tries the import into that record, then checks the message and that the record's buffer
// and header are still the ones loaded.
struct Refusal {
    const char* name;
    std::function<std::string()> make;  // writes the file, returns its path
    // Gets a default ImportChoice, so a row sets only the option its refusal depends on.
    std::function<void(ImportChoice&)> choose;
    std::string expected;  // the text after "PATH: " (a prefix of it when it ends in "*")
};

// Writes two signals, Fp1 and Fp2, of 128 samples each, which at 64 samples per data record makes
// two whole records. The rows then cut or patch the file, or ask it for a signal it lacks.
std::string Edf(const char* name, int filetype = EDFLIB_FILETYPE_EDFPLUS) {
    const std::string path = testfx::TestScratchPath(name);
    std::vector<int> a(2 * 64), b(2 * 64);
    // Fp1 rises from -64 to 63 and Fp2 falls from 100 to -27, well inside the digital range
    // declared below.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<int>(i) - 64, b[i] = 100 - static_cast<int>(i);
    WriteEdf(path, filetype,
             {{"Fp1", 64, -32768, 32767, -100, 100, "uV", a}, {"Fp2", 64, -32768, 32767, -100, 100, "uV", b}});
    return path;
}

// Zero frames give a file with a header and no samples. The value 1 << 20 is left-justified in 32
// bits, so it is stored as 16 in a 16-bit file.
std::string Wav(const char* name, int channels, std::size_t frames) {
    const std::string path = testfx::TestScratchPath(name);
    WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, 8000, std::vector<int>(frames * channels, 1 << 20));
    return path;
}

// Copies the content by its length, so zero bytes inside it are kept; the cut RIFF header relies
// on this and passes its 16 bytes with an explicit count.
std::string Bytes(const char* name, const std::string& content) {
    const std::string path = testfx::TestScratchPath(name);
    testfx::WriteBytes(path, std::vector<std::uint8_t>(content.begin(), content.end()));
    return path;
}

// For rows where the file itself is at fault, or where leaving the choice at its defaults is what
// gets refused.
void None(ImportChoice&) {}

// Built once, on the first call, and holds only the recipes: no file exists until a row's make
// runs. Several rows share a file name such as labels.edf, which works because each writes its
// file anew just before its own import.
const std::vector<Refusal>& Refusals() {
    static const std::vector<Refusal> table = {
        {"no file", [] { return testfx::TestScratchPath("missing.wav"); }, None, "no such file"},
        {"folder", [] { return testfx::ScratchFolder().string(); }, None, "is a folder, not a file"},
        {"pipe",
         [] {
             const std::string path = testfx::TestScratchPath("pipe.wav");
             // Nothing ever opens the writing end, so a plain blocking open for reading would hang
             // here; the refusal has to come from the file's type.
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             return path;
         },
         None, "not a regular file"},
        {"text", [] { return Bytes("notes.txt", "just some words, no sound\n"); }, None, "cannot be imported: *"},
        {"riff cut in its header", [] { return Bytes("cut.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16)); }, None,
         "cannot be imported: *"},
        {"no frames", [] { return Wav("empty.wav", 1, 0); }, None, "empty signal: the file holds no samples"},
        {"channel beyond", [] { return Wav("four.wav", 4, 10); }, [](ImportChoice& c) { c.channel = 5; },
         "no channel 5: the file has 4 channels"},
        {"four channels unchosen", [] { return Wav("four.wav", 4, 10); }, None,
         "the file has 4 channels; choose one of them or mix them"},
        {"label on a sound file", [] { return Wav("two.wav", 2, 10); }, [](ImportChoice& c) { c.label = "Fp1"; },
         "a sound file has no signal labels; choose a channel by its number"},
        {"twelve bits", [] { return Wav("one.wav", 1, 10); }, [](ImportChoice& c) { c.bits = 12; },
         "a document has 8 or 16 bits per sample"},
        {"truncated flac",
         [] {
             const std::string flac = testfx::TestScratchPath("long.flac");
             Values values(9);
             std::vector<int> noise(20000);
             // Noise hardly compresses, so nearly all of the file is audio frames, and cutting it
             // to half its size leaves the header whole and loses sound data.
             for (int& v : noise) v = values.next();
             WriteSound(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000, noise);
             return Truncated(flac, testfx::ReadBytes(flac).size() / 2, "half.flac");
         },
         None, "damaged data: *"},
        {"EDF+D", [] { const auto p = Edf("gaps.edf"); SetReserved(p, "EDF+D"); return p; }, None,
         varnel::io::kDiscontinuous},
        {"BDF+D", [] { const auto p = Edf("gaps.bdf", EDFLIB_FILETYPE_BDFPLUS); SetReserved(p, "BDF+D"); return p; }, None,
         varnel::io::kDiscontinuous},
        {"EDF cut in its data", [] { const auto p = Edf("whole.edf"); return Truncated(p, testfx::ReadBytes(p).size() - 7, "cut.edf"); },
         [](ImportChoice& c) { c.channel = 1; }, "damaged header or truncated file *"},
        {"EDF cut in its header", [] { return Truncated(Edf("whole.edf"), 300, "head.edf"); }, None, "damaged header*"},
        {"EDF with a broken count", [] { const auto p = Edf("count.edf"); PatchBytes(p, 252, "x3  "); return p; }, None,
         "damaged header*"},
        {"no such label", [] { return Edf("labels.edf"); }, [](ImportChoice& c) { c.label = "Cz"; },
         "no signal labelled \"Cz\" (the file has 2 signals: Fp1, Fp2)"},
        {"annotation label", [] { return Edf("labels.edf"); }, [](ImportChoice& c) { c.label = "EDF Annotations"; },
         varnel::io::kAnnotationSignal},
        {"annotation signal of a plain EDF", [] { const auto p = Edf("plain.edf"); SetReserved(p, ""); return p; },
         [](ImportChoice& c) { c.label = "edf annotations"; }, varnel::io::kAnnotationSignal},
        {"signal beyond", [] { return Edf("labels.edf"); }, [](ImportChoice& c) { c.channel = 3; },
         "no signal 3 (the file has 2 signals: Fp1, Fp2)"},
        {"two signals unchosen", [] { return Edf("labels.edf"); }, None, "choose one signal: the file has 2 signals: Fp1, Fp2"},
        {"mixed signals", [] { return Edf("labels.edf"); }, [](ImportChoice& c) { c.mix = true; },
         "the signals of an EEG recording are not mixed; choose one of them"},
        {"duplicate labels",
         [] {
             const std::string path = testfx::TestScratchPath("twins.edf");
             // One data record of four samples per signal is enough, since the choice by label is
             // already ambiguous between the two.
             WriteEdf(path, EDFLIB_FILETYPE_EDFPLUS,
                      {{"T3", 4, -10, 10, -1, 1, "uV", {1, 2, 3, 4}}, {"T3", 4, -10, 10, -1, 1, "uV", {1, 2, 3, 4}}});
             return path;
         },
         [](ImportChoice& c) { c.label = "T3"; }, "2 signals are labelled \"T3\"; choose one by its number*"},
    };
    return table;
}

}  // namespace

TEST(ImportRefusal, EachNamesTheFileAndWhatIsWrongAndKeepsTheRecord) {
    for (const Refusal& refusal : Refusals()) {
        SCOPED_TRACE(refusal.name);
        const std::string path = refusal.make();
        ImportChoice choice;
        refusal.choose(choice);

        CVarnel record;
        // A real document is loaded first, so that the record has a buffer and a header that a
        // failed import could disturb.
        varnel::ReadDocument(record, VARNEL_TEST_DATA "/speech.wav");
        // Kept only to compare addresses after the import: an equal one means the buffer was not
        // replaced.
        const std::uint8_t* before = record.pBuffer.data();
        const auto header = record.wavHeader;

        const std::string text = FailureText([&] { Import(path, choice, record); });
        const std::string prefix = path + ": ";
        // A call that throws nothing gives an empty text, which fails here too. The check has to
        // be fatal, because substr below throws when the text is shorter than the prefix.
        ASSERT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
        const std::string rest = text.substr(prefix.size());
        // The empty check comes first because back() on an empty string is undefined.
        if (!refusal.expected.empty() && refusal.expected.back() == '*') {
            const std::string start = refusal.expected.substr(0, refusal.expected.size() - 1);
            EXPECT_EQ(rest.compare(0, start.size(), start), 0) << rest;
            // The fixed start alone is not enough: for "damaged header*" the message must go on
            // after those 14 characters.
            EXPECT_GT(rest.size(), start.size()) << "the reason follows";
        } else {
            EXPECT_EQ(rest, refusal.expected);
        }
        EXPECT_EQ(record.pBuffer.data(), before);
        EXPECT_EQ(std::memcmp(&record.wavHeader, &header, sizeof header), 0);
    }
}
