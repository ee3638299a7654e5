// Temporary folders, a progress that can cancel, and small trees for the
// tree-file tests.
#pragma once

#include "../model/model_fixture.h"
#include "model/family_tree.h"
#include "model/progress.h"
#include "model/records.h"
#include "model/scratch_objects_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// Counts each call that the code under test makes on its progress and keeps the last values it was
// given. Starts, steps and ends can then be checked against each other.
struct TestProgress : Progress {
    // total starts at -1, so a test can tell whether Start or SetTotal was ever called.
    int64_t total = -1, position = 0;
    int starts = 0, ends = 0, steps = 0;
    int cancelAfterSteps = -1;  // -1: never
    std::string text;
    std::vector<std::string> statusTexts;

    void Start(int64_t t, std::string_view s) override {
        total = t;
        text = std::string(s);
        ++starts;
    }
    void Step(int64_t p) override {
        position = p;
        ++steps;
    }
    void End() override { ++ends; }
    // Cancel becomes true once steps reaches cancelAfterSteps. With 2, it is false before any
    // Step, still false after the first and true from the second on. With 0, it is true before the
    // first step.
    bool CancelRequested() override { return cancelAfterSteps >= 0 && steps >= cancelAfterSteps; }
    void SetTotal(int64_t t) override { total = t; }
    void ShowStatusText(std::string_view s) override { statusTexts.emplace_back(s); }
};

// When the file cannot be opened, the stream fails and the iterator range is empty, so the result
// is an empty vector.
inline std::vector<uint8_t> ReadBytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Creates the file or truncates an existing one, then writes the bytes exactly, with no newline
// translation.
inline void WriteBytes(const fs::path &p, const std::vector<uint8_t> &bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    // Builds a unique path from the process id, the test suite name and the test name, so separate
    // test processes and separate tests never share a folder. It must be constructed inside a
    // running GoogleTest test, because it dereferences the current test's info. Any leftover
    // folder from an earlier run with the same id is removed before the folder is created afresh.
    TempFolder() {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::temp_directory_path() /
               ("tarvish-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // Owner permissions are added back first, so a test that made the folder read-only cannot
    // block the removal. The error_code overloads keep the destructor from throwing.
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    // Joins a file name onto the folder and returns it as a string, for calls that take
    // std::string paths.
    std::string operator/(const std::string &name) const { return (path / name).string(); }
    // Names of the files in the folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        // directory_iterator gives no fixed order, so a test comparing this list should sort it
        // first.
        for (const auto &e : fs::directory_iterator(path)) names.push_back(e.path().filename().string());
        return names;
    }
    fs::path path;
};

// A small family over two generations, with dates, places, aliases, notes,
// a phrase date and canvas data.
inline void FillSampleTree(FamilyTree &tree, const ModelContext &context) {
    Person *john = tree.AddPerson();
    john->SetNames("Smith", "John");
    john->SetEvent(1, MakeDate(context, "ABT 5 Jan 1850").get(), "Leeds");
    // Adds a phrase date with no place, beside the dated event with a place given above.
    john->SetEvent(3, MakeDate(context, "'after the war").get(), "");
    john->AddAlias("Smyth", "Jon", nullptr);
    john->SetNotes("Weaver.\r\nMoved twice.");
    Person *mary = tree.AddPerson();
    mary->SetNames("Brown", "Mary Ann");
    mary->SetSex(2);
    mary->SetUserField(1, "Methodist");
    mary->AddAlias("Smith", "Mary", MakeDate(context, "12 Jun 1872").get());
    Person *child = tree.AddPerson();
    child->SetNames("Smith", "William");
    child->SetEvent(2, MakeDate(context, "?? Mar 1875").get(), "St Mary's");
    // Only the child carries canvas data of its own; the family below holds the rest.
    child->childPoint = CanvasPoint{120, 340};
    Person *single = tree.AddPerson();
    single->SetNames("Jones", "");
    single->SetSex(0);

    Family *family = tree.AddFamily();
    tree.LinkParent(john, family, kAppendPosition);
    tree.LinkParent(mary, family, kAppendPosition);
    tree.LinkChild(family, child, kAppendPosition);
    family->SetEvent(1, MakeDate(context, "12 Jun 1872").get(), "Bradford");
    family->fatherPoint = CanvasPoint{100, 300};
    family->motherPoint = CanvasPoint{200, 300};
    family->boxRect = BoxRect{90, 280, 260, 360};
    family->SetBoxCodeText("F1");
    family->SetBoxNamesText("Smith - Brown");
    // A second family with no members and only notes.
    Family *empty = tree.AddFamily();
    empty->SetNotes("No parents known yet.");
    tree.startupFamily = 1;
}
