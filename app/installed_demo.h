// wordview --demo DIR: the demo package installed with the program, copied into a directory
// of the user's choice so that an installed wordview has a package to run in. The copy adds
// what is missing and never replaces or shadows a file the user already has there.
#ifndef WORDVIEW_APP_INSTALLED_DEMO_H_
#define WORDVIEW_APP_INSTALLED_DEMO_H_

#include <filesystem>
#include <optional>
#include <string>

namespace wordview {

// The installed demo package: the directory `relativeToProgram` resolved against the folder
// of the running program (so that a package unpacked anywhere finds its own copy), else
// `installed`, the place the build was configured to install it to. Nothing when neither is
// a directory.
std::optional<std::filesystem::path> FindInstalledDemo(
    const std::filesystem::path& program, const std::filesystem::path& relativeToProgram,
    const std::filesystem::path& installed);

// Copies every file of the package `from` (its subfolders too) into `to`, creating `to` and
// the subfolders as needed, keeping each file's permission bits. A file is copied only where
// `to` holds no entry of that name in any letter case (wordview finds its files regardless of
// case, so a user's `pwordsdc.dat` must not be shadowed by a new `PWORDSDC.DAT`), and nothing
// is copied into a folder that is a link. Then, when `to` has no HANDOFF.BIN file (a link in
// its place is removed), writes the demo's start block: request 0 (the glossary menu),
// display kind 0 (the colour schemes) and delay factor 5 (pauses long enough to see).
// Returns "" when done, else the message for standard error with the system's reason.
std::string CopyDemo(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace wordview

#endif  // WORDVIEW_APP_INSTALLED_DEMO_H_
