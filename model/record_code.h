// Identity of a record and the canvas geometry records carry.
#pragma once

#include <compare>
#include <cstdint>

enum RecordKind : std::uint8_t { PersonKind = 0, FamilyKind = 1 };

inline constexpr std::uint16_t kMaxRecordNumber = 16383;

// Ordered by kind, then number, so all persons sort before all families.
struct RecordCode {
    std::uint8_t kind = PersonKind;
    std::uint16_t number = 0;  // 0: no record

    friend constexpr auto operator<=>(const RecordCode &, const RecordCode &) = default;
};

// Signed 16-bit canvas coordinates.
struct CanvasPoint {
    std::int16_t x = 0, y = 0;
    friend constexpr bool operator==(const CanvasPoint &, const CanvasPoint &) = default;
};

struct BoxRect {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    friend constexpr bool operator==(const BoxRect &, const BoxRect &) = default;
};
