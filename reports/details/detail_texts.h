// The small texts the detail reports and the index build their lines from.
#pragma once

#include "model/record_code.h"

#include <string>

class Person;
struct Event;
struct ModelContext;
enum class ReportLabel;

// "[F7] " with its trailing blank, and the short "F7".
std::string CodeLabel(RecordCode code);
std::string ShortCode(RecordCode code);
// "[Unknown]", the label cut at 60 characters.
std::string UnknownText(const ModelContext &model);
// Forenames and surname with a blank between when both exist.
std::string FullName(const Person &person);
// Surname, ", " when both exist, forenames.
std::string SurnameFirst(const std::string &surname, const std::string &forenames);
// The label, a blank, the date in the output format, ", " when both date
// and place exist, the place.
std::string EventText(const ModelContext &model, ReportLabel label, const Event &event);
// The date and place part of an event text alone.
std::string DateAndPlace(const ModelContext &model, const Event &event);
