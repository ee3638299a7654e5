// The one pair of conversions between the core's UTF-8 texts and the
// widgets' QString, and between file-system paths and QString.
#pragma once

#include <QString>

#include <string>
#include <string_view>

QString FromCore(std::string_view text);
std::string ToCore(const QString &text);

QString FromLocalPath(const std::string &path);
std::string ToLocalPath(const QString &path);
