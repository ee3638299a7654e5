/*
 * Keeps lines in memory until capacity is reached, then refuses them.
 */
#include "analysis/results_list.h"

#include <utility>

bool ResultLines::Add(std::string text, RecordCode code) {
    if (lines.size() >= capacity_) return false;
    lines.push_back({std::move(text), code});
    return true;
}
