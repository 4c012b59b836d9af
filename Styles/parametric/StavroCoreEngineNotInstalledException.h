#pragma once

// Stands for a missing outside geometry engine; nothing here throws it.

#include <exception>

namespace kvon {

class StavroCoreEngineNotInstalledException : public std::exception {
public:
    StavroCoreEngineNotInstalledException() = default;
    StavroCoreEngineNotInstalledException(const StavroCoreEngineNotInstalledException&) = default;
    StavroCoreEngineNotInstalledException(StavroCoreEngineNotInstalledException&&) = default;
    StavroCoreEngineNotInstalledException& operator=(const StavroCoreEngineNotInstalledException&) = default;
    StavroCoreEngineNotInstalledException& operator=(StavroCoreEngineNotInstalledException&&) = default;
    ~StavroCoreEngineNotInstalledException() override = default;
};

} // namespace kvon
