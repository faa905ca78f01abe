#pragma once

// A stand-in program that writes the arguments it was started with, one a line,
// to a record file. The record appears whole (written aside, then renamed), so a
// test can wait for it and read it at once.

#include "tests/platform/ConfigSandbox.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace OrvaneTests {

class ArgumentRecorder
{
  public:
    ArgumentRecorder(const std::filesystem::path& program, const std::filesystem::path& record)
        : m_program(program), m_record(record)
    {
        const std::string part = record.string() + ".part";
        ConfigSandbox::writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + part + "\"\nmv \"" +
                                              part + "\" \"" + record.string() + "\"\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    const std::filesystem::path& program() const { return m_program; }

    bool recorded() const { return std::filesystem::exists(m_record); }

    // The record, once the program has written it; empty after ten seconds without.
    std::string awaitRecord() const
    {
        for (int i = 0; i < 200 && !recorded(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ConfigSandbox::readFile(m_record);
    }

  private:
    std::filesystem::path m_program;
    std::filesystem::path m_record;
};

} // namespace OrvaneTests
