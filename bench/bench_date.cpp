// Costs of the date library calls that lists, imports and reports make per row.
#include <ql_date.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

// Month table with English names and lengths (February 28). All seven day names share one
// placeholder.
struct Names {
    MonthTable months;
    DayNameTable days;
    Names() {
        static const char *const m[12] = {"January", "February", "March", "April", "May", "June",
                                          "July", "August", "September", "October", "November",
                                          "December"};
        static const uint8_t len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        for (int i = 0; i < 12; ++i) {
            months[i].DaysInMonth = len[i];
            std::strcpy(months[i].MonthName, m[i]);
        }
        for (int i = 0; i < 7; ++i) std::strcpy(days[i], "Someday");
    }
};
// Built once during static initialisation, before main, and shared read-only by both benchmarks.
const Names names;

void BM_CodeDate(benchmark::State &state) {
    DateFormat fmt{1, ' '};
    char message[QL_DATE_MESSAGE_SIZE];
    for (auto _ : state) {
        // A fresh value each iteration, so every parse starts from the same state.
        CodedDate d{0, nullptr, 4, 1, 1, 1};
        benchmark::DoNotOptimize(CODEDATE(&d, "ABT 25 Dec 1899", &fmt, message, 0, names.months,
                                          names.days));
        benchmark::DoNotOptimize(d.DayNumber);
    }
}
BENCHMARK(BM_CodeDate);

void BM_GetDateStr(benchmark::State &state) {
    DateFormat in{1, ' '};
    DateFormat out{uint8_t(state.range(0)), ' '};
    char message[QL_DATE_MESSAGE_SIZE];
    CodedDate d{0, nullptr, 4, 1, 1, 1};
    // Coded once outside the loop, so only the formatting is timed. range(0) chooses the output
    // format, 1 or 8.
    CODEDATE(&d, "25 Dec 1899", &in, message, 0, names.months, names.days);
    char text[QL_DATE_STRING_SIZE];
    for (auto _ : state) {
        GETDATESTR(&d, text, &out, 0, 60, names.months, names.days);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_GetDateStr)->Arg(1)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
