// How long operations report progress and learn of a cancel, without the core
// showing anything. The desktop program drives the status bar with it.
#pragma once

#include <cstdint>
#include <string_view>

class Progress {
public:
    virtual ~Progress() = default;
    virtual void Start(std::int64_t total, std::string_view text) = 0;
    virtual void Step(std::int64_t position) = 0;
    virtual void End() = 0;
    virtual bool CancelRequested() = 0;
    virtual void SetTotal(std::int64_t total) = 0;
    // A short status text that clears itself ("Operation terminated by user").
    virtual void ShowStatusText(std::string_view) {}
};

// For callers that want no progress shown.
class NoProgress : public Progress {
public:
    void Start(std::int64_t, std::string_view) override {}
    void Step(std::int64_t) override {}
    void End() override {}
    bool CancelRequested() override { return false; }
    void SetTotal(std::int64_t) override {}
};
