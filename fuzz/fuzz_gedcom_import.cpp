// Fuzz harness for the GEDCOM import: any bytes must import without a crash,
// a hang or unbounded memory, and leave a consistent tree.
// Byte 0 chooses the options; the rest is the file.
#include "gedcom/gedcom_import.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/progress.h"
#include "model/date_value.h"
#include "model/records.h"
#include "model/unicode_text.h"
#include "model/user_prompts.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Further volumes never come; everything else takes its default.
class NoPrompts : public UserPrompts {
public:
    void Tell(std::string_view, std::string_view, PromptIcon) override {}
    PromptAnswer Ask(std::string_view, std::string_view, PromptButtons, PromptAnswer) override {
        return PromptAnswer::Cancel;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const uint8_t options = data[0];
    std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);

    static const ModelContext context;
    FamilyTree tree;
    if (options & 1) {
        // Something already open to import into.
        Person *p = tree.AddPerson();
        Family *f = tree.AddFamily();
        tree.LinkParent(p, f, kAppendPosition);
    }
    GedcomImportRequest request;
    request.path = "fuzz.ged";
    request.bytes = &bytes;
    std::string log;
    request.logText = &log;
    request.context = &context;
    request.options.importIntoCurrentTree = options & 1;
    request.options.createNewTree = !(options & 1);
    request.options.storeExtraDataInNotes = options & 2;
    request.options.listExtraDataInLog = options & 4;
    request.options.convertInvalidDates = !(options & 8);
    request.options.displayHeaderAndSubmitter = options & 16;
    if (options & 32) request.userField1Tag = "OCCU";
    NoPrompts prompts;
    NoProgress progress;
    ImportSummary summary;
    const std::size_t before = tree.RecordCount();
    const int result = ImportGedcom(request, tree, prompts, progress, &summary);
    // Bytes that do not start with a header are refused and change nothing.
    if (result == kImportNotGedcom) {
        if (tree.RecordCount() != before || !log.empty()) std::abort();
        return 0;
    }
    if (result != kImportDone) std::abort();
    if (!tree.CheckInvariants().empty()) std::abort();
    // The log is text of whole CR LF lines.
    if (!log.empty() && (log.size() < 2 || log.compare(log.size() - 2, 2, "\r\n") != 0)) std::abort();
    // Whatever the bytes, every text that came in is well-formed UTF-8.
    if (!IsValidUtf8(log) || !IsValidUtf8(summary.headerText) || !IsValidUtf8(summary.submitterText))
        std::abort();
    tree.ForEach([](const TreeRecord &record) {
        bool valid = IsValidUtf8(record.notes);
        auto event = [&valid](const Event &e) {
            valid = valid && IsValidUtf8(e.place) && (!e.date || !e.date->IsPhrase() || IsValidUtf8(e.date->Phrase));
        };
        if (record.IsPerson()) {
            const auto &p = static_cast<const Person &>(record);
            valid = valid && IsValidUtf8(p.surname) && IsValidUtf8(p.firstNames) && IsValidUtf8(p.userField1) &&
                    IsValidUtf8(p.userField2);
            for (const auto &alias : p.aliases)
                valid = valid && IsValidUtf8(alias->surname) && IsValidUtf8(alias->firstNames);
            event(p.birth), event(p.baptism), event(p.death), event(p.burial);
        } else {
            const auto &f = static_cast<const Family &>(record);
            valid = valid && IsValidUtf8(f.boxCodeText) && IsValidUtf8(f.boxNamesText);
            event(f.marriage), event(f.divorce);
        }
        if (!valid) std::abort();
    });
    return 0;
}
