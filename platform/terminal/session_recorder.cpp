/*
 * Turns what happens at the terminal into lines of JSON text and appends them to a file. Open
 * writes the header at once, and after it Resized, Sent and KeyRead all go through Event, which
 * builds a line at the end of pending_. Sent writes out everything pending, while keys and resizes
 * normally wait for it, so the file keeps the order of the calls. written_ counts each accepted
 * byte, pending ones too, and is held to mostBytes_. Once full_ or failure_ is set, Event adds
 * nothing more.
 */
#include "platform/terminal/session_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/key_names.h"
#include "platform/platform.h"
#include "platform/terminal/colours.h"
#include "platform/unix/regular_file.h"

namespace wordview {

namespace {

std::string Hex(int colour) {
  const Rgb rgb = VgaColour(colour);
  // Seven characters such as "#aaaaaa" and the closing null fill the buffer exactly.
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return hex;
}

// The header: the screen's size, the start, TERM, and the PC's colours in the ANSI order a
// player's palette is in (ANSI 1 is red where the PC's 1 is blue).
std::string Header(std::string_view term) {
  std::string palette[16];
  // The PC's colour 1, the blue "#0000aa", goes to entry 4. AnsiColour must give each of 0 to 15
  // once, or an entry of the palette would stay empty.
  for (int colour = 0; colour < 16; ++colour) palette[AnsiColour(colour)] = Hex(colour);
  std::string joined;
  for (int entry = 0; entry < 16; ++entry) joined += (entry > 0 ? ":" : "") + palette[entry];
  return "{\"version\": 2, \"width\": " + std::to_string(kScreenColumns) +
         ", \"height\": " + std::to_string(kScreenRows) +
         ", \"timestamp\": " + std::to_string(static_cast<long long>(std::time(nullptr))) +
         ", \"title\": \"wordview\", \"env\": {\"TERM\": \"" + JsonStringBody(term) +
         "\"}, \"theme\": {\"fg\": \"" + Hex(7) + "\", \"bg\": \"" + Hex(0) +
         "\", \"palette\": \"" + joined + "\"}}\n";
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0.
std::size_t Utf8Length(std::string_view bytes) {
  // The caller must pass at least one byte. ASCII gets 0 here as well, so it has to be dealt with
  // before the call.
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    least = 0x10000;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  // The shift leaves the lead byte's own bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  // E2 94 8C gives 2, then 0x94, then 0x250C.
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 comes to 0, below 0x800; F4 90 80 80
  // comes to 0x110000; ED A0 80 comes to the surrogate 0xD800.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

void AppendJsonStringBody(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Which bytes go over as they are: printable ASCII but the quote and the backslash.
  static constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x7F; ++byte) plain[byte] = byte != '"' && byte != '\\';
    return plain;
  }();
  // A guess that leaves a quarter more for escapes. A control code grows from one byte to six, so
  // the string may still have to grow.
  out.reserve(out.size() + bytes.size() + bytes.size() / 4);
  const char* const data = bytes.data();
  std::size_t at = 0;
  while (at < bytes.size()) {
    // A run of plain bytes is found first and copied with one append, which is the usual case for
    // text.
    std::size_t plain = at;
    while (plain < bytes.size() && kPlain[static_cast<unsigned char>(data[plain])]) ++plain;
    out.append(data + at, plain - at);
    at = plain;
    if (at == bytes.size()) break;
    const auto byte = static_cast<unsigned char>(data[at]);
    if (byte >= 0x80) {
      if (std::size_t length = Utf8Length(bytes.substr(at)); length > 0) {
        out.append(data + at, length);
        at += length;
      } else {
        // For 0xE9 the two bytes are 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9. Only one byte is used
        // up, so the next one is tried as the start of a sequence of its own.
        out += static_cast<char>(0xC0 | (byte >> 6));  // the Latin-1 character, in UTF-8
        out += static_cast<char>(0x80 | (byte & 0x3F));
        ++at;
      }
      continue;
    }
    ++at;
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else {
      const char escaped[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 15]};
      out.append(escaped, sizeof escaped);
    }
  }
}

std::string JsonStringBody(std::string_view bytes) {
  std::string out;
  AppendJsonStringBody(out, bytes);
  return out;
}

std::unique_ptr<SessionRecorder> SessionRecorder::Open(const std::string& path,
                                                       std::string_view term, std::string& error,
                                                       std::size_t mostBytes) {
  UnixFd fd;
  try {
    // Two kinds of failure come back: an exception for something that is not a plain file, and an
    // invalid descriptor with the reason in errno.
    fd = OpenOrCreateRegularFile(path, O_WRONLY | O_TRUNC | O_CLOEXEC, 0666);
  } catch (const PlatformError&) {
    error = "wordview: cannot record the session into " + path + ": it is not a plain file";
    return nullptr;
  }
  if (!fd.valid()) {
    error = "wordview: cannot record the session into " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<SessionRecorder> recorder(new SessionRecorder(std::move(fd), path, mostBytes));
  recorder->Add(Header(term));
  // Written now, so that a file that takes no bytes is reported by Open and not after the session.
  // On failure pending_ is already cleared, and the destructor has nothing left to write.
  recorder->WritePending();
  if (recorder->failure_ != 0) {
    error = "wordview: cannot record the session into " + path + ": " +
            std::strerror(recorder->failure_);
    return nullptr;
  }
  return recorder;
}

// The size starts as the one in the header, so a first Resized with the same size adds no event.
// Event times count from start_.
SessionRecorder::SessionRecorder(UnixFd fd, std::string path, std::size_t mostBytes)
    : fd_(std::move(fd)),
      path_(std::move(path)),
      mostBytes_(mostBytes),
      start_(std::chrono::steady_clock::now()),
      columns_(kScreenColumns),
      rows_(kScreenRows) {}

void SessionRecorder::Resized(int columns, int rows) {
  if (columns == columns_ && rows == rows_) return;
  columns_ = columns;
  rows_ = rows;
  Event("r", std::to_string(columns) + "x" + std::to_string(rows));
}

void SessionRecorder::Sent(std::string_view bytes) {
  if (bytes.empty()) return;
  Event("o", bytes);
  // Keys and resizes still pending go out here too, even when Event has just refused these bytes.
  WritePending();
}

void SessionRecorder::KeyRead(std::string_view key) {
  Event("i", KeyName(key));
}

std::string SessionRecorder::AfterwardsNote() const {
  if (failure_ != 0) {
    return "wordview: the recording in " + path_ + " stopped: " + std::strerror(failure_);
  }
  if (full_) {
    // A limit of 64 << 20 is shown as "64 MiB", one of 4096 as "4096 bytes".
    const std::string most = mostBytes_ % (std::size_t{1} << 20) == 0
                                 ? std::to_string(mostBytes_ >> 20) + " MiB"
                                 : std::to_string(mostBytes_) + " bytes";
    return "wordview: the recording in " + path_ + " stopped when it reached " + most +
           "; it holds the session up to there";
  }
  return {};
}

// `kind` goes in unescaped, so it must need no escaping, as the callers' single letters do not.
void SessionRecorder::Event(std::string_view kind, std::string_view data) {
  if (full_ || failure_ != 0) return;
  // The steady clock never goes back when the system's time is set, so event times never decrease.
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start_)
                          .count();
  // "[SECONDS.MICROS, \"", made by hand: it comes with every frame and every key.
  char time[48];
  char* at = time;
  *at++ = '[';
  at = std::to_chars(at, time + sizeof time, micros / 1000000).ptr;
  *at++ = '.';
  // Filled from the last digit to keep the leading zeros: 1002030 microseconds leave 2030 here,
  // and the time reads 1.002030.
  auto fraction = micros % 1000000;
  for (int digit = 5; digit >= 0; --digit, fraction /= 10) {
    at[digit] = static_cast<char>('0' + fraction % 10);
  }
  at += 6;
  for (char c : {',', ' ', '"'}) *at++ = c;
  // The line is made at the end of what is pending, and taken back if it would pass the size.
  const std::size_t start = pending_.size();
  pending_.append(time, static_cast<std::size_t>(at - time));
  pending_ += kind;
  pending_ += "\", \"";
  AppendJsonStringBody(pending_, data);
  pending_ += "\"]\n";
  const std::size_t added = pending_.size() - start;
  // A line that reaches the limit exactly still fits. One that passes it is cut off again without
  // touching the earlier pending lines, and full_ then keeps out shorter events too, so that the
  // recording has no gap.
  if (written_ + added > mostBytes_) {
    pending_.resize(start);
    full_ = true;
    return;
  }
  written_ += added;
  // Keys and resizes wait for the next output, unless they pile up.
  if (pending_.size() >= 65536) WritePending();
}

void SessionRecorder::Add(const std::string& line) {
  if (written_ + line.size() > mostBytes_) {
    full_ = true;
    return;
  }
  pending_ += line;
  written_ += line.size();
}

// Loops because write may take only part of the bytes. After a failure the rest is dropped, so
// pending_ does not grow and no later call tries the file again.
void SessionRecorder::WritePending() {
  std::size_t done = 0;
  while (done < pending_.size() && failure_ == 0) {
    ssize_t put = ::write(fd_.get(), pending_.data() + done, pending_.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that returns 0 sets no errno, so EIO stands in to make failure_ nonzero.
      failure_ = put < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(put);
  }
  pending_.clear();
}

}  // namespace wordview
