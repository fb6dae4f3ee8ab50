#!/usr/bin/env bash
# Checks of the Debian package, each one CTest test:
#   package_test.sh build     BUILD_DIR OUT VERSION CPACK   builds OUT/wordview_VERSION_ARCH.deb
#                                                     with CPack and unpacks it into OUT/root
#   package_test.sh contents  OUT SOURCE_DIR VERSION PROGRAMS MAN_PAGES
#   package_test.sh lintian   OUT
#   package_test.sh install   OUT VERSION             installs into and purges from a scratch
#                                                     root with dpkg
#   package_test.sh completion OUT PROGRAMS
#   package_test.sh man       OUT SOURCE_DIR VERSION PROGRAMS MAN_PAGES
#   package_test.sh temporary-files OUT               the others, run with TMPDIR=OUT/tmp,
#                                                     left nothing there
# PROGRAMS and MAN_PAGES are ;-separated lists, as CMake passes them.
set -uo pipefail

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
finish() {
  if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

deb_of() {
  echo "$1/wordview_${2}_$(dpkg --print-architecture).deb"
}

# The options a program's --help lists.
help_options() {
  "$1" --help | grep -o -- '--[a-z][a-z-]*' | sort -u
}

# The environment variables a program's --help names.
help_variables() {
  "$1" --help | grep -o 'WORDVIEW_[A-Z_]*' | sort -u
}

build() {
  local build_dir=$1 out=$2 version=$3 cpack=$4
  rm -rf "$out"
  "$cpack" --config "$build_dir/CPackConfig.cmake" -B "$out" || exit 1
  local deb
  deb=$(deb_of "$out" "$version")
  [[ -f $deb ]] || { echo "FAIL: no $deb" >&2; ls "$out" >&2; exit 1; }
  dpkg -x "$deb" "$out/root" || exit 1
  # The other checks' temporary files, which the last one looks at.
  mkdir -p "$out/tmp" || exit 1
  echo "built and unpacked $deb"
}

contents() {
  local out=$1 source=$2 version=$3 programs=$4 pages=$5
  local deb root=$out/root listing
  deb=$(deb_of "$out" "$version")
  listing=$(dpkg-deb --contents "$deb" | awk '{print $1, $6}') || exit 1
  has() {  # has MODE-PREFIX PATH: the package holds PATH with permissions starting so
    grep -qx -- "$1[-rwx]* \./$2" <<<"$listing" || fail "the package has no $2 ($1...)"
  }
  local doc=usr/share/doc/wordview program page section
  IFS=';' read -ra program_list <<<"$programs"
  IFS=';' read -ra page_list <<<"$pages"
  for program in "${program_list[@]}"; do
    has -rwxr-xr-x "usr/bin/$program"
    has -rw-r--r-- "usr/share/bash-completion/completions/$program"
    # Stripped, and no debug information shipped.
    file -b "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
    if readelf -S "$root/usr/bin/$program" | grep -q '\.debug_'; then
      fail "$program carries debug sections"
    fi
    [[ " ${page_list[*]} " == *" $program.1 "* ]] || fail "$program has no manual page"
  done
  for page in "${page_list[@]}"; do
    section=${page##*.}
    has -rw-r--r-- "usr/share/man/man$section/$page.gz"
    # A page of section 1 is a program's: that program is packaged too.
    [[ $section != 1 ]] || has -rwxr-xr-x "usr/bin/${page%.1}"
  done
  has -rw-r--r-- "$doc/README.md"
  # The pictures the README shows, where its links point.
  local picture
  for picture in $(grep -o 'docs/screenshots/[a-z0-9-]*\.png' "$source/README.md" | sort -u); do
    has -rw-r--r-- "$doc/$picture"
  done
  has -rw-r--r-- "$doc/copyright"
  has -rw-r--r-- "$doc/changelog.gz"
  has -rw-r--r-- usr/share/lintian/overrides/wordview
  cmp -s "$root/$doc/copyright" "$source/packaging/copyright" || fail "copyright differs"
  grep -q '^License: Expat' "$root/$doc/copyright" || fail "copyright names no MIT (Expat) licence"
  local logged
  gzip -dc "$root/$doc/changelog.gz" >"$out/changelog" || fail "changelog.gz is no gzip file"
  logged=$(dpkg-parsechangelog -l "$out/changelog" -S Version)
  [[ $logged == "$version" ]] || fail "changelog's latest version is $logged, not $version"

  # Every example package whole (without what a run leaves behind) where every user runs it
  # by name, its sibling still executable, and checking clean with the packaged
  # wordview-data.
  local example name file relative packages=usr/share/wordview/packages
  for example in "$source"/examples/*/; do
    name=$(basename "$example")
    while IFS= read -r file; do
      relative=${file#"$example"}
      if [[ -x $file ]]; then
        has -rwxr-xr-x "$packages/$name/$relative"
      else
        has -rw-r--r-- "$packages/$name/$relative"
      fi
    done < <(find "$example" -type f ! -name HANDOFF.BIN ! -name PRINTER.PRN ! -name '*.pdf')
    has -rwxr-xr-x "$packages/$name/RORAZUZU"
    "$root/usr/bin/wordview-data" check "$root/$packages/$name" ||
      fail "the packaged $name package does not check clean"
  done

  local field
  for field in Package Version Architecture Maintainer Section Priority Depends Description; do
    [[ -n $(dpkg-deb --field "$deb" "$field") ]] || fail "no $field field"
  done
  dpkg-deb --field "$deb" Depends | grep -q 'libc6 (>= ' ||
    fail "Depends does not come from dpkg-shlibdeps: $(dpkg-deb --field "$deb" Depends)"
  dpkg-deb --field "$deb" Depends | grep -Eq '(^|, )fonts-dejavu-core(,|$| )' ||
    fail "Depends does not name the font wordview-print draws in: $(dpkg-deb --field "$deb" Depends)"
  [[ $(dpkg-deb --field "$deb" Section) == utils ]] || fail "section is not utils"
  finish
}

lintian_check() {
  local out=$1 report status scratch
  # lintian leaves a file of its own in TMPDIR on every run: it gets a directory to drop.
  scratch=$(mktemp -d) || exit 1
  # On EXIT, not RETURN: finish exits the script when a check fails.
  trap "rm -rf '$scratch'" EXIT
  report=$(TMPDIR=$scratch lintian --fail-on error --display-info --show-overrides --tag-display-limit 0 "$out"/wordview_*.deb 2>&1)
  status=$?
  printf '%s\n' "$report"
  echo "lintian: $(grep -c '^E:' <<<"$report") errors, $(grep -c '^W:' <<<"$report") warnings," \
    "$(grep -c '^I:' <<<"$report") notes, $(grep -c '^O:' <<<"$report") overridden"
  ((status == 0)) || fail "lintian reports errors"
  finish
}

# dpkg installs the package into a root of its own (its libraries are the machine's, so the
# dependencies are not looked for there), the installed wordview runs, and purging it leaves
# nothing behind but dpkg's own records.
install_remove() {
  local out=$1 version=$2 root
  root=$(mktemp -d)
  trap "rm -rf '$root'" EXIT
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  local dpkg=(dpkg "--root=$root" --log=/dev/null --force-not-root)
  "${dpkg[@]}" --force-depends -i "$(deb_of "$out" "$version")" >/dev/null || fail "dpkg -i fails"
  [[ $("${dpkg[@]}" -s wordview 2>/dev/null | sed -n 's/^Status: //p') == "install ok installed" ]] ||
    fail "dpkg does not record wordview as installed"
  [[ $("$root/usr/bin/wordview" --version) == "wordview $version" ]] ||
    fail "the installed wordview does not run"
  "${dpkg[@]}" --purge wordview >/dev/null || fail "dpkg --purge fails"
  local left
  left=$(cd "$root" && find . -mindepth 1 ! -path './var' ! -path './var/lib' ! -path './var/lib/dpkg*')
  [[ -z $left ]] || fail "purging left: $left"
  finish
}

# Completes COMMAND-LINE with the function bash would call for its program, printing the
# replies one per line (with bash's own COMP_WORDBREAKS, which splits at ':' and '='), with
# bash-completion loaded, as it is where it loads the program's completion.
complete_line() {
  local completions=$1 program=$2 line=$3
  bash --norc --noprofile -c '
    . /usr/share/bash-completion/bash_completion || exit 1
    . "$1/$2" || exit 1
    spec=$(complete -p "$2") || exit 1
    function=${spec#*-F }
    function=${function%% *}
    COMP_LINE=$3
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "$function"
    printf "%s\n" "${COMPREPLY[@]}"' completion "$completions" "$program" "$line"
}

expect_completion() {
  local completions=$1 program=$2 line=$3 expected=$4 got
  got=$(complete_line "$completions" "$program" "$line" | sort | tr '\n' ' ')
  [[ $got == "$expected" ]] || fail "completing '$line' gave '$got', not '$expected'"
}

completion() {
  local out=$1 programs=$2 root=$1/root program option got
  local completions=$root/usr/share/bash-completion/completions
  IFS=';' read -ra program_list <<<"$programs"
  for program in "${program_list[@]}"; do
    # Every option the program's --help lists is offered where options go: first for the
    # tools that take a command or a file first, after a file for wordview-handoff.
    local line="$program --"
    [[ $program == wordview-handoff ]] && line="$program FILE --"
    [[ $program == wordview-data ]] && line="$program -"
    got=$(complete_line "$completions" "$program" "$line") || fail "$program's completion fails"
    while read -r option; do
      grep -qx -- "$option" <<<"$got" || fail "'$line' does not offer $option"
    done < <(help_options "$root/usr/bin/$program")
  done
  local scratch
  scratch=$(mktemp -d)
  trap "rm -rf '$scratch'" EXIT
  mkdir "$scratch/demo-dir"
  touch "$scratch/listing.pdf"
  expect_completion "$completions" wordview "wordview --pr" "--printer "
  expect_completion "$completions" wordview "wordview --printer " "command: cups-raw: cups: device: file: pdf: text: "
  expect_completion "$completions" wordview "wordview --printer=pd" "pdf: "
  expect_completion "$completions" wordview "wordview --printer pdf:$scratch/lis" "$scratch/listing.pdf "
  expect_completion "$completions" wordview "wordview --demo $scratch/" "$scratch/demo-dir "
  mkdir -p "$scratch/share/wordview/packages/demo" "$scratch/share/wordview/packages/demo-850" \
    "$scratch/share/wordview/packages/notes"
  PATH=$root/usr/bin:$PATH XDG_DATA_DIRS=$scratch/share \
    expect_completion "$completions" wordview "wordview --package de" "demo demo-850 "
  rm -rf "$scratch/share"
  expect_completion "$completions" wordview "wordview --code-page 86" \
    "860 861 862 863 864 865 866 869 "
  expect_completion "$completions" wordview-data "wordview-data dump " "D R messages settings "
  expect_completion "$completions" wordview-data "wordview-data dump --code-page 850 " \
    "D R messages settings "
  expect_completion "$completions" wordview-data "wordview-data check --code-page=85" \
    "850 852 855 857 858 "
  expect_completion "$completions" wordview-data "wordview-data ch" "check "
  expect_completion "$completions" wordview-data "wordview-data check $scratch/" "$scratch/demo-dir "
  expect_completion "$completions" wordview-handoff "wordview-handoff $scratch/lis" "$scratch/listing.pdf "
  finish
}

man_pages() {
  local out=$1 source=$2 version=$3 programs=$4 pages=$5 root=$1/root page section warnings
  IFS=';' read -ra page_list <<<"$pages"
  for page in "${page_list[@]}"; do
    section=${page##*.}
    local installed=$root/usr/share/man/man$section/$page.gz
    warnings=$(gzip -dc "$installed" | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 2>&1)
    [[ -z $warnings ]] || fail "$page: groff warns: $warnings"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$installed" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "$page: man warns: $warnings"
    [[ -n $(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$installed" 2>/dev/null) ]] || fail "$page renders empty"
    grep -q '^\.SH EXAMPLES' "$source/man/$page" || fail "$page has no EXAMPLES section"
    grep -q "^\.TH .* \"wordview $version\"" "$source/man/$page" ||
      fail "$page does not carry version $version in its .TH line"
    # A section named twice (as two branches merged can leave it) splits what belongs together.
    local repeated
    repeated=$(grep '^\.SH ' "$source/man/$page" | sort | uniq -d)
    [[ -z $repeated ]] || fail "$page has more than one $repeated"
  done
  # Each program's page names every option and environment variable its --help lists, the
  # variables under ENVIRONMENT.
  IFS=';' read -ra program_list <<<"$programs"
  local program option variable tags long
  for program in "${program_list[@]}"; do
    # The options each head a paragraph of OPTIONS: the line after a .TP there.
    tags=$(sed -n '/^\.SH OPTIONS/,/^\.SH /{/^\.TP/{n;p}}' "$source/man/$program.1")
    while read -r option; do
      grep -q -- "^\.B[IR]* ${option//-/\\\\-}\b" <<<"$tags" ||
        fail "$program.1 has no paragraph of $option under OPTIONS"
    done < <(help_options "$root/usr/bin/$program")
    # -h is --help in every program, and its usage text and page say so.
    [[ $("$root/usr/bin/$program" -h) == "$("$root/usr/bin/$program" --help)" ]] ||
      fail "$program -h does not show the usage text"
    "$root/usr/bin/$program" --help | grep -q -- '-h, --help' ||
      fail "$program --help does not name -h"
    sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$source/man/$program.1" |
      grep -qxF '.BR \-\-help " (or " \-h )' || fail "$program.1 does not name -h under OPTIONS"
    # The usage text fits the 80-column terminal it is read in.
    long=$("$root/usr/bin/$program" --help | awk 'length($0) > 80')
    [[ -z $long ]] || fail "$program --help is wider than 80 columns: $long"
    while read -r variable; do
      sed -n '/^\.SH ENVIRONMENT/,/^\.SH /p' "$source/man/$program.1" | grep -q "^\.B $variable\$" ||
        fail "$program.1 does not describe $variable under ENVIRONMENT"
    done < <(help_variables "$root/usr/bin/$program")
  done
  finish
}

# After every other check: nothing was left in their TMPDIR.
temporary_files() {
  local out=$1 left
  left=$(find "$out/tmp" -mindepth 1 -maxdepth 1)
  [[ -z $left ]] || fail "the package's checks left in TMPDIR: $left"
  finish
}

command=$1
shift
case $command in
  build) build "$@" ;;
  contents) contents "$@" ;;
  lintian) lintian_check "$@" ;;
  install) install_remove "$@" ;;
  completion) completion "$@" ;;
  man) man_pages "$@" ;;
  temporary-files) temporary_files "$@" ;;
  *) echo "unknown check $command" >&2; exit 2 ;;
esac
