// A check of a GEDCOM 7.0 file against the machine-readable grammar the
// standard publishes (substructures, cardinalities, payloads, enumerations).
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Gedcom7Grammar {
public:
    // Reads the TSV files of the folder; false when one is missing.
    bool Load(const std::string &folder);
    // Each fault as "line N: text"; empty when the file is valid.
    std::vector<std::string> Check(const std::string &bytes) const;

    std::map<std::pair<std::string, std::string>, std::string> structureOf;  // (super, tag) -> URI
    std::map<std::pair<std::string, std::string>, std::pair<int, int>> cardinality;  // max -1: many
    std::map<std::string, std::string> payloadOf;
    std::map<std::string, std::set<std::string>> enumValues;  // structure -> tags
};

// The folder of the grammar beside the source tree, or "" when absent.
std::string Gedcom7GrammarFolder();
