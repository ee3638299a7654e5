// The subcommands of tarvish-cli. Each returns the process exit status:
// 0 done, 1 the work failed, 2 a usage error (reported by UsageError).
#pragma once

#include <string>

struct CliCommand {
    const char *name;
    const char *usage;    // arguments after the name
    const char *summary;  // one line for --help
    int (*run)(int argc, char **argv);  // argv[0] is the subcommand name
};

int UsageError(const std::string &message);

int RunDate(int argc, char **argv);
int RunInfo(int argc, char **argv);
int RunDump(int argc, char **argv);
int RunResave(int argc, char **argv);
int RunOptions(int argc, char **argv);
int RunTimeline(int argc, char **argv);
int RunImport(int argc, char **argv);
int RunExport(int argc, char **argv);
int RunSearch(int argc, char **argv);
int RunLimbo(int argc, char **argv);
int RunDateErrors(int argc, char **argv);
int RunRelationship(int argc, char **argv);
int RunStatistics(int argc, char **argv);
int RunOnThisDay(int argc, char **argv);
int RunReport(int argc, char **argv);
