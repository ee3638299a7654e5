// Every birth, baptism, death, burial, marriage and divorce that fell on a
// given day of a given month in any year, in date order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FamilyTree;
struct ModelContext;

inline constexpr const char *kNoMatchingDates = "No matching dates found";
inline constexpr const char *kInvalidDayCaption = "Invalid day";

// The day as the dialog reads it: the first two characters of the text as a
// whole number, valid from 1 to the month's length (29 for February).
std::optional<int> ParseOnThisDayDay(std::string_view dayText, int month,
                                     const ModelContext &context);
// "Day must be a number between 1 and " and the month's last day.
std::string InvalidDayMessage(int month, const ModelContext &context);

// The lines of the list: "date : text" per event, or the single line
// "No matching dates found". month is 1 to 12.
std::vector<std::string> OnThisDay(const FamilyTree &tree, int day, int month,
                                   const ModelContext &context);
