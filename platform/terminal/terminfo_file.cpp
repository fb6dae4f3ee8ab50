#include "platform/terminal/terminfo_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/unix/unix_fd.h"

namespace wordview {

namespace {

// The magic numbers of the two formats: 16-bit numbers, and (since ncurses 6.1) 32-bit ones.
constexpr int kLegacyMagic = 0432;
constexpr int kExtendedNumberMagic = 01036;
// The largest compiled description the library reads.
constexpr std::size_t kLargestDescription = 32768;
// The system's folders when TERMINFO_DIRS does not name them.
constexpr const char* kSystemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// Reads the file's parts in turn, each within its bounds.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool Has(std::size_t count) const { return at_ <= bytes_.size() && count <= bytes_.size() - at_; }
  bool AtEnd() const { return at_ >= bytes_.size(); }
  // A 16-bit little-endian count or offset; nothing past the end.
  std::optional<int> Short() {
    if (!Has(2)) return std::nullopt;
    auto low = static_cast<std::uint8_t>(bytes_[at_]);
    auto high = static_cast<std::uint8_t>(bytes_[at_ + 1]);
    at_ += 2;
    return static_cast<std::int16_t>(low | (high << 8));
  }
  bool Skip(std::size_t count) {
    if (!Has(count)) return false;
    at_ += count;
    return true;
  }
  void AlignToEven() {
    if (at_ % 2 != 0) ++at_;
  }
  std::size_t at() const { return at_; }
  std::string_view bytes() const { return bytes_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Reads `count` counts; false when one is negative or missing.
bool Counts(Reader& reader, int count, int* out) {
  for (int i = 0; i < count; ++i) {
    std::optional<int> value = reader.Short();
    if (!value || *value < 0) return false;
    out[i] = *value;
  }
  return true;
}

// Reads `count` string offsets into a table of `size` bytes that starts `base` bytes into it:
// each absent (-1), cancelled (-2) or a string that ends inside the table. Adds the length of
// each string present (with its end) to `used`.
bool Offsets(Reader& reader, int count, std::string_view table, std::size_t base,
             std::size_t* used) {
  for (int i = 0; i < count; ++i) {
    std::optional<int> offset = reader.Short();
    if (!offset || *offset < -2) return false;
    if (*offset < 0) continue;
    std::size_t start = base + static_cast<std::size_t>(*offset);
    if (start >= table.size()) return false;
    std::size_t end = table.find('\0', start);
    if (end == std::string_view::npos) return false;
    if (used != nullptr) *used += end - start + 1;
  }
  return true;
}

// The table of `size` bytes that follows `offsets` two-byte offsets from where `reader` is.
std::optional<std::string_view> TableAfter(const Reader& reader, int offsets, int size) {
  std::size_t start = reader.at() + 2 * static_cast<std::size_t>(offsets);
  if (start > reader.bytes().size() ||
      static_cast<std::size_t>(size) > reader.bytes().size() - start)
    return std::nullopt;
  return reader.bytes().substr(start, static_cast<std::size_t>(size));
}

bool ExtendedPartWhole(Reader& reader, std::size_t numberSize) {
  int counts[5];  // booleans, numbers, strings, table items, table size
  if (!Counts(reader, 5, counts)) return false;
  const int names = counts[0] + counts[1] + counts[2];
  // A table with nothing to name in it is one the library does not survive.
  if (names == 0 && counts[4] != 0) return false;
  if (!reader.Skip(static_cast<std::size_t>(counts[0]))) return false;
  reader.AlignToEven();
  if (!reader.Skip(static_cast<std::size_t>(counts[1]) * numberSize)) return false;
  std::optional<std::string_view> table = TableAfter(reader, counts[2] + names, counts[4]);
  if (!table) return false;
  // The values first; the names after the last value, their offsets counted from there.
  std::size_t values = 0;
  if (!Offsets(reader, counts[2], *table, 0, &values)) return false;
  if (values > table->size() || !Offsets(reader, names, *table, values, nullptr)) return false;
  // Nothing follows the table.
  reader.Skip(table->size());
  return reader.AtEnd();
}

std::optional<std::string> ReadSmallFile(const std::string& path, bool& present) {
  present = false;
  UnixFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) return std::nullopt;
  present = true;
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<std::size_t>(status.st_size) > kLargestDescription)
    return std::nullopt;
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  return bytes;
}

}  // namespace

bool CompiledDescriptionWhole(std::string_view bytes) {
  if (bytes.size() > kLargestDescription) return false;
  Reader reader(bytes);
  std::optional<int> magic = reader.Short();
  std::size_t numberSize = magic == kLegacyMagic ? 2 : magic == kExtendedNumberMagic ? 4 : 0;
  if (numberSize == 0) return false;
  int counts[5];  // names size, booleans, numbers, strings, table size
  if (!Counts(reader, 5, counts) || counts[0] == 0) return false;
  // The names end inside their part.
  if (!reader.Has(static_cast<std::size_t>(counts[0])) ||
      bytes.substr(reader.at(), static_cast<std::size_t>(counts[0])).find('\0') ==
          std::string_view::npos)
    return false;
  reader.Skip(static_cast<std::size_t>(counts[0]));
  if (!reader.Skip(static_cast<std::size_t>(counts[1]))) return false;
  reader.AlignToEven();
  if (!reader.Skip(static_cast<std::size_t>(counts[2]) * numberSize)) return false;
  std::optional<std::string_view> table = TableAfter(reader, counts[3], counts[4]);
  if (!table || !Offsets(reader, counts[3], *table, 0, nullptr)) return false;
  reader.Skip(static_cast<std::size_t>(counts[4]));
  // The extended capabilities, when the file goes on.
  reader.AlignToEven();
  if (reader.AtEnd()) return true;
  return ExtendedPartWhole(reader, numberSize);
}

std::vector<std::string> DescriptionFolders() {
  std::vector<std::string> folders;
  if (const char* terminfo = std::getenv("TERMINFO"); terminfo != nullptr && *terminfo != '\0')
    folders.emplace_back(terminfo);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    folders.push_back(std::string(home) + "/.terminfo");
  bool systemNamed = false;
  if (const char* dirs = std::getenv("TERMINFO_DIRS"); dirs != nullptr) {
    std::string_view rest = dirs;
    for (;;) {
      std::size_t colon = rest.find(':');
      std::string_view folder = rest.substr(0, colon);
      if (folder.empty()) {
        systemNamed = true;
        for (const char* system : kSystemFolders) folders.emplace_back(system);
      } else {
        folders.emplace_back(folder);
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  if (!systemNamed) {
    for (const char* system : kSystemFolders) folders.emplace_back(system);
  }
  return folders;
}

bool DescriptionsOfTermWhole(std::string_view term) {
  if (term.empty() || term.find('/') != std::string_view::npos) return true;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  for (const std::string& folder : DescriptionFolders()) {
    for (const std::string& letter : {std::string(1, term[0]), std::string(hex)}) {
      bool present = false;
      std::optional<std::string> bytes =
          ReadSmallFile(folder + "/" + letter + "/" + std::string(term), present);
      if (present && (!bytes || !CompiledDescriptionWhole(*bytes))) return false;
    }
  }
  return true;
}

}  // namespace wordview
