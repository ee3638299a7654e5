// The one pair of conversions between the core's Windows-1252 bytes and the
// widgets' Unicode, and between file-system paths and QString.
#pragma once

#include <QString>

#include <string>
#include <string_view>

QString FromWindows1252(std::string_view text);
// A character Windows-1252 cannot hold becomes "*".
std::string ToWindows1252(const QString &text);

QString FromLocalPath(const std::string &path);
std::string ToLocalPath(const QString &path);
