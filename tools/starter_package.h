// The starter package of `wordview-data new`: the readable sources of a small package that
// builds, checks and runs at once, each message and setting named by what it is for and
// where it is shown, a stand-in for the sibling program, and a script of its roads that
// wordview-script runs.
#ifndef WORDVIEW_TOOLS_STARTER_PACKAGE_H_
#define WORDVIEW_TOOLS_STARTER_PACKAGE_H_

#include <string>
#include <vector>

#include "platform/code_page.h"

namespace wordview::tools {

struct StarterFile {
  std::string path;  // inside the package's folder: "src/messages.txt", "RORAZUZU"
  std::string text;  // UTF-8
  bool executable = false;
};

// The sources (in src/, in the order they are built), the sibling stand-in and, in
// scripts/, a wordview-script script of the package's roads. The menus'
// item boxes are drawn in `page`'s line pieces where it has them, else in + - and |.
std::vector<StarterFile> StarterPackage(const CodePage& page);

}  // namespace wordview::tools

#endif  // WORDVIEW_TOOLS_STARTER_PACKAGE_H_
