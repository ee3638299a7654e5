// Every file tarvish-cli writes, at targets that are not a plain new file: a
// chain of symbolic links, a dangling link, a FIFO, a folder, a device, a file
// with its own permissions and owner, and a write cut short by the file size limit.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// exited and code come from a normal exit, signal from a killing signal; the defaults remain when
// the child could not be started or waited for.
struct Outcome {
    bool exited = false;
    int code = -1;
    int signal = 0;
    std::string err;
};

// Binary mode keeps CRLF line ends as they are; a missing file reads as empty.
std::string ReadText(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const fs::path &path, const std::string &text) {
    // trunc replaces what was there, so each setup starts from exactly the text given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Runs tarvish-cli in a child with the default reaction to SIGXFSZ and,
// when limit > 0, that file size limit. A child still running after two
// minutes (blocked on a FIFO, say) is stopped by its alarm.
Outcome RunCli(const std::vector<std::string> &args, const fs::path &errFile, rlim_t limit = 0) {
    // The pointers in argv lead into all, which stays alive and unchanged through execv; the
    // nullptr ends the list as execv requires.
    std::vector<std::string> all{TARVISH_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // A pending alarm survives execv, so alarm(120) bounds the CLI itself; _exit(127) after a
    // failed execv skips the exit handlers copied from the test process.
    if (pid == 0) {
        // In the child, standard error goes to errFile and standard input and output go to
        // /dev/null, so a read cannot block on the terminal and no output clutters the test.
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(err, 2);
        ::dup2(null, 1);
        ::dup2(null, 0);
        // An ignored signal stays ignored across exec, so resetting it means the CLI itself must
        // deal with SIGXFSZ in order to exit rather than be killed when it passes the limit.
        std::signal(SIGXFSZ, SIG_DFL);
        if (limit > 0) {
            // Soft and hard limits are equal, so the CLI cannot raise the soft one above it.
            const rlimit rl{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &rl);
        }
        ::alarm(120);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Outcome outcome;
    int status = 0;
    // A failed fork or wait returns the defaults, so exited is false and the test's assertion on
    // it fails.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return outcome;
    outcome.exited = WIFEXITED(status);
    if (outcome.exited) outcome.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    outcome.err = ReadText(errFile);
    return outcome;
}

// A GEDCOM file whose import logs a line for each of its many extra fields.
std::string GedcomWithExtras() {
    // Each extra line is about 60 bytes (57 of fixed text plus its number and CRLF), so the input
    // is some 24 KB, and with --list-extra-in-log the log gets 400 lines, far past the 1024-byte
    // limit of the size-limit case.
    std::string text = "0 HEAD\r\n1 SOUR TEST\r\n0 @I1@ INDI\r\n1 NAME John /Smith/\r\n";
    for (int i = 0; i < 400; ++i) text += "1 _EXTRA an extra field that the import keeps in the log " + std::to_string(i) + "\r\n";
    return text + "0 TRLR\r\n";
}

// One command that writes a file, with its failure message and the start of its output; an empty
// begins accepts any start.
struct Writer {
    const char *name;
    const char *extension;
    // The arguments that write target; folder holds the inputs.
    std::function<std::vector<std::string>(const fs::path &folder, const std::string &target)> args;
    // What the command says when it cannot write target.
    std::function<std::string(const std::string &target)> message;
    // How the written file begins.
    std::string begins;
};

const std::string kSample = TARVISH_SOURCE_DIR "/samples/hollins.tre";

// The sentence that the import log and the report commands print when their target cannot be
// written; the tree, gedcom and options writers have their own wording.
std::string UnableToWrite(const std::string &target) { return "Unable to write the file " + target + "."; }

// Eight commands, each with the target as the file under test; the chart and layout runs also
// write a PDF into the folder, but only their --items JSON goes to the target.
const Writer kWriters[] = {
    {"tree", ".tre",
     [](const fs::path &, const std::string &target) { return std::vector<std::string>{"resave", kSample, target}; },
     [](const std::string &) { return std::string("Error: Cannot save this file."); }, ""},
    {"gedcom", ".ged",
     [](const fs::path &, const std::string &target) { return std::vector<std::string>{"export", kSample, target}; },
     [](const std::string &) { return std::string("Write error"); }, "0 HEAD\r\n"},
    {"gedcom_log", ".txt",
     [](const fs::path &folder, const std::string &target) {
         return std::vector<std::string>{"import", (folder / "in.ged").string(), (folder / "imported.tre").string(),
                                         "--list-extra-in-log", "--log", target};
     },
     UnableToWrite, "Records read: "},
    {"text", ".txt",
     [](const fs::path &, const std::string &target) {
         return std::vector<std::string>{"report", "family-details", kSample, "--text", target};
     },
     UnableToWrite, ""},
    {"pdf", ".pdf",
     [](const fs::path &, const std::string &target) {
         return std::vector<std::string>{"report", "family-details", kSample, "--pdf", target};
     },
     UnableToWrite, "%PDF"},
    {"chart_items", ".json",
     [](const fs::path &folder, const std::string &target) {
         return std::vector<std::string>{"report", "descendants", kSample, "--person", "P1",
                                         "--pdf", (folder / "chart.pdf").string(), "--items", target};
     },
     UnableToWrite, "{"},
    {"layout_items", ".json",
     [](const fs::path &folder, const std::string &target) {
         return std::vector<std::string>{"report", "tree-layout", kSample, "--pdf",
                                         (folder / "layout.pdf").string(), "--items", target};
     },
     UnableToWrite, "{"},
    {"options", ".opt",
     [](const fs::path &, const std::string &target) { return std::vector<std::string>{"options", "--defaults", target}; },
     [](const std::string &) { return std::string("Write error"); }, ""},
};

// Each kind is one way the target path differs from a plain new file.
enum class Target { LinkChain, DanglingLink, Fifo, Folder, Device, OwnPermissions, SizeLimit };

struct TargetCase {
    Target kind;
    const char *name;
};

// The names are joined to a writer's name to form test names such as gedcom_log_fifo.
const TargetCase kTargets[] = {
    {Target::LinkChain, "link_chain"},         {Target::DanglingLink, "dangling_link"},
    {Target::Fifo, "fifo"},                    {Target::Folder, "folder"},
    {Target::Device, "device"},                {Target::OwnPermissions, "own_permissions"},
    {Target::SizeLimit, "size_limit"},
};

constexpr uid_t kOtherUser = 65534;  // nobody

// Written before the run in the link chain, own-permissions and size-limit cases, and compared
// afterwards.
const std::string kOld = "the old content, which must survive a refused or failed write\n";

class WriteTarget : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    void SetUp() override {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterized test's name holds a "/", so its hash names the folder instead, with the
        // pid keeping parallel processes apart.
        folder = fs::temp_directory_path() / ("tarvish-writes-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(std::hash<std::string>()(info->name())));
        fs::remove_all(folder);
        // real/ is where the links point; in.ged is the import writer's input.
        fs::create_directories(folder / "real");
        WriteText(folder / "in.ged", GedcomWithExtras());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Temporary files a writer left behind in the folder or beside the real file.
    std::vector<std::string> LeftOver() const {
        // Names starting TVS or TVP count as the writers' temporary files; the list must be empty
        // after every run, failed or not.
        std::vector<std::string> names;
        for (const fs::path &dir : {folder, folder / "real"})
            for (const auto &e : fs::directory_iterator(dir)) {
                const std::string name = e.path().filename().string();
                if (name.rfind("TVS", 0) == 0 || name.rfind("TVP", 0) == 0) names.push_back(name);
            }
        return names;
    }
    fs::path folder;
};

mode_t ModeOf(const fs::path &path) {
    struct stat st {};
    // lstat describes a link itself, not what it points to; 0 means the path does not exist.
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

TEST_P(WriteTarget, TheTargetIsWrittenThroughOrLeftAsItWas) {
    const Writer &writer = kWriters[std::get<0>(GetParam())];
    const TargetCase &target = kTargets[std::get<1>(GetParam())];
    // out is the path given to the command; real and hop are used only by the link cases.
    const std::string out = (folder / (std::string("out") + writer.extension)).string();
    const fs::path real = folder / "real" / (std::string("file") + writer.extension);
    const fs::path hop = folder / (std::string("hop") + writer.extension);
    const fs::path err = folder / "err.txt";

    rlim_t limit = 0;
    bool refused = false;
    switch (target.kind) {
    case Target::LinkChain:
        WriteText(real, kOld);
        fs::permissions(real, fs::perms(0640));
        // Relative links resolved from the folder: out points to hop, and hop points to real/file.
        fs::create_symlink(std::string("real/file") + writer.extension, hop);
        fs::create_symlink(hop.filename(), out);
        break;
    case Target::DanglingLink:
        // The link names a file that does not yet exist in real/; the write is expected to create
        // it there.
        fs::create_symlink(std::string("real/file") + writer.extension, out);
        break;
    case Target::Fifo:
        ASSERT_EQ(::mkfifo(out.c_str(), 0644), 0) << std::strerror(errno);
        refused = true;
        break;
    case Target::Folder:
        fs::create_directory(out);
        refused = true;
        break;
    case Target::Device:
        // The numbers of /dev/full; making a device node needs root.
        if (::mknod(out.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
            GTEST_SKIP() << "no device node can be made here: " << std::strerror(errno);
        refused = true;
        break;
    case Target::OwnPermissions:
        WriteText(out, kOld);
        // Run as root, the file of another user stays that user's.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(out.c_str(), kOtherUser, kOtherUser), 0);
        }
        // An unusual mode that the rewritten file must still have afterwards.
        fs::permissions(out, fs::perms(0604));
        break;
    case Target::SizeLimit:
        WriteText(out, kOld);
        // Every writer is expected to pass 1024 bytes and fail.
        limit = 1024;
        break;
    }
    // Only the type bits, taken before the run, so the refused cases can check that the special
    // file was not replaced.
    const mode_t typeBefore = ModeOf(out) & S_IFMT;

    const Outcome run = RunCli(writer.args(folder, out), err, limit);
    // A kill by SIGXFSZ or by the alarm fails here, with the signal number and error output shown.
    ASSERT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.err;
    EXPECT_EQ(LeftOver(), std::vector<std::string>());

    if (refused || target.kind == Target::SizeLimit) {
        EXPECT_NE(run.code, 0);
        // Each command's own wording is searched for anywhere in the error output.
        EXPECT_NE(run.err.find(writer.message(out)), std::string::npos) << run.err;
        if (target.kind == Target::SizeLimit) {
            // After a cut-short write the file must hold exactly the old content, not part of the
            // new.
            EXPECT_EQ(ReadText(out), kOld);
        } else {
            EXPECT_EQ(ModeOf(out) & S_IFMT, typeBefore) << "the special file is still there";
        }
        return;
    }
    ASSERT_EQ(run.code, 0) << run.err;
    // With links the content lands in real/file; with own permissions out is itself the regular
    // file.
    const fs::path written = target.kind == Target::OwnPermissions ? fs::path(out) : real;
    const std::string text = ReadText(written);
    // Differing from kOld shows the old content was replaced; for the dangling link there was none
    // to replace.
    EXPECT_NE(text, kOld);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.substr(0, writer.begins.size()), writer.begins);
    // Checked with lstat, so the written file must be regular, not a link.
    EXPECT_TRUE(S_ISREG(ModeOf(written)));
    switch (target.kind) {
    case Target::LinkChain:
        // The write keeps real's 0640 mode, and both links keep their own targets.
        EXPECT_EQ(ModeOf(real) & 07777, 0640u);
        ASSERT_TRUE(fs::is_symlink(out));
        EXPECT_EQ(fs::read_symlink(out), hop.filename());
        ASSERT_TRUE(fs::is_symlink(hop));
        EXPECT_EQ(fs::read_symlink(hop), fs::path(std::string("real/file") + writer.extension));
        break;
    case Target::DanglingLink:
        EXPECT_TRUE(fs::is_symlink(out));
        break;
    case Target::OwnPermissions: {
        // Mode 0604 is kept, and under root the owner is still the other user.
        EXPECT_EQ(ModeOf(out) & 07777, 0604u);
        struct stat st {};
        ASSERT_EQ(::stat(out.c_str(), &st), 0);
        if (::geteuid() == 0) {
            EXPECT_EQ(st.st_uid, kOtherUser);
        }
        break;
    }
    // Fifo, Folder, Device and SizeLimit have already returned, so no other kind reaches this
    // point.
    default:
        break;
    }
}

// Every writer against every target gives 8 × 7 = 56 cases, each named writer_target.
INSTANTIATE_TEST_SUITE_P(
    Writers, WriteTarget,
    ::testing::Combine(::testing::Range(0, int(std::size(kWriters))), ::testing::Range(0, int(std::size(kTargets)))),
    [](const ::testing::TestParamInfo<std::tuple<int, int>> &info) {
        return std::string(kWriters[std::get<0>(info.param)].name) + "_" + kTargets[std::get<1>(info.param)].name;
    });

}  // namespace
