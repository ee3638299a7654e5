// Fuzz harness for the GEDZIP package reader: any bytes as a .gdz must open
// or be refused without a crash, a hang or unbounded memory; no entry whose
// path leaves the package is ever read, no read passes its limit, and an
// import of the package leaves a consistent tree.
#include "gedcom/gedcom_import.h"
#include "gedcom/gedzip.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/progress.h"
#include "model/scratch_objects_file.h"
#include "model/user_prompts.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

class NoPrompts : public UserPrompts {
public:
    void Tell(std::string_view, std::string_view, PromptIcon) override {}
    PromptAnswer Ask(std::string_view, std::string_view, PromptButtons, PromptAnswer) override {
        return PromptAnswer::Cancel;
    }
};

// The reader's own rule, restated: no absolute path, drive or ".." part.
bool LeavesPackage(const std::string &name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return true;
    if (name.size() >= 2 && name[1] == ':') return true;
    std::size_t at = 0;
    while (at <= name.size()) {
        std::size_t end = name.find_first_of("/\\", at);
        if (end == std::string::npos) end = name.size();
        if (name.compare(at, end - at, "..") == 0 && end - at == 2) return true;
        at = end + 1;
    }
    return false;
}

// The reader opens packages by path: the input goes to a file of this process.
const std::string &PackagePath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz_gedzip_" + std::to_string(getpid()) + ".gdz")).string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string &path = PackagePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
        if (!out) std::abort();
    }

    {
        GedzipPackage package;
        std::string message;
        const GedzipPackage::OpenResult opened = package.Open(path, message);
        if (opened != GedzipPackage::OpenResult::Opened) {
            if (message.empty()) std::abort();  // a refusal is told
        } else {
            if (package.Gedcom().size() > GedzipPackage::kMaxGedcomBytes) std::abort();
            constexpr std::uint64_t kLimit = 1 << 20;
            for (const auto &[name, read] : package.MediaEntries()) {
                if (LeavesPackage(name) || read) std::abort();
                std::string bytes;
                const GedzipPackage::ReadResult r = package.Read(name, kLimit, bytes);
                if (r == GedzipPackage::ReadResult::Read ? bytes.size() > kLimit : !bytes.empty()) std::abort();
            }
            for (const std::string &name : package.Refused()) {
                std::string bytes;
                if (package.Read(name, kLimit, bytes) == GedzipPackage::ReadResult::Read) std::abort();
            }
        }
    }

    // The whole import, media attached to a scratch file.
    static const ModelContext context;
    FamilyTree tree;
    ScratchObjectsFile scratch;
    GedcomImportRequest request;
    request.path = path;
    std::string log;
    request.logText = &log;
    request.context = &context;
    request.options.createNewTree = true;
    request.options.storeExtraDataInNotes = size % 2;
    request.mediaLimit = 1 << 20;
    if (scratch.Create()) request.scratch = &scratch;
    NoPrompts prompts;
    NoProgress progress;
    ImportSummary summary;
    const int result = ImportGedcom(request, tree, prompts, progress, &summary);
    if (result == kImportDone && !tree.CheckInvariants().empty()) std::abort();
    if (result != kImportDone && tree.RecordCount() != 0) std::abort();
    std::filesystem::remove(path);
    return 0;
}
