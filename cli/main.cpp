// tarvish-cli: the batch front end over the same core as the desktop program.
#include "commands.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// The subcommand table. main searches it in this order and PrintHelp lists it in the same order,
// so one entry here makes a subcommand both reachable and listed. Each run function gets argv
// shifted by one, so its argv[0] is the subcommand name.
const CliCommand kCommands[] = {
    {"date", "[--format CODE] [--sep C] TEXT...",
     "code each date text and write it back in all ten formats", RunDate},
    {"info", "FILE.TRE", "version, code counters, startup family and record counts of a tree file",
     RunInfo},
    {"dump", "FILE.TRE", "print a whole tree file as one JSON document", RunDump},
    {"resave", "IN.TRE OUT.TRE", "read a tree file and save it again", RunResave},
    {"options", "--defaults OUT.OPT | --dump FILE.OPT",
     "write the default options file, or print an options file as JSON", RunOptions},
    {"timeline", "build SOURCE.txt OUT.TML | list FILE.TML",
     "build a timeline events file from its text source, or list one", RunTimeline},
    {"import", "IN.GED|IN.GDZ OUT.TRE [--into TREE.TRE] [--store-extra-in-notes] [--list-extra-in-log] [--keep-invalid-dates] [--log FILE]",
     "import a GEDCOM file or a GEDZIP package into a new tree or into TREE.TRE and save it as OUT.TRE", RunImport},
    {"export", "IN.TRE OUT.GED [--families F1,F2,... | --person N] [--no-program-data] [--objects] [--charset utf-8|ansi] [--log LOG.TXT] [--version 5.5.1|7.0] [--submitter-name|-address|-phone|-comments TEXT]",
     "export a tree, some families with their members, or one person as GEDCOM 5.5.1 (UTF-8 unless --charset ansi, which names the records whose characters it replaced in the log) or 7.0 (OUT.GDZ: a GEDZIP package with the objects' files)", RunExport},
    {"search", "TREE.TRE --text TEXT --fields LIST [--case-sensitive]",
     "list the records whose chosen fields hold the text (fields: marriage,divorce,family-notes,name,aliases,birth,baptism,death,burial,user1,user2,person-notes)",
     RunSearch},
    {"limbo", "TREE.TRE", "list the people linked to no family", RunLimbo},
    {"date-errors", "TREE.TRE [--max-age N] [--min-mother-age M] [--max-weeks W] [--off RULES]",
     "list the records whose dates break a date rule (RULES: rule numbers 1 to 9 to switch off)",
     RunDateErrors},
    {"relationship", "TREE.TRE CODE1 CODE2", "name the blood relationship between two persons",
     RunRelationship},
    {"statistics", "TREE.TRE", "the tree statistics, one label and value a line", RunStatistics},
    {"on-this-day", "TREE.TRE DAY MONTH",
     "the events that fell on a day of a month in any year, in date order", RunOnThisDay},
    {"report", "KIND TREE.TRE (--text OUT.TXT | --pdf OUT.PDF) [--options FILE.OPT] [options of that report]",
     "print a report to a text file or a PDF file (KIND: family-details, person-details, index, tree-layout, descendants, ancestors, timeline, census; tarvish-cli report --help lists the options of each)",
     RunReport},
};

// Prints each entry's name and usage on one line, with its summary indented on the next.
void PrintHelp() {
    std::cout << "Usage: tarvish-cli COMMAND [ARGUMENTS]\n       tarvish-cli --version\n\nCommands:\n";
    for (const CliCommand &c : kCommands) {
        std::cout << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
    }
}

}  // namespace

// Returns 2, the usage-error status, so a command can end with return UsageError(...) and report
// the problem and set its status in one step.
int UsageError(const std::string &message) {
    std::cerr << "tarvish-cli: " << message << " (see tarvish-cli --help)\n";
    return 2;
}

// SIGXFSZ is ignored first. argv[1] is then tested in this order: --version, the three help
// spellings, and finally an exact, case-sensitive match against the table names.
int main(int argc, char **argv) {
    // A write past the file size limit then fails like any other, and the
    // temporary file it went to is removed, instead of the signal killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    // With no command word there is nothing to dispatch, so this is a usage error.
    if (argc < 2) return UsageError("no command given");
    if (!std::strcmp(argv[1], "--version")) {
        // TARVISH_VERSION must expand to a string literal, because it is joined to the
        // neighbouring literals at compile time.
        std::cout << "tarvish-cli " TARVISH_VERSION "\n";
        return 0;
    }
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") ||
        !std::strcmp(argv[1], "help")) {
        PrintHelp();
        return 0;
    }
    for (const CliCommand &c : kCommands) {
        // The first matching command runs and its result becomes the process status. For
        // "tarvish-cli info A.TRE", RunInfo sees argc 2 and argv {"info", "A.TRE"}.
        if (!std::strcmp(argv[1], c.name)) return c.run(argc - 1, argv + 1);
    }
    // No name matched, so the word is reported back as an unknown command with status 2.
    return UsageError(std::string("unknown command '") + argv[1] + "'");
}
