// The one-line texts by which records are shown in lists, dialogs and reports.
// Every text stops at the caller's maximum number of characters.
#pragma once

#include "model/record_code.h"

#include <cstddef>
#include <string>

class Person;
class Family;
class Alias;
struct ModelContext;

enum TextFlags : unsigned {
    TextOmitEvent = 1,
    TextStandard = 2,  // the ordinary form; no effect of its own
    TextSurnameFirst = 4,
    TextSurnamesOnly = 8,
};

// "P12" or, bracketed, "[P12] " with its trailing blank.
std::string CodeText(RecordCode code, bool bracketed);
std::string PersonText(const Person &person, unsigned flags, std::size_t max,
                       const ModelContext &context);
std::string FamilyText(const Family &family, unsigned flags, std::size_t max,
                       const ModelContext &context);
std::string AliasText(const Alias &alias, unsigned flags, std::size_t max,
                      const ModelContext &context);
// The caption and the value of user field n; valueLength receives the
// length in characters of the value alone (0 when absent or n is not 1 or 2).
std::string UserFieldText(const Person &person, int n, std::size_t max,
                          const ModelContext &context, std::size_t *valueLength);
