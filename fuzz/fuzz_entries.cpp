#include "fuzz/fuzz_entries.h"

#include <stdexcept>
#include <string>

#include "platform/memory/memory_machine.h"
#include "shell/field_reader.h"
#include "shell/message_table.h"
#include "shell/program.h"
#include "shell/program_error.h"
#include "shell/settings.h"

namespace wordview {
namespace {

// Enough fields to walk any input the fuzzer makes; every read takes at least one byte.
constexpr int kMaxReads = 100000;

void Require(bool holds, const char* rule) {
  if (!holds) throw std::logic_error(rule);
}

// A loader may only fail as a malformed file does: past the end, or a number out of range.
void RequireFileErrorCode(const ProgramError& error) {
  Require(error.code() == kErrorInputPastEnd || error.code() == kErrorOverflow,
          "a loader failed with a code a data file cannot cause");
}

}  // namespace

void FuzzFieldReader(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::uint8_t plan = data[0];
  SequentialFieldReader reader(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  for (int field = 0; field < kMaxReads && !reader.AtEnd(); ++field) {
    const std::size_t before = reader.position();
    try {
      if ((plan >> (field % 8)) & 1) {
        reader.ReadNumber();
      } else {
        Require(reader.ReadString().size() <= kMaxFieldBytes, "a string field above 255 bytes");
      }
    } catch (const FieldError& error) {
      Require(error.code() == 62 || error.code() == 6, "a field error of an unknown code");
      if (error.code() == 6) throw;  // the program stops there too
      Require(reader.AtEnd(), "input past end with data left");
      return;
    }
    Require(reader.position() > before, "a read that took no byte");
    Require(reader.position() <= size - 1, "a read beyond the data");
  }
  try {
    reader.ReadString();
  } catch (const FieldError& error) {
    Require(error.code() == 62, "the read after the data failed with the wrong code");
    return;
  }
  Require(false, "a string read past the end of the data");
}

void FuzzMessageTable(const std::uint8_t* data, std::size_t size) {
  MemoryMachine machine;
  machine.files.files[kMessageFileName] = std::string(reinterpret_cast<const char*>(data), size);
  Program program(machine.platform());
  try {
    MessageTableLoader(program);
  } catch (const ProgramError& error) {
    RequireFileErrorCode(error);
    throw;
  }
  for (int n = 1; n <= kMessageSlots; ++n) {
    Require(Message(program, n).size() <= kMaxFieldBytes, "a message above 255 bytes");
  }
  for (int n = 1; n <= 2; ++n) {
    Require(program.messages.headings[n].text.size() <= kMaxFieldBytes,
            "a heading above 255 bytes");
  }
}

void FuzzSettings(const std::uint8_t* data, std::size_t size) {
  MemoryMachine machine;
  machine.files.files[kSettingsFileName] = std::string(reinterpret_cast<const char*>(data), size);
  Program program(machine.platform());
  try {
    SettingsLoader(program);
  } catch (const ProgramError& error) {
    RequireFileErrorCode(error);
    const Settings& s = program.settings;
    Require(s.messagePrefix.empty() && s.fatalPrefix.empty() && s.fatalSuffix.empty() &&
                s.infoText.empty(),
            "a failed settings load stored a setting");
    throw;
  }
}

void RunFuzzEntry(void (*entry)(const std::uint8_t*, std::size_t), const std::string& input) {
  try {
    entry(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  } catch (const ProgramError&) {
  } catch (const FieldError&) {
  }
}

}  // namespace wordview
